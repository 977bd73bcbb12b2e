// Shared by the compressed lexicon's reader files: byte order, a bounded
// cursor over bytes held in memory, and the decoding of one segment entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lexicon/clex.h"

// Every multi-byte number of the file is stored most significant byte first.
inline uint32_t ClexBigEndian32(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// Reads bytes held in memory; every read first checks what remains, and a
// read that does not fit takes nothing.
struct ClexByteCursor {
  const uint8_t* at;
  const uint8_t* end;

  std::size_t Remaining() const { return static_cast<std::size_t>(end - at); }
  bool Take(std::size_t n, const uint8_t** bytes) {
    if (Remaining() < n) return false;
    *bytes = at;
    at += n;
    return true;
  }
  bool TakeBigEndian32(uint32_t* value) {
    const uint8_t* bytes;
    if (!Take(4, &bytes)) return false;
    *value = ClexBigEndian32(bytes);
    return true;
  }
  bool TakeByte(uint8_t* value) {
    if (at == end) return false;
    *value = *at++;
    return true;
  }
};

// The jump table that follows a loaded segment's bytes: jumpCount
// characters, ascending, then as many 32-bit offsets (native order, not
// aligned). Entry i is the i-th entry of the segment whose prefix count is 0,
// and its character is the word's fourth (0 for the key alone).
inline const uint8_t* ClexJumpCharacters(const CLexSegment* segment) {
  return segment->data + segment->size;
}
inline uint32_t ClexJumpOffset(const CLexSegment* segment, uint32_t i) {
  uint32_t offset;
  std::memcpy(&offset, segment->data + segment->size + segment->jumpCount + 4 * i, 4);
  return offset;
}

// No segment, in the links of the least-recently-used list.
inline constexpr uint32_t kClexNoSegment = UINT32_MAX;

// The key of a word: its first three bytes, NUL bytes in place of missing
// characters.
void ClexKeyOf(const char* word, uint8_t key[clex_limits::kKeySize]);

// Index of the segment whose key equals key, or -1 (binary search).
int32_t ClexFindSegment(const CLex* lex, const uint8_t key[clex_limits::kKeySize]);

// The suffix that code (and, for the extended code, the index byte after it)
// names, or null when the code names no string of its table.
const char* ClexSimpleSuffix(const CLex* lex, uint8_t code);
const char* ClexExtendedSuffix(const CLex* lex, uint8_t index);

// Decodes the entry at cursor into word, which holds the previous word of the
// segment (or only the key, before the first entry) and *length, its length.
// False, with the cursor and word in an unspecified but in-bounds state, when
// the entry breaks the encoding: cut off by the end of the bytes, a prefix
// count beyond the previous word, a code naming no suffix, or a word longer
// than 63 bytes.
bool ClexDecodeEntry(const CLex* lex, ClexByteCursor* cursor,
                     char word[talv_limits::kWordBufferSize], uint32_t* length);
