// The bounded set of the cheapest candidates of a ranking by usage: lowest
// cost first, the earlier of equal costs first, no text twice.
#pragma once

#include <cstdint>

#include "engine/limits.h"

struct RankedCandidate {
  char text[talv_limits::kWordBufferSize];  // cut to 63 characters
  int32_t cost;
};

class RankedCandidates {
 public:
  // Room for capacity candidates (a negative capacity counts as 0). False
  // when the memory cannot be had.
  bool Make(int32_t capacity);
  ~RankedCandidates();

  // The cost a new candidate must stay below to be kept: the last one's when
  // the set is full, else INT32_MAX.
  int32_t Worst() const {
    return count_ >= capacity_ && capacity_ > 0 ? items_[count_ - 1].cost
                                                : (capacity_ > 0 ? INT32_MAX : INT32_MIN);
  }

  // Keeps text at cost unless the set is full of cheaper or equally cheap
  // ones. A text already kept keeps the lower of its two costs.
  void Add(const char* text, int32_t cost);

  // Takes text out, if it is kept; whether it was.
  bool Remove(const char* text);

  int32_t count() const { return count_; }
  const RankedCandidate& operator[](int32_t i) const { return items_[i]; }

 private:
  RankedCandidate* items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
