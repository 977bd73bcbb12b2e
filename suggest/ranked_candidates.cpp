#include "suggest/ranked_candidates.h"

#include <cstring>
#include <new>

#include "engine/str_helpers.h"

bool RankedCandidates::Make(int32_t capacity) {
  if (capacity < 0) capacity = 0;
  delete[] items_;
  items_ = new (std::nothrow) RankedCandidate[capacity > 0 ? capacity : 1];
  count_ = 0;
  capacity_ = items_ != nullptr ? capacity : 0;
  return items_ != nullptr;
}

RankedCandidates::~RankedCandidates() { delete[] items_; }

void RankedCandidates::Add(const char* text, int32_t cost) {
  if (capacity_ <= 0 || text[0] == '\0') return;
  if (count_ >= capacity_ && cost >= items_[count_ - 1].cost) return;
  char stored[talv_limits::kWordBufferSize];
  StrCopy(stored, sizeof stored, text);
  for (int32_t i = 0; i < count_; ++i) {
    if (StrCompare(items_[i].text, stored) != 0) continue;
    if (items_[i].cost <= cost) return;
    Remove(stored);  // found again at a lower cost: it moves up
    break;
  }
  int32_t place = 0;
  while (place < count_ && items_[place].cost <= cost) ++place;
  int32_t last = count_ >= capacity_ ? count_ - 1 : count_;
  std::memmove(&items_[place + 1], &items_[place],
               sizeof(RankedCandidate) * static_cast<std::size_t>(last - place));
  std::memcpy(items_[place].text, stored, sizeof stored);
  items_[place].cost = cost;
  if (count_ < capacity_) ++count_;
}

void RankedCandidates::Remove(const char* text) {
  for (int32_t i = 0; i < count_; ++i) {
    if (StrCompare(items_[i].text, text) != 0) continue;
    std::memmove(&items_[i], &items_[i + 1],
                 sizeof(RankedCandidate) * static_cast<std::size_t>(count_ - i - 1));
    --count_;
    return;
  }
}
