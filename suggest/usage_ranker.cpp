#include "suggest/usage_ranker.h"

#include <algorithm>
#include <cstring>

#include "engine/char_class.h"
#include "engine/str_helpers.h"
#include "engine/word_case.h"
#include "lexicon/clex.h"
#include "suggest/phonetic.h"

namespace {

using talv_limits::kWordBufferSize;

// Suggestions take the capitalisation of the word asked about, so a word in
// capitals is compared without case, and a capitalised one without the case
// of the first letter (the same rule as TransferCase).
void FoldModes(const char* word, bool* all, bool* first) {
  uint32_t length = StrLen(word);
  bool anyLower = false;
  bool upperAfterFirst = false;
  for (uint32_t i = 0; i < length; ++i) {
    auto c = static_cast<uint8_t>(word[i]);
    anyLower = anyLower || IsLower(c);
    upperAfterFirst = upperAfterFirst || (i > 0 && IsUpper(c));
  }
  *all = length >= 2 && !anyLower;
  *first = !*all && IsUpper(static_cast<uint8_t>(word[0])) && !upperAfterFirst;
}

void Fold(const char* text, uint32_t length, bool all, bool first, char* out) {
  std::memcpy(out, text, length);
  out[length] = '\0';
  if (all) {
    for (uint32_t i = 0; i < length; ++i) out[i] = static_cast<char>(ToLower(static_cast<uint8_t>(out[i])));
  } else if (first && length > 0) {
    out[0] = static_cast<char>(ToLower(static_cast<uint8_t>(out[0])));
  }
}

}  // namespace

bool UsageRanker::Begin(const char* word, const UsageWeights& weights, int32_t keep,
                        const KeyboardLayout& keyboard, int16_t spread) {
  weights_ = weights;
  cheapest_ = INT32_MAX;
  removedKept_ = false;
  // The first suggestion may score a point less than the cheapest candidate
  // would: a lexicon's change of exactly this word (99) takes the place of
  // the same word found at 100. So a candidate counts that scores up to
  // spread + 1 points below the cheapest; UsageScore rounds to the nearest
  // point, and a cost step / 2 short of (spread + 2) steps above the
  // cheapest scores spread + 2 points below it.
  const int32_t step = std::max<int32_t>(weights.pointsPerScore, 1);
  const int32_t below = std::max<int32_t>(spread, 0) + 2;
  uselessMargin_ = below > kAllScores ? kAllScores * step : below * step - step / 2;
  FoldModes(word, &foldAll_, &foldFirst_);
  foldAny_ = foldAll_ || foldFirst_;
  char form[kWordBufferSize];
  uint32_t length = std::min<uint32_t>(StrLen(word), kWordBufferSize - 1);
  Fold(word, length, foldAll_, foldFirst_, form);
  std::memcpy(word_, word, length);
  word_[length] = '\0';
  edits_.Begin(form, weights_, keyboard);
  phoneticCode(form, wordCode_, sizeof wordCode_);
  // An empty candidate is never weighed, so never screened out either.
  lengthCost_[0] = INT32_MIN;
  for (uint32_t n = 1; n < kWordBufferSize; ++n) {
    lengthCost_[n] = static_cast<int32_t>(std::min<int64_t>(edits_.LengthFloor(n), INT32_MAX));
  }
  for (int32_t u = kCLexNoUsage; u <= kCLexTopUsage; ++u) usageCost_[u + 1] = UsageCost(static_cast<int16_t>(u));
  screen_.lacks = edits_.LacksInBag();
  screen_.wordLength = edits_.WordLength();
  screen_.perLacked = edits_.BagFloorPerSurplus();
  screen_.lackedByLength = edits_.BagFloorByLength();
  screen_.perLackedAfterFirst = edits_.FirstFloorPerSurplus();
  screen_.lackedByLengthAfterFirst = edits_.FirstFloorByLength();
  screen_.firstByteAdds = edits_.FirstByteAdds();
  bool made = kept_.Make(keep);
  RefreshBudget();
  return made;
}

int32_t UsageRanker::UsageCost(int16_t usage) const {
  int32_t bucket = usage == kCLexNoUsage ? weights_.unknownBucket
                   : usage == 0          ? weights_.unlistedBucket
                                         : usage;
  return (kCLexTopUsage - bucket) * weights_.usagePerBucket;
}

void UsageRanker::OfferSplit(const char* candidate, int16_t usage) {
  Weigh(candidate, StrLen(candidate), 0, usage, weights_.splitWord);
}

void UsageRanker::OfferCompound(const char* candidate, int16_t usage) {
  Weigh(candidate, StrLen(candidate), 0, usage, weights_.compoundWord);
}

void UsageRanker::WeighFolded(const char* candidate, uint32_t length, uint32_t shared, int32_t fixed,
                              int64_t bound, bool lettersScreened) {
  char folded[kWordBufferSize];
  Fold(candidate, length, foldAll_, foldFirst_, folded);
  // Folding keeps each byte's letter class, so the screen's floor holds for
  // the folded form too.
  int32_t edits = edits_.Cost(folded, length, shared, static_cast<int32_t>(std::min<int64_t>(bound, INT32_MAX - 1)),
                              lettersScreened);
  if (edits == kEditCostAbove) return;
  Keep(candidate, folded, length, edits + fixed);
}

void UsageRanker::Keep(const char* candidate, const char* form, uint32_t length, int32_t cost) {
  int64_t limit = Limit();
  char code[kWordBufferSize];
  phoneticCode(form, code, sizeof code);
  if (StrCompare(code, wordCode_) == 0) cost -= weights_.samePhoneticCode;
  if (cost > limit - 1) return;
  char shown[kWordBufferSize];
  std::memcpy(shown, candidate, length + 1);
  TransferCase(word_, shown);
  kept_.Add(shown, cost);
  cheapest_ = std::min(cheapest_, cost);
  RefreshBudget();
}
