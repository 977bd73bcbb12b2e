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

namespace {

// Whether two texts, each filled with NULs to the end of its buffer, are the
// same: eight bytes at a time, since the texts kept are alike and mostly
// share their first bytes.
static_assert(talv_limits::kWordBufferSize % 8 == 0, "texts are compared eight bytes at a time");

bool SameFilledText(const char* a, const char* b) {
  for (std::size_t k = 0; k < talv_limits::kWordBufferSize; k += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + k, sizeof x);
    std::memcpy(&y, b + k, sizeof y);
    if (x != y) return false;
    if (((x - 0x0101010101010101u) & ~x & 0x8080808080808080u) != 0) return true;  // a NUL among them
  }
  return true;
}

}  // namespace

void RankedCandidates::Add(const char* text, int32_t cost) {
  if (capacity_ <= 0 || text[0] == '\0') return;
  if (count_ >= capacity_ && cost >= items_[count_ - 1].cost) return;
  // Every text kept is filled with NULs to the end of its buffer.
  char stored[talv_limits::kWordBufferSize] = {};
  StrCopy(stored, sizeof stored, text);
  for (int32_t i = 0; i < count_; ++i) {
    if (!SameFilledText(items_[i].text, stored)) continue;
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

bool RankedCandidates::Remove(const char* text) {
  for (int32_t i = 0; i < count_; ++i) {
    if (StrCompare(items_[i].text, text) != 0) continue;
    std::memmove(&items_[i], &items_[i + 1],
                 sizeof(RankedCandidate) * static_cast<std::size_t>(count_ - i - 1));
    --count_;
    return true;
  }
  return false;
}
