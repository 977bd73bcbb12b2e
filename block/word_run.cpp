#include "block/word_run.h"

#include <bit>

#include "block/block.h"
#include "engine/char_class.h"
#include "engine/limits.h"

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
#include <immintrin.h>
#endif

alignas(64) const std::array<uint8_t, 256> kContinuesWordTable = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    table[c] = IsWordChar(byte) || IsApostrophe(byte) ? 1 : 0;
  }
  return table;
}();

static_assert(talv_limits::kWordBufferSize <= 64, "a word's room, below a word buffer's size, fits one vector");

uint32_t CopyWordRunByBytes(const unsigned char* from, uint32_t room, char* to) {
  const unsigned char* const start = from;
  const unsigned char* const stop = from + room;
  while (from != stop && ContinuesWord(*from)) *to++ = static_cast<char>(*from++);
  return static_cast<uint32_t>(from - start);
}

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
// The byte loop ends at a length that changes from word to word, a
// mispredicted branch for most words of a text; this has no branch.
uint32_t CopyWordRunWide(const unsigned char* from, uint32_t room, char* to) {
  const __mmask64 inRoom = (__mmask64{1} << room) - 1;
  const __m512i bytes = _mm512_maskz_loadu_epi8(inRoom, from);
  // Two look-ups of 128 entries each, by a byte's low seven bits; its top
  // bit chooses between them.
  const uint8_t* table = kContinuesWordTable.data();
  const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(table), bytes, _mm512_load_si512(table + 64));
  const __m512i high =
      _mm512_permutex2var_epi8(_mm512_load_si512(table + 128), bytes, _mm512_load_si512(table + 192));
  const __m512i continues = _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), low, high);
  const __mmask64 inRun = _mm512_test_epi8_mask(continues, continues) & inRoom;
  // Bit room of ~inRun is set, so the run never passes the room.
  const auto run = static_cast<uint32_t>(std::countr_zero(~inRun));
  _mm512_mask_storeu_epi8(to, (__mmask64{1} << run) - 1, bytes);
  return run;
}
#endif

uint32_t CopyWordRun(const unsigned char* from, uint32_t room, char* to) {
#if defined(TIRVAK_WIDE_VECTORS_TARGET)
  if (platformWideVectors) return CopyWordRunWide(from, room, to);
#endif
  return CopyWordRunByBytes(from, room, to);
}
