// The typing-error half of the ranking by usage: a weighted Damerau-
// Levenshtein distance between the misspelled word and each candidate, with
// cheaper edits for the errors people make most (a doubled letter added or
// dropped, two letters swapped, a neighbouring key, a change of case or
// accent, an apostrophe, hyphen or space).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/letter_bag.h"
#include "engine/limits.h"
#include "suggest/keyboard.h"
#include "suggest/usage_weights.h"

// What Cost answers for a candidate that costs more than its bound.
inline constexpr int32_t kEditCostAbove = INT32_MAX;

// A thread's substitution costs, kept from search to search (edit_cost.cpp).
struct SubstitutionMemo;

// One misspelled word against many candidates. Candidates that arrive in
// sorted order share leading bytes with the one before them; the rows of the
// distance table for those bytes are kept and reused.
class EditCost {
 public:
  // Prepares for the misspelled word (at most 63 bytes; longer is cut),
  // typed on keyboard.
  void Begin(const char* word, const UsageWeights& weights,
             const KeyboardLayout& keyboard = QwertyKeyboard());

  // The cost of the edits that turn candidate (length bytes, at most 63)
  // into the misspelled word, or kEditCostAbove as soon as it is sure to
  // exceed bound. shared counts the leading bytes candidate is known to share
  // with the candidate of the previous call since Begin (0 when unknown).
  // Inline up to the table: most candidates are ruled out before it, and a
  // search asks about thousands of them. lettersScreened says that a screen
  // ahead has already turned away what the candidate's letters alone rule
  // out (CLexEntryScreen): the bag's floors, which cost about as much as the
  // table they would spare, are then left out.
  int32_t Cost(const char* candidate, uint32_t length, uint32_t shared, int32_t bound, bool lettersScreened = false) {
    const auto* t = reinterpret_cast<const uint8_t*>(candidate);
    if (length > kSize - 1) length = kSize - 1;
    // Rows of bytes the candidate shares with the last one stay as they are.
    uint32_t keep = std::min({shared, validRows_, length});
    TrimBag(std::min(shared, length));
    // The length alone, the rows kept, or the bytes' classes may already
    // rule the candidate out.
    if (gapFloor_[kSize + length - wordLength_] > bound ||
        (keep >= 1 && keep < length && std::min(rowLeast_[keep], rowLeast_[keep - 1]) > bound) ||
        (!lettersScreened && (BagFloor(t, length) > bound || FirstLetterFloor(t, length) > bound))) {
      validRows_ = keep;
      return kEditCostAbove;
    }
    return CostByRows(t, keep, length, bound);
  }

  // A floor under the cost of any candidate of this length: every byte one
  // word has beyond the other is at least one cheap edit. A length beyond
  // kSize - 1 counts as that, as Cost cuts it.
  int64_t LengthFloor(uint32_t length) const {
    return gapFloor_[kSize + (length < kSize ? length : kSize - 1) - wordLength_];
  }

  // For a screen ahead of Cost that knows a candidate's LetterBagBits: the
  // bits the word's bag lacks, and the terms of the bag floor (see BagFloor),
  // which the count of those bits in a candidate's puts a floor under.
  LetterBagBits LacksInBag() const {
    return LetterBagLacks(LetterBagBitsOf(reinterpret_cast<const char*>(word_), wordLength_));
  }
  uint32_t WordLength() const { return wordLength_; }
  int64_t BagFloorPerSurplus() const { return bagPerSurplus_; }
  const int64_t* BagFloorByLength() const { return bagByLength_; }
  // The same for the floor without what the first letter adds, and that
  // addition by a candidate's first byte (see FirstLetterFloor).
  int64_t FirstFloorPerSurplus() const { return firstPerSurplus_; }
  const int64_t* FirstFloorByLength() const { return firstByLength_; }
  const int32_t* FirstByteAdds() const { return firstAdds_; }

  // Passes over a candidate without weighing it, keeping the rows that the
  // next one may share.
  void Pass(uint32_t shared) {
    validRows_ = shared < validRows_ ? shared : validRows_;
    TrimBag(shared);
  }

 private:
  static constexpr uint32_t kSize = talv_limits::kWordBufferSize;

  const int32_t* SubstitutionsOf(uint8_t candidateChar) {
    return substitutionsMade_[candidateChar] ? substitutions_[candidateChar] : MakeSubstitutions(candidateChar);
  }
  const int32_t* MakeSubstitutions(uint8_t candidateChar);
  int32_t Substitution(uint8_t candidateChar, uint8_t wordChar, bool firstLetter) const;
  // The same from the thread's memo where it serves these weights and this
  // keyboard.
  int32_t RememberedSubstitution(uint8_t candidateChar, uint8_t wordChar, bool firstLetter);
  int32_t Missing(uint8_t candidateChar, uint8_t before, bool firstLetter) const;
  // Cost past the floors: the rows after the first keep, up to length, in
  // the narrow table when it serves the bound, else in the wide one.
  int32_t CostByRows(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound);
  int32_t WideCostByRows(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound);
  int32_t NarrowCostByRows(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound);
  // Whether a floor under the cost from the rows of the first keep bytes
  // (1 <= keep < length), valid from the last candidate, exceeds bound.
  bool KeptRowsRuleOut(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) const;
  bool NarrowKeptRowsRuleOut(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) const;
  // Makes the narrow table's constants for the word (see narrowRows_).
  void BeginNarrow();
  // In the header, so that Cost, which asks for them for every candidate,
  // has them inline.
  void TrimBag(uint32_t shared) { bagKept_ = shared < bagKept_ ? shared : bagKept_; }
  int64_t BagFloor(const uint8_t* candidate, uint32_t length) {
    // The bytes that not every candidate since the last floor shared leave
    // the bag only now, all at once.
    while (bagLength_ > bagKept_) {
      --bagLength_;
      ++spare_[bagClass_[bagLength_]];
    }
    // The running count stays in a register: read back from the table, each
    // byte would wait for the store of the one before.
    int32_t running = surplus_[bagLength_];
    for (uint32_t n = bagLength_; n < length; ++n) {
      uint8_t k = classOf_[candidate[n]];
      bagClass_[n] = k;
      running += spare_[k] <= 0 ? 1 : 0;
      surplus_[n + 1] = running;
      --spare_[k];
    }
    bagLength_ = length;
    bagKept_ = length;
    // The candidate's surplus (its bytes the word's bag lacks) is at least
    // its length beyond the word's (see MakeBagFloors for the floor).
    int64_t surplus = surplus_[length];
    int64_t beyond = int64_t{length} - int64_t{wordLength_};
    if (surplus < beyond) surplus = beyond;
    return surplus * bagPerSurplus_ + bagByLength_[length];
  }
  // After BagFloor for the same candidate: the floor without what the first
  // letter adds to a cost, plus that addition when the candidate's first
  // byte differs from the word's by more than case. Asked only of the few
  // candidates that pass the other floors.
  int64_t FirstLetterFloor(const uint8_t* candidate, uint32_t length) const {
    int64_t surplus = surplus_[length];
    int64_t beyond = int64_t{length} - int64_t{wordLength_};
    if (surplus < beyond) surplus = beyond;
    return surplus * firstPerSurplus_ + firstByLength_[length] + firstAdds_[length > 0 ? candidate[0] : 0];
  }
  // The bag floor's terms for these cheapest costs (see BagFloor).
  void MakeBagFloors(int32_t cheapestMissing, int32_t cheapestExtra, int32_t cheapestAcross, int64_t* perSurplus,
                     int64_t byLength[kSize]) const;

  UsageWeights weights_{};
  const KeyboardLayout* keyboard_ = nullptr;
  // The thread's memo and the generation of it that these weights and this
  // keyboard made: another search on the thread with others starts a new
  // one, and this search then reckons each cost itself.
  SubstitutionMemo* memo_ = nullptr;
  uint64_t memoGeneration_ = 0;
  uint8_t word_[kSize] = {};
  uint32_t wordLength_ = 0;
  int32_t extra_[kSize + 1] = {};  // the cost of the word's character j - 1 being extra
  int32_t cheapestExtra_ = 0;
  int32_t cheapestMissing_ = 0;
  // gapFloor_[kSize + d]: the least cost of turning a text into one d bytes
  // shorter (d below zero: longer), |d| < kSize, by one cheap edit per byte.
  // Made in Begin: read for every candidate, it takes no branch on which
  // text is the longer.
  // Capped, so that a row's cost plus a floor stays in 32 bits: a lower
  // floor is still one.
  static constexpr int32_t kGapFloorMost = 1 << 28;
  int32_t gapFloor_[2 * kSize] = {};
  // rows_[i][j]: the cost of the candidate's first i bytes against the word's
  // first j; rows 0 to validRows_ hold the previous candidate's.
  // Not zeroed when made (80 KB with the substitutions, for every suggestion
  // list): a row is always written before it is read.
  int32_t rows_[kSize + 1][kSize + 1];
  int32_t rowLeast_[kSize + 1];
  uint32_t validRows_ = 0;
  // The substitution costs of one candidate byte against each byte of the
  // word, made when the byte is first met.
  int32_t substitutions_[256][kSize];
  bool substitutionsMade_[256] = {};
  // Made with the substitutions: the cost of a candidate byte that the word
  // lacks, [1] when it repeats the byte before it, without what the first
  // letter adds.
  int32_t missing_[256][2];
  // The narrow table: the same rows in 16 bits, eight columns at a time.
  // A cell holds the least of its cost and kNarrowMost, which stays exact
  // through the table's sums and minima while no cost is below zero: then
  // a cell at kNarrowMost is above any bound below it, and every cell within
  // such a bound is exact. Cost takes the narrow table for those bounds and
  // the wide one above (the first candidates of a search, while none is
  // kept, may have a bound up to INT32_MAX - 1), or for weights that may
  // make a cost below zero (narrowFits_ false). The rows kept are of one
  // table only (rowsNarrow_): Cost starts again from row 0 when it changes
  // tables.
  // Columns past the word's last hold kNarrowMost, and so does every
  // constant that reaches them, so that they never lower a minimum.
  static constexpr int16_t kNarrowMost = INT16_MAX;
  static constexpr uint32_t kLanes = 8;  // columns in a vector of the table
  // narrowRows_[i][kLanes + j] is cell (i, j); the kLanes columns before
  // column 0 hold kNarrowMost, read as the cells up and to the left of it.
  alignas(16) int16_t narrowRows_[kSize + 1][kLanes + kSize];
  // narrowSubstitutions_[c][j]: substitutions_[c][j - 1] at column j, the
  // column of the word's byte j - 1; column 0 has none.
  alignas(16) int16_t narrowSubstitutions_[256][kSize];
  // missing_ in 16 bits, and [2] with what the first letter adds: for the
  // first row.
  int16_t narrowMissing_[256][3];
  // A row's cells from the left: cell j is the least of its own cost and
  // cell j - s plus the extra bytes j - s + 1 to j, for s = 1, 2 and 4 within
  // a vector (extraBy1_, 2 and 4 hold the sums, kNarrowMost where j - s lies
  // in the vector before), then the last cell of that vector plus the extra
  // bytes from the vector's first column to j (extraAcross_).
  alignas(16) int16_t extraBy1_[kSize];
  alignas(16) int16_t extraBy2_[kSize];
  alignas(16) int16_t extraBy4_[kSize];
  alignas(16) int16_t extraAcross_[kSize];
  alignas(16) int16_t narrowSwap_[kSize];  // a swap's cost ending at column j
  int16_t narrowGap_[2 * kSize + kLanes];  // gapFloor_, and kNarrowMost past it
  bool narrowFits_ = false;  // no cost below zero: the narrow table is exact
  bool rowsNarrow_ = false;  // rows 1 to validRows_ are the narrow table's
  // Bit p of positions_[c] is set when the word's byte p is c: where a swap
  // of two candidate bytes can meet the word, found for a whole row at once.
  uint64_t positions_[256] = {};

  // The letters of the two words as bags, each byte counted by its class
  // (base letter, separator, or the byte itself), for a floor under the cost
  // that needs no table: a byte of one class can only become one of another
  // by a substitution across classes, a missing or an extra byte. The bag of
  // the candidate's first bagLength_ bytes, which the next candidate shares
  // as far as its shared count says, is kept: spare_[k] counts the bytes of
  // class k the word has beyond that bag (below zero when it has fewer),
  // bagClass_[n] is the class of the candidate's byte n, and surplus_[n]
  // counts the bytes of its first n that the word's bag lacks.
  const uint8_t* classOf_ = nullptr;
  int16_t spare_[256] = {};
  uint8_t bagClass_[kSize] = {};
  int32_t surplus_[kSize + 1] = {};
  uint32_t bagLength_ = 0;
  uint32_t bagKept_ = 0;  // the bag's bytes that every candidate since shared
  int32_t cheapestAcross_ = 0;  // the cheapest substitution across classes
  // The bag floor of a candidate of length n with surplus s is
  // s * bagPerSurplus_ + bagByLength_[n].
  int64_t bagPerSurplus_ = 0;
  int64_t bagByLength_[kSize] = {};
  // The same without what the first letter adds to a cost, and that addition
  // by the candidate's first byte (0 where it is the word's, or differs in
  // case only): the floor is at least the sum.
  int64_t firstPerSurplus_ = 0;
  int64_t firstByLength_[kSize] = {};
  int32_t firstAdds_[256] = {};
};
