#include "lexicon/clex_key_search.h"

#include <bit>

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
#include <immintrin.h>
#endif

int32_t ClexFindKeyByHalves(const uint32_t* keys, uint32_t length, uint32_t wanted) {
  if (length == 0) return -1;
  // Keys are strictly ascending, so halving the range without a branch on
  // the comparison keeps the wanted key inside it: when the last key of the
  // lower half is below it, the key lies in the upper half; otherwise in the
  // lower half, which the shortened range still covers.
  const uint32_t* first = keys;
  while (length > 1) {
    uint32_t half = length / 2;
    // A mask rather than a choice: compilers turn the choice back into a
    // branch, mispredicted on half the halvings.
    first += half & (0u - static_cast<uint32_t>(first[half - 1] < wanted));
    length -= half;
  }
  return *first == wanted ? static_cast<int32_t>(first - keys) : -1;
}

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
// The halvings are a chain of loads, each waiting for the one before; these
// loads do not wait for one another. A key that is not there is compared
// with every key, a few dozen at most.
int32_t ClexFindKeyWide(const uint32_t* keys, uint32_t length, uint32_t wanted) {
  const __m512i w = _mm512_set1_epi32(static_cast<int32_t>(wanted));
  for (uint32_t at = 0; at < length; at += 16) {
    const uint32_t n = length - at < 16 ? length - at : 16;
    const auto in = static_cast<__mmask16>((1u << n) - 1);
    const __m512i sixteen = _mm512_maskz_loadu_epi32(in, keys + at);
    const __mmask16 equal = _mm512_mask_cmpeq_epi32_mask(in, sixteen, w);
    if (equal != 0) return static_cast<int32_t>(at + static_cast<uint32_t>(std::countr_zero(equal)));
  }
  return -1;
}
#endif

int32_t ClexFindKey(const uint32_t* keys, uint32_t length, uint32_t wanted) {
#if defined(TIRVAK_WIDE_VECTORS_TARGET)
  if (platformWideVectors) return ClexFindKeyWide(keys, length, wanted);
#endif
  return ClexFindKeyByHalves(keys, length, wanted);
}
