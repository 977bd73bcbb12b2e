// The screen of a suggestion walk over spelt words (ClexSpelt): which words
// of a run the floors of a CLexEntryScreen let through at a budget, as bits.
// Most words are turned away, and which ones is hard to foresee, so a run is
// weighed without a branch per word: word by word in plain code (with the
// processor's population count where it has one), or sixteen at a time on a
// processor with AVX-512 and its population count.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/letter_bag.h"
#include "engine/limits.h"
#include "lexicon/clex.h"
#include "lexicon/clex_internal.h"
#include "platform/processor.h"

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
#include <immintrin.h>
#endif

// A word of length bytes whose bits lack lacked of the word's is let through
// when the greatest of the screen's floors for it, plus its usage cost, is
// within the budget. firstAdds is what the first byte of the segment's words
// adds.
inline int64_t ClexScreenFloor(const CLexEntryScreen& screen, int64_t lacked, uint32_t length, int64_t firstAdds) {
  lacked = std::max(lacked, int64_t{length} - int64_t{screen.wordLength});
  int64_t floor = lacked * screen.perLacked + screen.lackedByLength[length];
  floor = std::max(floor, lacked * screen.perLackedAfterFirst + screen.lackedByLengthAfterFirst[length] + firstAdds);
  return std::max(floor, int64_t{screen.lengthCost[length]});
}

// Word by word. The screen must have its letters' floors (lackedByLength and
// the others set). Its terms are held in 32 bits where they fit, as they do
// for any weights in use; else each word is reckoned in 64.
class ClexSpeltScreen {
 public:
  explicit ClexSpeltScreen(const CLexEntryScreen& screen) : screen_(screen) {
    fits_ = screen.perLacked >= 0 && screen.perLacked <= kMostPer && screen.perLackedAfterFirst >= 0 &&
            screen.perLackedAfterFirst <= kMostPer && screen.wordLength < talv_limits::kWordBufferSize;
    for (uint32_t n = 0; n < talv_limits::kWordBufferSize; ++n) {
      // No spelt word is empty: the length cost of 0 (below any) is never read.
      fits_ = fits_ && Fits(screen.lackedByLength[n]) && Fits(screen.lackedByLengthAfterFirst[n]) &&
              (n == 0 || Fits(screen.lengthCost[n]));
      perLength_[0][n] = Narrow(screen.lackedByLength[n]);
      perLength_[1][n] = Narrow(screen.lackedByLengthAfterFirst[n]);
      perLength_[2][n] = n == 0 ? 0 : Narrow(screen.lengthCost[n]);
    }
    for (int32_t u = 0; u < kCLexTopUsage + 2; ++u) fits_ = fits_ && Fits(screen.usageCost[u]);
    perLacked_ = Narrow(screen.perLacked);
    perLackedAfterFirst_ = Narrow(screen.perLackedAfterFirst);
  }

  // Bit k for word from + k, k below run (at most 64). Called once a run,
  // not inlined: inside the walk the loop would have too few registers.
  [[gnu::noinline]] uint64_t operator()(const ClexSpelt& spelt, uint32_t from, uint32_t run, int64_t firstAdds,
                                        int64_t budget) const {
    return Screen(spelt, from, run, firstAdds, budget);
  }

 protected:
  [[gnu::always_inline]] uint64_t Screen(const ClexSpelt& spelt, uint32_t from, uint32_t run, int64_t firstAdds,
                                         int64_t budget) const {
    if (!Narrows(firstAdds)) return WideTerms(spelt, from, run, firstAdds, budget);
    // Every sum below stays within 32 bits: each term is at most 2^26 either
    // way, and lacked at most 64. A budget beyond 32 bits lets all through
    // or none, as does its nearest 32-bit value.
    const auto limit = static_cast<int32_t>(std::clamp<int64_t>(budget, INT32_MIN, INT32_MAX));
    const auto added = static_cast<int32_t>(firstAdds);
    const auto wordLength = static_cast<int32_t>(screen_.wordLength);
    uint64_t through = 0;
    for (uint32_t k = 0; k < run; ++k) {
      const uint32_t e = from + k;
      const uint32_t length = spelt.length[e];
      auto lacked = static_cast<int32_t>(LetterBagLacked(LetterBagBits{spelt.once[e], spelt.twice[e]}, screen_.lacks));
      lacked = std::max(lacked, static_cast<int32_t>(length) - wordLength);
      int32_t floor = lacked * perLacked_ + perLength_[0][length];
      floor = std::max(floor, lacked * perLackedAfterFirst_ + perLength_[1][length] + added);
      floor = std::max(floor, perLength_[2][length]);
      through |= uint64_t{floor + screen_.usageCost[spelt.usage[e] + 1] <= limit} << k;
    }
    return through;
  }

  static constexpr int64_t kMostPer = int64_t{1} << 20;
  static constexpr int64_t kMostTerm = int64_t{1} << 26;
  static bool Fits(int64_t term) { return term >= -kMostTerm && term <= kMostTerm; }
  // Whether the 32-bit terms serve a segment whose first byte adds firstAdds.
  bool Narrows(int64_t firstAdds) const { return fits_ && firstAdds >= 0 && firstAdds <= kMostTerm; }
  static int32_t Narrow(int64_t term) { return static_cast<int32_t>(std::clamp<int64_t>(term, -kMostTerm, kMostTerm)); }

  // The same for a screen whose terms do not fit in 32 bits.
  uint64_t WideTerms(const ClexSpelt& spelt, uint32_t from, uint32_t run, int64_t firstAdds, int64_t budget) const {
    uint64_t through = 0;
    for (uint32_t k = 0; k < run; ++k) {
      const uint32_t e = from + k;
      int64_t lacked = LetterBagLacked(LetterBagBits{spelt.once[e], spelt.twice[e]}, screen_.lacks);
      int64_t floor = ClexScreenFloor(screen_, lacked, spelt.length[e], firstAdds);
      through |= uint64_t{floor + screen_.usageCost[spelt.usage[e] + 1] <= budget} << k;
    }
    return through;
  }

  static_assert(talv_limits::kWordBufferSize == 64, "the tables by length are four vectors of sixteen");
  CLexEntryScreen screen_;
  bool fits_ = false;
  // By length: the bag floor's term, the same after the first letter, and
  // the length cost.
  alignas(64) int32_t perLength_[3][talv_limits::kWordBufferSize] = {};
  int32_t perLacked_ = 0;
  int32_t perLackedAfterFirst_ = 0;
};

#if defined(TIRVAK_WIDE_VECTORS_TARGET)

// The same with the processor's population count, for a processor that has
// one.
class ClexCountingSpeltScreen : public ClexSpeltScreen {
 public:
  explicit ClexCountingSpeltScreen(const CLexEntryScreen& screen) : ClexSpeltScreen(screen) {}

  [[gnu::noinline, gnu::target("popcnt")]] uint64_t operator()(const ClexSpelt& spelt, uint32_t from, uint32_t run,
                                                               int64_t firstAdds, int64_t budget) const {
    return Screen(spelt, from, run, firstAdds, budget);
  }
};

// Sixteen words at a time, in 32-bit lanes: the floors' tables by length are
// held as vectors, looked up by permutes.
class ClexWideSpeltScreen : public ClexSpeltScreen {
 public:
  explicit ClexWideSpeltScreen(const CLexEntryScreen& screen) : ClexSpeltScreen(screen) {}

  // Called once a run: the walk that calls it is not built for these
  // instructions until it is inlined into a copy that is.
  [[gnu::target(TIRVAK_WIDE_VECTORS_TARGET)]] uint64_t operator()(const ClexSpelt& spelt, uint32_t from, uint32_t run,
                                                                 int64_t firstAdds, int64_t budget) const {
    if (!Narrows(firstAdds)) return WideTerms(spelt, from, run, firstAdds, budget);
    // As in the plain screen, every sum stays within 32 bits.
    const __m512i limit = _mm512_set1_epi32(static_cast<int32_t>(std::clamp<int64_t>(budget, INT32_MIN, INT32_MAX)));
    const __m512i lacksOnce = _mm512_set1_epi32(static_cast<int32_t>(screen_.lacks.once));
    const __m512i lacksTwice = _mm512_set1_epi32(static_cast<int32_t>(screen_.lacks.twice));
    const __m512i wordLength = _mm512_set1_epi32(static_cast<int32_t>(screen_.wordLength));
    const __m512i perLacked = _mm512_set1_epi32(perLacked_);
    const __m512i perLackedAfterFirst = _mm512_set1_epi32(perLackedAfterFirst_);
    const __m512i added = _mm512_set1_epi32(static_cast<int32_t>(firstAdds));
    const __m512i one = _mm512_set1_epi32(1);
    uint64_t through = 0;
    // The masked forms throughout: with the unmasked ones, this compiler
    // warns of an undefined vector inside its own headers.
    for (uint32_t k = 0; k < run; k += 16) {
      const uint32_t e = from + k;
      // Lanes past the run read nothing and let nothing through.
      const auto live = static_cast<__mmask16>(run - k >= 16 ? 0xFFFF : (1u << (run - k)) - 1);
      __m512i once = _mm512_maskz_loadu_epi32(live, spelt.once + e);
      __m512i twice = _mm512_maskz_loadu_epi32(live, spelt.twice + e);
      __m512i lacked = _mm512_add_epi32(_mm512_popcnt_epi32(_mm512_and_si512(once, lacksOnce)),
                                        _mm512_popcnt_epi32(_mm512_and_si512(twice, lacksTwice)));
      __m512i length = _mm512_maskz_cvtepu8_epi32(live, _mm_maskz_loadu_epi8(live, spelt.length + e));
      lacked = _mm512_maskz_max_epi32(live, lacked, _mm512_sub_epi32(length, wordLength));
      __m512i floor = _mm512_add_epi32(_mm512_mullo_epi32(lacked, perLacked), ByLength(0, length));
      __m512i afterFirst = _mm512_add_epi32(_mm512_mullo_epi32(lacked, perLackedAfterFirst), ByLength(1, length));
      floor = _mm512_maskz_max_epi32(live, floor, _mm512_add_epi32(afterFirst, added));
      floor = _mm512_maskz_max_epi32(live, floor, ByLength(2, length));
      __m512i usage = _mm512_maskz_cvtepi16_epi32(live, _mm256_maskz_loadu_epi16(live, spelt.usage + e));
      __m512i usageCost = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, _mm512_add_epi32(usage, one),
                                                      screen_.usageCost, 4);
      __mmask16 passed = _mm512_mask_cmple_epi32_mask(live, _mm512_add_epi32(floor, usageCost), limit);
      through |= uint64_t{passed} << k;
    }
    return through;
  }

 private:
  // Table t's entries for lengths of 0 to 63, two permutes of 32 each.
  [[gnu::target(TIRVAK_WIDE_VECTORS_TARGET)]] __m512i ByLength(int t, __m512i length) const {
    const int32_t* table = perLength_[t];
    __m512i low = _mm512_permutex2var_epi32(_mm512_load_si512(table), length, _mm512_load_si512(table + 16));
    __m512i high = _mm512_permutex2var_epi32(_mm512_load_si512(table + 32), length, _mm512_load_si512(table + 48));
    __mmask16 upper = _mm512_test_epi32_mask(length, _mm512_set1_epi32(32));
    return _mm512_mask_blend_epi32(upper, low, high);
  }
};

#endif
