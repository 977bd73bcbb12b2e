#include "suggest/edit_cost.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/char_class.h"
#include "engine/letter_bag.h"
#include "suggest/keyboard.h"
#include "suggest/letter_pairs.h"

namespace {

// Bytes that stand for every candidate byte in the search for the cheapest
// substitution across classes, with the layout's letters that have keys of
// their own: a substitution's cost depends on any other candidate byte only
// through its base letter and its case, and is the same
// for every byte without a base letter that is not the word's own byte or a
// separator beside a separator (a digit of two stands in for those).
constexpr char kStandIns[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01";

}  // namespace

// The substitution costs of one thread's searches, without what the first
// letter adds, by candidate byte and word byte: each takes a look at the
// keyboard and the letter pairs, and a search asks for hundreds. They stay
// from search to search while the weights and the keyboard do.
struct SubstitutionMemo {
  UsageWeights weights{};
  KeyboardLayout keyboard{};
  uint64_t generation = 0;
  bool rowMade[256] = {};
  int32_t costs[256][256];
};

namespace {

thread_local std::unique_ptr<SubstitutionMemo> threadMemo;

// The thread's memo, made over for these weights and keyboard when it
// served others; null without the memory.
SubstitutionMemo* MemoFor(const UsageWeights& weights, const KeyboardLayout& keyboard) {
  if (threadMemo == nullptr) {
    threadMemo.reset(new (std::nothrow) SubstitutionMemo);
    if (threadMemo == nullptr) return nullptr;
    threadMemo->weights = weights;
    threadMemo->keyboard = keyboard;
  }
  SubstitutionMemo* memo = threadMemo.get();
  if (std::memcmp(&memo->weights, &weights, sizeof weights) != 0 ||
      std::memcmp(&memo->keyboard, &keyboard, sizeof keyboard) != 0) {
    memo->weights = weights;
    memo->keyboard = keyboard;
    std::memset(memo->rowMade, 0, sizeof memo->rowMade);
    ++memo->generation;
  }
  return memo;
}

}  // namespace

void EditCost::Begin(const char* word, const UsageWeights& weights, const KeyboardLayout& keyboard) {
  weights_ = weights;
  keyboard_ = &keyboard;
  memo_ = MemoFor(weights, keyboard);
  memoGeneration_ = memo_ != nullptr ? memo_->generation : 0;
  wordLength_ = 0;
  while (wordLength_ < kSize - 1 && word[wordLength_] != '\0') {
    word_[wordLength_] = static_cast<uint8_t>(word[wordLength_]);
    ++wordLength_;
  }
  word_[wordLength_] = 0;
  const UsageWeights& w = weights_;
  cheapestExtra_ = INT32_MAX;
  int32_t cheapestExtraAfterFirst = INT32_MAX;  // leaving out what the first letter adds
  for (uint32_t j = 1; j <= wordLength_; ++j) {
    uint8_t c = word_[j - 1];
    uint8_t before = j >= 2 ? word_[j - 2] : 0;
    uint8_t after = word_[j];
    int32_t cost = w.extraLetter;
    if (IsWordSeparator(c)) {
      cost = w.separator;
    } else if (c == before) {
      cost = w.doubledLetter;
    } else if (AreNeighbourKeys(keyboard, c, before) || AreNeighbourKeys(keyboard, c, after)) {
      cost = w.extraNeighbourKey;
    }
    extra_[j] = cost + (j == 1 ? w.firstLetter : 0);
    cheapestExtra_ = std::min(cheapestExtra_, extra_[j]);
    cheapestExtraAfterFirst = std::min(cheapestExtraAfterFirst, cost);
  }
  cheapestMissing_ = std::min({w.missingLetter, w.undoubledLetter, w.separator});
  for (int64_t d = 1 - int64_t{kSize}; d < int64_t{kSize}; ++d) {
    int64_t floor = d > 0 ? d * cheapestMissing_ : -d * cheapestExtra_;
    gapFloor_[kSize + d] = static_cast<int32_t>(std::min<int64_t>(floor, kGapFloorMost));
  }
  for (uint32_t j = 0; j <= wordLength_; ++j) rows_[0][j] = j == 0 ? 0 : rows_[0][j - 1] + extra_[j];
  rowLeast_[0] = 0;
  validRows_ = 0;
  std::memset(substitutionsMade_, 0, sizeof substitutionsMade_);
  std::memset(positions_, 0, sizeof positions_);
  for (uint32_t p = 0; p < wordLength_; ++p) positions_[word_[p]] |= uint64_t{1} << p;

  cheapestAcross_ = INT32_MAX;
  int32_t cheapestAcrossAfterFirst = INT32_MAX;
  const std::array<uint8_t, 256>& classes = LetterBagClasses();
  classOf_ = classes.data();
  bagLength_ = 0;
  bagKept_ = 0;
  surplus_[0] = 0;
  std::memset(spare_, 0, sizeof spare_);
  for (uint32_t j = 0; j < wordLength_; ++j) ++spare_[classes[word_[j]]];
  bool seen[256] = {};
  for (uint32_t j = 0; j < wordLength_; ++j) {
    uint8_t wordChar = word_[j];
    // Past the first letter a byte costs the same wherever it stands.
    if (j > 0 && seen[wordChar]) continue;
    if (j > 0) seen[wordChar] = true;
    auto tryStandIn = [&](uint8_t c) {
      if (classes[c] == classes[wordChar]) return;
      int32_t cost = RememberedSubstitution(c, wordChar, false);
      cheapestAcrossAfterFirst = std::min(cheapestAcrossAfterFirst, cost);
      cheapestAcross_ = std::min(cheapestAcross_, j == 0 ? RememberedSubstitution(c, wordChar, true) : cost);
    };
    for (const char* p = kStandIns; *p != '\0'; ++p) tryStandIn(static_cast<uint8_t>(*p));
    // A letter with a key of its own on the layout has neighbours of its own;
    // a to z are stand-ins already.
    for (const char* p = keyboard.letters; *p != '\0'; ++p) {
      const auto letter = static_cast<uint8_t>(*p);
      if (letter < 0x80) continue;
      tryStandIn(letter);
      tryStandIn(ToUpper(letter));
    }
  }
  MakeBagFloors(cheapestMissing_, cheapestExtra_, cheapestAcross_, &bagPerSurplus_, bagByLength_);
  // Every alignment starts with the first bytes of both words: when they
  // differ by more than case, its first edit, whichever it is, costs what
  // the first letter adds on top of a cost of its kind.
  MakeBagFloors(cheapestMissing_, cheapestExtraAfterFirst, cheapestAcrossAfterFirst, &firstPerSurplus_,
                firstByLength_);
  int32_t firstLetter = std::max(w.firstLetter, 0);
  for (unsigned c = 0; c < 256; ++c) {
    bool differs = c != word_[0] && ToLower(static_cast<uint8_t>(c)) != ToLower(word_[0]);
    firstAdds_[c] = differs ? firstLetter : 0;
  }
  BeginNarrow();
}

void EditCost::BeginNarrow() {
  const UsageWeights& w = weights_;
  const uint32_t m = wordLength_;
  validRows_ = 0;
  rowsNarrow_ = false;
#if defined(__SSE2__)
  // No edit may cost less than zero. A letter pair earns at most 100, so
  // a substitution is never below substitute less letterPairCredit; the gap
  // floors follow from the cheapest costs.
  narrowFits_ = w.firstLetter >= 0 && w.transposition >= 0 && w.missingLetter >= 0 && w.undoubledLetter >= 0 &&
                w.separator >= 0 && w.changeOfCase >= 0 && w.changeOfAccent >= 0 && w.neighbourKey >= 0 &&
                w.substitute >= std::max(w.letterPairCredit, 0);
  for (uint32_t j = 1; j <= m; ++j) narrowFits_ = narrowFits_ && extra_[j] >= 0;
#else
  narrowFits_ = false;
#endif
  if (!narrowFits_) return;
  auto narrow = [](int64_t cost) { return static_cast<int16_t>(std::min<int64_t>(cost, kNarrowMost)); };
  // The cost of the word's byte j - 1 being extra; none past the word.
  auto extra = [&](uint32_t j) { return j <= m ? int64_t{extra_[j]} : int64_t{kNarrowMost}; };
  for (uint32_t i = 0; i <= kSize; ++i) std::fill_n(narrowRows_[i], kLanes, kNarrowMost);
  int16_t* row0 = narrowRows_[0] + kLanes;
  for (uint32_t j = 0; j < kSize; ++j) {
    row0[j] = j <= m ? narrow(rows_[0][j]) : kNarrowMost;
    uint32_t lane = j % kLanes;
    extraBy1_[j] = lane >= 1 ? narrow(extra(j)) : kNarrowMost;
    extraBy2_[j] = lane >= 2 ? narrow(extra(j - 1) + extra(j)) : kNarrowMost;
    extraBy4_[j] = lane >= 4 ? narrow(extra(j - 3) + extra(j - 2) + extra(j - 1) + extra(j)) : kNarrowMost;
    int64_t across = j < kLanes ? int64_t{kNarrowMost} : 0;
    for (uint32_t k = j - lane; k <= j && across < kNarrowMost; ++k) across += extra(k);
    extraAcross_[j] = narrow(across);
    narrowSwap_[j] = narrow(int64_t{w.transposition} + (j == 2 ? w.firstLetter : 0));
  }
  for (uint32_t d = 0; d < 2 * kSize + kLanes; ++d) narrowGap_[d] = d < 2 * kSize ? narrow(gapFloor_[d]) : kNarrowMost;
}

void EditCost::MakeBagFloors(int32_t cheapestMissing, int32_t cheapestExtra, int32_t cheapestAcross,
                             int64_t* perSurplus, int64_t byLength[kSize]) const {
  // Of a candidate whose surplus is s (at least its length beyond the
  // word's, d), the word's shortage is s - d. Each byte in surplus goes by a
  // missing byte or a substitution across classes, each byte short by an
  // extra byte or such a substitution; one substitution can serve one of
  // each, saving S = min(0, across - missing - extra) on such a pair. The
  // floor s * missing + (s - d) * extra + min(s, s - d) * S is thus
  // s * (missing + extra + S), less d * (extra + S) when d >= 0 (the pairs
  // are s - d) or d * extra when d < 0 (the pairs are s). Costs below zero
  // would void it, so they count as nothing.
  int64_t missing = cheapestMissing > 0 ? cheapestMissing : 0;
  int64_t extra = cheapestExtra > 0 ? cheapestExtra : 0;
  int64_t across = cheapestAcross > 0 ? cheapestAcross : 0;
  int64_t saved = std::min<int64_t>(across - missing - extra, 0);
  *perSurplus = missing + extra + saved;
  for (uint32_t n = 0; n < kSize; ++n) {
    int64_t beyond = int64_t{n} - int64_t{wordLength_};
    byLength[n] = beyond >= 0 ? -beyond * (extra + saved) : -beyond * extra;
  }
}

int32_t EditCost::Substitution(uint8_t candidateChar, uint8_t wordChar, bool firstLetter) const {
  const UsageWeights& w = weights_;
  if (candidateChar == wordChar) return 0;
  if (ToLower(candidateChar) == ToLower(wordChar)) return w.changeOfCase;
  int32_t cost;
  uint8_t bc = baseLetter[candidateChar];
  uint8_t bw = baseLetter[wordChar];
  int32_t caseToo = IsUpper(candidateChar) != IsUpper(wordChar) ? w.changeOfCase : 0;
  if (bc != 0 && bc == bw) {
    cost = w.changeOfAccent + caseToo;
  } else if (IsWordSeparator(candidateChar) && IsWordSeparator(wordChar)) {
    cost = w.separator;
  } else if (bc != 0 && bw != 0) {
    cost = w.substitute - LetterPairCredit(bw, bc) * w.letterPairCredit / 100;
    if (AreNeighbourKeys(*keyboard_, candidateChar, wordChar)) cost = std::min(cost, w.neighbourKey);
    cost += caseToo;
  } else {
    cost = w.substitute;
  }
  return cost + (firstLetter ? w.firstLetter : 0);
}

int32_t EditCost::RememberedSubstitution(uint8_t candidateChar, uint8_t wordChar, bool firstLetter) {
  if (memo_ == nullptr || memo_->generation != memoGeneration_) return Substitution(candidateChar, wordChar, firstLetter);
  if (!memo_->rowMade[candidateChar]) {
    for (unsigned t = 0; t < 256; ++t) {
      memo_->costs[candidateChar][t] = Substitution(candidateChar, static_cast<uint8_t>(t), false);
    }
    memo_->rowMade[candidateChar] = true;
  }
  int32_t cost = memo_->costs[candidateChar][wordChar];
  // The first letter adds to any substitution but a change of case.
  bool adds = firstLetter && candidateChar != wordChar && ToLower(candidateChar) != ToLower(wordChar);
  return adds ? cost + weights_.firstLetter : cost;
}

int32_t EditCost::Missing(uint8_t candidateChar, uint8_t before, bool firstLetter) const {
  const UsageWeights& w = weights_;
  int32_t cost = w.missingLetter;
  if (IsWordSeparator(candidateChar)) {
    cost = w.separator;
  } else if (candidateChar == before) {
    cost = w.undoubledLetter;
  }
  return cost + (firstLetter ? w.firstLetter : 0);
}

const int32_t* EditCost::MakeSubstitutions(uint8_t candidateChar) {
  int32_t* row = substitutions_[candidateChar];
  for (uint32_t j = 0; j < wordLength_; ++j) row[j] = RememberedSubstitution(candidateChar, word_[j], j == 0);
  // A candidate byte other than the NUL is never the byte before the first.
  missing_[candidateChar][0] = Missing(candidateChar, 0, false);
  missing_[candidateChar][1] = Missing(candidateChar, candidateChar, false);
  substitutionsMade_[candidateChar] = true;
  if (narrowFits_) {
    // The first row adds what the first letter adds (its byte before is the
    // NUL before the candidate).
    auto narrow = [](int64_t cost) { return static_cast<int16_t>(std::min<int64_t>(cost, kNarrowMost)); };
    narrowMissing_[candidateChar][0] = narrow(missing_[candidateChar][0]);
    narrowMissing_[candidateChar][1] = narrow(missing_[candidateChar][1]);
    narrowMissing_[candidateChar][2] =
        narrow(int64_t{missing_[candidateChar][candidateChar == 0 ? 1 : 0]} + weights_.firstLetter);
    int16_t* narrowRow = narrowSubstitutions_[candidateChar];
    narrowRow[0] = kNarrowMost;
    // Up to the end of the vector that holds the word's last column: the
    // table reads no further.
    const uint32_t columns = (wordLength_ / kLanes + 1) * kLanes;
    for (uint32_t j = 1; j < columns; ++j) {
      narrowRow[j] = j <= wordLength_ ? static_cast<int16_t>(std::min<int32_t>(row[j - 1], kNarrowMost)) : kNarrowMost;
    }
  }
  return row;
}

bool EditCost::KeptRowsRuleOut(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) const {
  const uint32_t m = wordLength_;
  // Every alignment passes through row keep at some column j, then turns the
  // candidate's last length - keep bytes into the word's last m - j: at least
  // the length floor of the difference.
  const int32_t* gap = gapFloor_ + kSize + (length - keep) - m;
  const int32_t* row = rows_[keep];
  // The column after which as many bytes follow in both words, or the
  // nearest: when the floor through it is within the bound, as it mostly is
  // for a candidate that is no worse, the others need no look.
  uint32_t even = length - keep < m ? m - (length - keep) : 0;
  if (row[even] + gap[even] <= bound) return false;
  // Two at a time, in two chains: the loop is short and run for most
  // candidates that reach the table.
  int32_t least = row[0] + gap[0];
  int32_t other = least;
  uint32_t j = 1;
  for (; j + 1 <= m; j += 2) {
    least = std::min(least, row[j] + gap[j]);
    other = std::min(other, row[j + 1] + gap[j + 1]);
  }
  if (j <= m) least = std::min(least, row[j] + gap[j]);
  least = std::min(least, other);
  // ... or steps over it by a swap of the candidate's bytes keep - 1 and
  // keep, from row keep - 1 at column j - 2 to row keep + 1 at column j.
  uint8_t c = t[keep];
  uint8_t before = t[keep - 1];
  uint64_t swaps = c != before ? (positions_[c] << 2) & (positions_[before] << 1) : 0;
  for (; swaps != 0; swaps &= swaps - 1) {
    auto k = static_cast<uint32_t>(std::countr_zero(swaps));
    int64_t swap = rows_[keep - 1][k - 2] + weights_.transposition + (k == 2 ? weights_.firstLetter : 0);
    least = static_cast<int32_t>(std::min<int64_t>(least, swap + gap[k - 1]));
  }
  return least > bound;
}

int32_t EditCost::CostByRows(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) {
  bool narrow = narrowFits_ && bound < kNarrowMost;
  // Row 0 stands in both tables; the others kept are of one.
  if (narrow != rowsNarrow_) {
    keep = 0;
    rowsNarrow_ = narrow;
  }
  return narrow ? NarrowCostByRows(t, keep, length, bound) : WideCostByRows(t, keep, length, bound);
}

int32_t EditCost::WideCostByRows(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) {
  const uint32_t m = wordLength_;
  const UsageWeights& w = weights_;
  // Rows kept from the candidates before may rule this one out at once.
  if (keep >= 1 && keep < length && KeptRowsRuleOut(t, keep, length, bound)) {
    validRows_ = keep;
    return kEditCostAbove;
  }
  for (uint32_t i = keep + 1; i <= length; ++i) {
    uint8_t c = t[i - 1];
    uint8_t before = i >= 2 ? t[i - 2] : 0;
    const int32_t* sub = SubstitutionsOf(c);
    int32_t missing = missing_[c][c == before ? 1 : 0] + (i == 1 ? w.firstLetter : 0);
    int32_t* row = rows_[i];
    const int32_t* up = rows_[i - 1];
    row[0] = up[0] + missing;
    int32_t least = row[0];
    // Bit j: the word's bytes j - 2 and j - 1 are this byte and the one
    // before it, swapped (and the two differ). Mostly none.
    uint64_t swaps = i >= 2 && c != before ? (positions_[c] << 2) & (positions_[before] << 1) : 0;
    if (swaps == 0) {
      // Two cells per pass: half the loop tests of the search's most run loop.
#pragma GCC unroll 2
      for (uint32_t j = 1; j <= m; ++j) {
        int32_t cost = up[j - 1] + sub[j - 1];
        cost = std::min(cost, row[j - 1] + extra_[j]);
        cost = std::min(cost, up[j] + missing);
        row[j] = cost;
        least = std::min(least, cost);
      }
    } else {
      for (uint32_t j = 1; j <= m; ++j) {
        int32_t cost = up[j - 1] + sub[j - 1];
        cost = std::min(cost, row[j - 1] + extra_[j]);
        cost = std::min(cost, up[j] + missing);
        if (((swaps >> j) & 1) != 0) {
          int32_t swap = rows_[i - 2][j - 2] + w.transposition + (j == 2 ? w.firstLetter : 0);
          cost = std::min(cost, swap);
        }
        row[j] = cost;
        least = std::min(least, cost);
      }
    }
    rowLeast_[i] = least;
    // Every alignment passes through row i or, by a swap, row i - 1.
    if (std::min(least, rowLeast_[i - 1]) > bound) {
      validRows_ = i;
      return kEditCostAbove;
    }
  }
  validRows_ = length;
  int32_t cost = rows_[length][m];
  return cost > bound ? kEditCostAbove : cost;
}

#if defined(__SSE2__)

namespace {

// The least of a vector's eight cells.
int32_t LeastOf(__m128i cells) {
  cells = _mm_min_epi16(cells, _mm_srli_si128(cells, 8));
  cells = _mm_min_epi16(cells, _mm_srli_si128(cells, 4));
  cells = _mm_min_epi16(cells, _mm_srli_si128(cells, 2));
  return static_cast<int16_t>(_mm_cvtsi128_si32(cells));
}

}  // namespace

bool EditCost::NarrowKeptRowsRuleOut(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) const {
  // As KeptRowsRuleOut, on the narrow table: a sum at kNarrowMost is above
  // the bound, and one below it is exact.
  const uint32_t m = wordLength_;
  const int16_t* gap = narrowGap_ + kSize + (length - keep) - m;
  const int16_t* row = narrowRows_[keep] + kLanes;
  uint32_t even = length - keep < m ? m - (length - keep) : 0;
  if (int32_t{row[even]} + gap[even] <= bound) return false;
  const __m128i most = _mm_set1_epi16(kNarrowMost);
  __m128i least = most;
  for (uint32_t j = 0; j <= m; j += kLanes) {
    __m128i cells = _mm_load_si128(reinterpret_cast<const __m128i*>(row + j));
    __m128i gaps = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gap + j));
    least = _mm_min_epi16(least, _mm_adds_epi16(cells, gaps));
  }
  int32_t floor = LeastOf(least);
  uint8_t c = t[keep];
  uint8_t before = t[keep - 1];
  uint64_t swaps = c != before ? (positions_[c] << 2) & (positions_[before] << 1) : 0;
  const int16_t* up = narrowRows_[keep - 1] + kLanes;
  for (; swaps != 0; swaps &= swaps - 1) {
    auto k = static_cast<uint32_t>(std::countr_zero(swaps));
    floor = std::min(floor, int32_t{up[k - 2]} + narrowSwap_[k] + gap[k - 1]);
  }
  return floor > bound;
}

int32_t EditCost::NarrowCostByRows(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) {
  const uint32_t m = wordLength_;
  if (keep >= 1 && keep < length && NarrowKeptRowsRuleOut(t, keep, length, bound)) {
    validRows_ = keep;
    return kEditCostAbove;
  }
  constexpr std::size_t kStride = kLanes + kSize;  // from a row to the next
  const __m128i most = _mm_set1_epi16(kNarrowMost);
  const __m128i laneBits = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
  int16_t* row = narrowRows_[keep + 1] + kLanes;
  uint8_t before = keep >= 1 ? t[keep - 1] : 0;
  int32_t leastAbove = rowLeast_[keep];
  for (uint32_t i = keep + 1; i <= length; ++i, row += kStride) {
    uint8_t c = t[i - 1];
    if (!substitutionsMade_[c]) MakeSubstitutions(c);
    const int16_t* sub = narrowSubstitutions_[c];
    const __m128i missing = _mm_set1_epi16(narrowMissing_[c][i == 1 ? 2 : c == before ? 1 : 0]);
    const int16_t* up = row - kStride;
    // As in the wide table, bit j: a swap ends at column j (none in row 1,
    // as no word byte is the NUL before the candidate's first).
    uint64_t swaps = c != before ? (positions_[c] << 2) & (positions_[before] << 1) : 0;
    before = c;
    // One vector of the row, from column j, with the swaps or without, and
    // with the cells of the vector before or without (the first).
    auto cellsAt = [&](uint32_t j, auto withSwaps, auto withBefore, __m128i before) {
      // Each cell from the row above: a substitution from the cell up and to
      // the left (none at column 0: the column before it holds kNarrowMost),
      // or a missing byte from the cell up.
      __m128i upLeft = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + j - 1));
      __m128i cells = _mm_adds_epi16(upLeft, _mm_load_si128(reinterpret_cast<const __m128i*>(sub + j)));
      __m128i upCells = _mm_load_si128(reinterpret_cast<const __m128i*>(up + j));
      cells = _mm_min_epi16(cells, _mm_adds_epi16(upCells, missing));
      if constexpr (decltype(withSwaps)::value) {
        // Columns without a swap get kNarrowMost added: no less than it.
        __m128i bits = _mm_set1_epi16(static_cast<int16_t>((swaps >> j) & 0xFF));
        __m128i on = _mm_cmpeq_epi16(_mm_and_si128(bits, laneBits), laneBits);
        __m128i swap = _mm_adds_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(up - kStride + j - 2)),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(narrowSwap_ + j)));
        cells = _mm_min_epi16(cells, _mm_adds_epi16(swap, _mm_andnot_si128(on, most)));
      }
      // Then extra bytes of the word from the cells to the left, in steps of
      // 1, 2 and 4 columns, and across from the last cell of the vector
      // before.
      cells = _mm_min_epi16(cells, _mm_adds_epi16(_mm_slli_si128(cells, 2),
                                                  _mm_load_si128(reinterpret_cast<const __m128i*>(extraBy1_ + j))));
      cells = _mm_min_epi16(cells, _mm_adds_epi16(_mm_slli_si128(cells, 4),
                                                  _mm_load_si128(reinterpret_cast<const __m128i*>(extraBy2_ + j))));
      cells = _mm_min_epi16(cells, _mm_adds_epi16(_mm_slli_si128(cells, 8),
                                                  _mm_load_si128(reinterpret_cast<const __m128i*>(extraBy4_ + j))));
      if constexpr (decltype(withBefore)::value) {
        __m128i last = _mm_shufflehi_epi16(before, 0xFF);
        last = _mm_unpackhi_epi64(last, last);
        cells = _mm_min_epi16(
            cells, _mm_adds_epi16(last, _mm_load_si128(reinterpret_cast<const __m128i*>(extraAcross_ + j))));
      }
      _mm_store_si128(reinterpret_cast<__m128i*>(row + j), cells);
      return cells;
    };
    auto fill = [&](auto withSwaps) {
      __m128i cells = cellsAt(0, withSwaps, std::false_type{}, most);
      __m128i least = cells;
      for (uint32_t j = kLanes; j <= m; j += kLanes) {
        cells = cellsAt(j, withSwaps, std::true_type{}, cells);
        least = _mm_min_epi16(least, cells);
      }
      return LeastOf(least);
    };
    int32_t least = swaps == 0 ? fill(std::false_type{}) : fill(std::true_type{});
    rowLeast_[i] = least;
    // Every alignment passes through row i or, by a swap, row i - 1.
    if (std::min(least, leastAbove) > bound) {
      validRows_ = i;
      return kEditCostAbove;
    }
    leastAbove = least;
  }
  validRows_ = length;
  int32_t cost = narrowRows_[length][kLanes + m];
  return cost > bound ? kEditCostAbove : cost;
}

#else

// Without SSE2 the narrow table is never chosen (narrowFits_ stays false).
bool EditCost::NarrowKeptRowsRuleOut(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) const {
  return KeptRowsRuleOut(t, keep, length, bound);
}

int32_t EditCost::NarrowCostByRows(const uint8_t* t, uint32_t keep, uint32_t length, int32_t bound) {
  return WideCostByRows(t, keep, length, bound);
}

#endif
