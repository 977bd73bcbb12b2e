// The ranking by usage: how likely each candidate is the word the writer
// meant, as a cost in points (see usage_weights.h). The cost adds the typing
// errors that turn the candidate into the misspelled word (edit_cost.h), less
// a bonus when both sound alike, to how rare the candidate is; the cheapest
// candidates are kept.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/limits.h"
#include "lexicon/clex.h"
#include "suggest/edit_cost.h"
#include "suggest/ranked_candidates.h"
#include "suggest/usage_weights.h"

class UsageRanker {
 public:
  // Prepares for the misspelled word (normalised, at most 63 characters),
  // typed on keyboard, keeping the keep cheapest candidates. A caller that
  // uses only the suggestions scoring at most spread points (0 to 100) below
  // the first passes over candidates that would score lower (at 100, those
  // whose score would not reach 1). False when the memory cannot be had.
  bool Begin(const char* word, const UsageWeights& weights, int32_t keep,
             const KeyboardLayout& keyboard = QwertyKeyboard(), int16_t spread = kAllScores);

  // Weighs one candidate with its frequency bucket (0 to 255, or
  // kCLexNoUsage when its lexicon has none). shared counts the leading bytes
  // it is known to share with the candidate offered before it (0 when
  // unknown); candidates that arrive sorted are weighed fastest.
  // lettersScreened: the Screen's floor of the candidate's letters has let
  // it through already.
  void Offer(const char* candidate, uint32_t length, uint32_t shared, int16_t usage, bool lettersScreened = false) {
    Weigh(candidate, length, shared, usage, 0, lettersScreened);
  }

  // A suggestion of two words, with the bucket of the rarer one.
  void OfferSplit(const char* candidate, int16_t usage);

  // A word one typing error away that the word check accepts, which may be
  // a compound no word list holds: weighed as such. A word a lexicon lists
  // keeps the lower cost its lexicon's offer gives it.
  void OfferCompound(const char* candidate, int16_t usage);

  // Takes a candidate out again (a word a lexicon excludes).
  void Remove(const char* candidate) {
    removedKept_ = kept_.Remove(candidate) || removedKept_;
    RefreshBudget();
  }

  // Whether Remove took out a candidate that was kept: candidates passed
  // over for their cost against the cheapest one then may have counted.
  bool RemovedKept() const { return removedKept_; }

  // A spread that leaves out no candidate that could score.
  static constexpr int16_t kAllScores = 100;

  // For a compressed lexicon's walk: the candidates Offer would turn away
  // for their length, their bucket and the letters the word lacks, before
  // any edit is reckoned. It follows every change of the ranker.
  const CLexEntryScreen* Screen() const { return &screen_; }

  // The candidates kept, cheapest first, each with the capitalisation of the
  // misspelled word (TransferCase): forms that differ only in a case the word
  // decides are one suggestion.
  const RankedCandidates& kept() const { return kept_; }

  // The cost of candidates whose cost exceeds the cheapest one's by this
  // much or more is of no use (see Begin).
  int32_t UselessMargin() const { return uselessMargin_; }

 private:
  int32_t UsageCost(int16_t usage) const;
  // What a candidate must cost less than to be kept: below the last kept
  // one and within reach of the cheapest.
  int64_t Limit() const {
    int64_t limit = kept_.Worst();
    if (cheapest_ != INT32_MAX) limit = std::min<int64_t>(limit, int64_t{cheapest_} + UselessMargin());
    return limit;
  }
  // The bound on the edits of a candidate that costs fixed points besides
  // them, given the limit: negative when none can be afforded.
  int64_t EditBound(int64_t limit, int32_t fixed) const { return limit - 1 - fixed + weights_.samePhoneticCode; }
  // After every change of what is kept: the budget the screen and Weigh read.
  void RefreshBudget() { budget_ = EditBound(Limit(), 0); }
  // In the header, so that a lexicon's walk has it inline for each of its
  // thousands of candidates.
  void Weigh(const char* candidate, uint32_t length, uint32_t shared, int16_t usage, int32_t extra,
             bool lettersScreened = false) {
    // 1 to 63 bytes (a length of 0 wraps round).
    if (length - 1 >= talv_limits::kWordBufferSize - 1) return;
    // Worth weighing only below the last kept candidate and within reach of
    // the cheapest one: budget_ follows both.
    int32_t fixed =
        (usage >= kCLexNoUsage && usage <= kCLexTopUsage ? usageCost_[usage + 1] : UsageCost(usage)) + extra;
    int64_t bound = budget_ - fixed;
    if (bound < 0) {
      // Too rare to be kept even without a single edit; the rows of the
      // shared bytes still stand for the next candidate.
      edits_.Pass(shared);
      return;
    }
    if (foldAny_) {
      WeighFolded(candidate, length, shared, fixed, bound, lettersScreened);
      return;
    }
    // Most candidates go no further than the edit cost.
    int32_t edits = edits_.Cost(candidate, length, shared, static_cast<int32_t>(std::min<int64_t>(bound, INT32_MAX - 1)),
                                lettersScreened);
    if (edits == kEditCostAbove) return;
    Keep(candidate, candidate, length, edits + fixed);
  }
  // Weigh for a word whose case plays a part only in part: the candidate is
  // measured in the folded form.
  void WeighFolded(const char* candidate, uint32_t length, uint32_t shared, int32_t fixed, int64_t bound,
                   bool lettersScreened);
  // Takes in a candidate (form: as measured) whose cost with its edits is cost.
  void Keep(const char* candidate, const char* form, uint32_t length, int32_t cost);

  UsageWeights weights_{};
  RankedCandidates kept_;
  EditCost edits_;
  bool foldAll_ = false;    // the word is in capitals: case plays no part
  bool foldFirst_ = false;  // the word is capitalised: its first letter's case plays no part
  bool foldAny_ = false;    // either: one test for every candidate
  char word_[talv_limits::kWordBufferSize] = {};
  char wordCode_[talv_limits::kWordBufferSize] = {};
  int32_t cheapest_ = INT32_MAX;
  int32_t uselessMargin_ = 0;
  bool removedKept_ = false;
  // The screen's tables: the length floor of the edits by length, the cost
  // of each bucket + 1, and what the two may add up to: no more than the
  // limit less 1, with the bonus for a like sound.
  int32_t lengthCost_[talv_limits::kWordBufferSize] = {};
  int32_t usageCost_[kCLexTopUsage + 2] = {};
  int64_t budget_ = 0;
  CLexEntryScreen screen_{lengthCost_, usageCost_, &budget_, {}, 0, 0, nullptr, 0, nullptr, nullptr};
};
