// Shared by the compressed lexicon's reader files: byte order, a bounded
// cursor over bytes held in memory, and the decoding of one segment entry.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lexicon/clex.h"
#include "platform/file.h"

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

// The jump table that follows a loaded segment's bytes (native order, not
// aligned): a 32-bit count n, the last key of every group of
// clex_limits::kJumpGroup keys (the last group may be shorter), then n
// 32-bit keys, ascending, then n 32-bit offsets. Entry i is the i-th entry
// of the segment whose prefix count is at most 2, that is, one that starts a
// new fourth, fifth or sixth character; its key is the word's fourth
// character in bits 16-23, its fifth in bits 8-15 and its sixth in bits 0-7
// (0 from where the word ends). The first entry of every fourth character
// has prefix count 0, since it cannot keep a fourth character that differs.
inline uint32_t ClexJumpCount(const CLexSegment* segment) {
  if (segment->hasJumpTable == 0) return 0;
  uint32_t count;
  std::memcpy(&count, segment->data + segment->size, 4);
  return count;
}
inline uint32_t ClexJumpGroups(uint32_t count) {
  return (count + clex_limits::kJumpGroup - 1) / clex_limits::kJumpGroup;
}
inline uint32_t ClexJumpGroupLast(const CLexSegment* segment, uint32_t group) {
  uint32_t key;
  std::memcpy(&key, segment->data + segment->size + 4 + 4 * std::size_t{group}, 4);
  return key;
}
inline uint32_t ClexJumpKey(const CLexSegment* segment, uint32_t i) {
  const std::size_t groups = ClexJumpGroups(ClexJumpCount(segment));
  uint32_t key;
  std::memcpy(&key, segment->data + segment->size + 4 + 4 * groups + 4 * std::size_t{i}, 4);
  return key;
}
inline uint32_t ClexJumpOffset(const CLexSegment* segment, uint32_t i) {
  const uint32_t count = ClexJumpCount(segment);
  const std::size_t keysEnd = 4 + 4 * std::size_t{ClexJumpGroups(count)} + 4 * std::size_t{count};
  uint32_t offset;
  std::memcpy(&offset, segment->data + segment->size + keysEnd + 4 * std::size_t{i}, 4);
  return offset;
}
// The bytes a table of count entries takes.
inline std::size_t ClexJumpTableBytesFor(uint32_t count) {
  return 4 + 4 * std::size_t{ClexJumpGroups(count)} + 8 * std::size_t{count};
}
// The bytes a loaded segment's jump table takes after its bytes (0 without).
inline std::size_t ClexJumpTableBytes(const CLexSegment* segment) {
  return segment->hasJumpTable == 0 ? 0 : ClexJumpTableBytesFor(ClexJumpCount(segment));
}

// The frequency buckets of a loaded segment's words, in entry order, after
// its bytes and jump table (native order): a 32-bit count, then one byte per
// word. Null, with *count 0, when the segment has none.
inline const uint8_t* ClexUsageRun(const CLexSegment* segment, uint32_t* count) {
  *count = 0;
  if (segment->hasUsage == 0) return nullptr;
  const uint8_t* at = segment->data + segment->size + ClexJumpTableBytes(segment);
  std::memcpy(count, at, 4);
  return at + 4;
}
// The bucket of the segment's entry number ordinal (from 0), or kCLexNoUsage.
inline int16_t ClexUsageOfEntry(const CLexSegment* segment, uint32_t ordinal) {
  uint32_t count;
  const uint8_t* run = ClexUsageRun(segment, &count);
  return ordinal < count ? run[ordinal] : kCLexNoUsage;
}

// The jump key of the characters after a word's key: its fourth, fifth and
// sixth.
inline uint32_t ClexJumpKeyOf(const uint8_t* rest) {
  if (rest[0] == 0) return 0;
  if (rest[1] == 0) return static_cast<uint32_t>(rest[0]) << 16;
  return (static_cast<uint32_t>(rest[0]) << 16) | (static_cast<uint32_t>(rest[1]) << 8) | rest[2];
}
// The first table entry whose key is not below wanted (the count when none):
// first the group whose last key is the first not below wanted, then the
// keys of that group below it. The groups' last keys are halved without a
// branch on the comparison, as in ClexFindKeyByHalves, and a group's keys are
// counted: the key a word wants is as good as random, and a branch on it
// would be mispredicted on half the comparisons.
inline uint32_t ClexJumpLowerBound(const CLexSegment* segment, uint32_t wanted) {
  const uint32_t count = ClexJumpCount(segment);
  if (count == 0) return 0;
  const uint32_t groups = ClexJumpGroups(count);
  uint32_t group = 0;
  for (uint32_t length = groups; length > 1;) {
    uint32_t half = length / 2;
    group += half & (0u - static_cast<uint32_t>(ClexJumpGroupLast(segment, group + half) < wanted));
    length -= half;
  }
  group += static_cast<uint32_t>(ClexJumpGroupLast(segment, group) < wanted);
  if (group == groups) return count;
  const uint32_t first = group * clex_limits::kJumpGroup;
  const uint32_t end = first + clex_limits::kJumpGroup < count ? first + clex_limits::kJumpGroup : count;
  const uint8_t* keys = segment->data + segment->size + 4 + 4 * std::size_t{groups};
  // The offset the caller reads next lies among the group's: asked for now,
  // it arrives while the keys are counted rather than after them.
  __builtin_prefetch(keys + 4 * std::size_t{count} + 4 * std::size_t{first});
  uint32_t below = first;
  for (uint32_t i = first; i < end; ++i) {
    uint32_t key;
    std::memcpy(&key, keys + 4 * std::size_t{i}, 4);
    below += static_cast<uint32_t>(key < wanted);
  }
  return below;
}

// Entries of CLex::pairStart: one per pair of first bytes, and one more.
inline constexpr uint32_t kPairCount = 65537;

// No segment, in the links of the least-recently-used list.
inline constexpr uint32_t kClexNoSegment = UINT32_MAX;

// The key of a word: its first three bytes, NUL bytes in place of missing
// characters.
void ClexKeyOf(const char* word, uint8_t key[clex_limits::kKeySize]);

// The lookup of a stored word, compounds aside (CLex_Find without them).
int16_t ClexFindStored(CLex* lex, const char* word, bool caseSensitive);

// Index of the segment whose key equals key, or -1 (among the keys that
// share its first two bytes, ClexFindKey).
int32_t ClexFindSegment(const CLex* lex, const uint8_t key[clex_limits::kKeySize]);

// Every suffix string can be read this many bytes from its start: its
// table is followed by as many NULs.
inline constexpr uint32_t kClexSuffixReadAhead = 8;
static_assert(std::endian::native == std::endian::little, "suffixes are read eight bytes at a time, low byte first");

// The suffix that code (and, for the extended code, the index byte after it)
// names, or null when the code names no string of its table.
inline const char* ClexSimpleSuffix(const CLex* lex, uint8_t code) {
  uint32_t index = static_cast<uint32_t>(code) - clex_limits::kFirstSimpleCode;
  return index < lex->simpleSuffixCount ? lex->simpleSuffixes[index] : nullptr;
}
inline const char* ClexExtendedSuffix(const CLex* lex, uint8_t index) {
  return index < lex->extendedSuffixCount ? lex->extendedSuffixes[index] : nullptr;
}

// Decodes the entry at cursor into word, which holds the previous word of the
// segment (or only the key, before the first entry) and *length, its length.
// False, with the cursor and word in an unspecified but in-bounds state, when
// the entry breaks the encoding: cut off by the end of the bytes, a prefix
// count beyond the previous word, a code naming no suffix, or a word longer
// than 63 bytes. Inline: every walk over a segment decodes each entry, and
// the cursor kept in locals is not reloaded after each byte written.
inline bool ClexDecodeEntry(const CLex* lex, ClexByteCursor* cursor,
                            char word[talv_limits::kWordBufferSize], uint32_t* length) {
  const uint8_t* at = cursor->at;
  const uint8_t* const end = cursor->end;
  if (at == end) return false;
  uint32_t prefix = *at++;
  if (prefix > *length - clex_limits::kKeySize) return false;
  uint32_t filled = clex_limits::kKeySize + prefix;
  for (;;) {
    if (at == end) {
      cursor->at = at;
      return false;
    }
    uint8_t code = *at++;
    if (code >= clex_limits::kFirstCharacter) {
      if (filled >= clex_limits::kMaxWordLength) break;
      word[filled++] = static_cast<char>(code);
      continue;
    }
    static constexpr char kNoSuffix[kClexSuffixReadAhead] = {};
    const char* suffix = kNoSuffix;
    if (code == clex_limits::kExtendedCode) {
      if (at == end) break;
      suffix = ClexExtendedSuffix(lex, *at++);
    } else if (code != clex_limits::kEndCode) {
      suffix = ClexSimpleSuffix(lex, code);
    }
    if (suffix == nullptr) break;
    // Most suffixes are short: eight bytes at once, without a branch on each,
    // when the buffer has room for all eight.
    if (filled + kClexSuffixReadAhead <= talv_limits::kWordBufferSize) {
      uint64_t eight;
      std::memcpy(&eight, suffix, sizeof eight);
      uint64_t nul = (eight - 0x0101010101010101u) & ~eight & 0x8080808080808080u;
      if (nul != 0) {
        // The lowest flagged byte is the first NUL (bytes are read low first).
        uint32_t suffixLength = static_cast<uint32_t>(std::countr_zero(nul)) / 8;
        if (filled + suffixLength > clex_limits::kMaxWordLength) break;
        std::memcpy(word + filled, &eight, sizeof eight);
        filled += suffixLength;
        word[filled] = '\0';
        *length = filled;
        cursor->at = at;
        return true;
      }
    }
    for (; *suffix != '\0'; ++suffix) {
      if (filled >= clex_limits::kMaxWordLength) {
        cursor->at = at;
        return false;
      }
      word[filled++] = *suffix;
    }
    word[filled] = '\0';
    *length = filled;
    cursor->at = at;
    return true;
  }
  cursor->at = at;
  return false;
}

// Bytes that follow a segment's spelt texts, so that a walk may read eight
// bytes at a time from any of them.
inline constexpr uint32_t kClexSpeltPadding = 64;
// The most bytes a lexicon spells out: an English lexicon's segments, all of
// them (4.3 MB for the American one, 6.7 MB for the British); a larger
// one's walks decode the rest themselves.
inline constexpr std::size_t kClexSpeltMost = std::size_t{7} << 20;

// A segment's whole entries spelt out (ClexSpeltEntries), field by field in
// arrays, so that a screen can weigh a run of them without a branch per
// word: word k has the bits once[k] and twice[k] (LetterBagBits), the
// frequency bucket usage[k] (ClexUsageOfEntry), length[k] bytes, and its
// text, NUL-terminated, at texts + textAt[k]. kClexSpeltPadding bytes follow
// the last text.
struct ClexSpelt {
  uint32_t count = 0;
  const uint32_t* once = nullptr;
  const uint32_t* twice = nullptr;
  const int16_t* usage = nullptr;
  const uint16_t* textAt = nullptr;
  const uint8_t* length = nullptr;
  const char* texts = nullptr;
};

// The bytes of a block of count spelt words whose texts take textBytes:
// the count and textBytes, four bytes each, then the arrays in the order of
// ClexSpelt (each aligned by the ones before it), then the texts.
inline constexpr std::size_t ClexSpeltBlockBytes(uint32_t count, uint32_t textBytes) {
  return 8 + std::size_t{count} * (4 + 4 + 2 + 2 + 1) + textBytes + kClexSpeltPadding;
}

// The arrays of a block made by ClexSpeltEntries.
inline ClexSpelt ClexSpeltOf(const uint8_t* block) {
  ClexSpelt spelt;
  std::memcpy(&spelt.count, block, 4);
  const uint8_t* at = block + 8;
  spelt.once = reinterpret_cast<const uint32_t*>(at);
  at += 4 * std::size_t{spelt.count};
  spelt.twice = reinterpret_cast<const uint32_t*>(at);
  at += 4 * std::size_t{spelt.count};
  spelt.usage = reinterpret_cast<const int16_t*>(at);
  at += 2 * std::size_t{spelt.count};
  spelt.textAt = reinterpret_cast<const uint16_t*>(at);
  at += 2 * std::size_t{spelt.count};
  spelt.length = at;
  at += spelt.count;
  spelt.texts = reinterpret_cast<const char*>(at);
  return spelt;
}

// Without a budget (lex->budget 0): the whole entries of the loaded segment
// of index entry index, spelt out for a walk that decodes them again and
// again, made at the first ask and kept until the lexicon is closed. False
// with a budget, past kClexSpeltMost bytes for the lexicon, for a segment
// whose texts take 64 KB or more, or without the memory: the walk then
// decodes the segment itself.
bool ClexSpeltEntries(CLex* lex, uint32_t index, CLexSegment* segment, ClexSpelt* spelt);

// The same when they are made already, else false: read without a look at
// the segment, which a walk over hundreds of them would fetch from memory
// each time.
inline bool ClexSpeltAlready(const CLex* lex, uint32_t index, ClexSpelt* spelt) {
  if (lex->spelt == nullptr || lex->spelt[index] == nullptr) return false;
  *spelt = ClexSpeltOf(lex->spelt[index]);
  return true;
}

// The frequency section (clex_usage.cpp). At open, with the file still open
// and every other section read: takes the section at sectionAt (its contents,
// length bytes) when it is sound, else leaves the lexicon without
// frequencies and logs why. Never fails the open: the words are readable
// without their frequencies.
void ClexOpenUsage(CLex* lex, PlatformFile file, uint64_t sectionAt, uint32_t length);
// Reads the buckets of a loaded segment's words the first time they are asked
// for after its load (ClexUsageRun then finds them); the segment keeps none
// when the lexicon has none or they cannot be read.
void ClexLoadUsage(CLex* lex, CLexSegment* segment);
// With the file open: the buckets of segment number index,
// at most maxWords of them (the segment's whole entries), in a new block
// (count then bytes, as ClexUsageRun reads them) of *bytes bytes; null when
// the lexicon has none or the section's run for it is unsound.
uint8_t* ClexReadUsageRun(CLex* lex, PlatformFile file, uint32_t index, uint32_t maxWords,
                          std::size_t* bytes);
