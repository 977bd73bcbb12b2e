// Fixed sizes of compressed lexicons, each with the reason it has its value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/limits.h"

namespace clex_limits {

// The first four bytes of every compressed lexicon file.
inline constexpr uint32_t kMagic = 0x57000501;

// The index keeps its count in 32 bits but a lexicon of more segments than
// 16-bit segment numbers reach is refused: no real language needs more, and
// it caps the memory an index can claim.
inline constexpr uint32_t kMaxSegments = 65535;

// Segment words share their first three bytes, the key of their segment.
inline constexpr std::size_t kKeySize = 3;

// A decoded word fills one working word buffer: at most 63 bytes and a NUL.
inline constexpr std::size_t kMaxWordLength = talv_limits::kMaxWordLength;
// A prefix count reaches past the key only into the previous word.
inline constexpr std::size_t kMaxPrefixCount = kMaxWordLength - kKeySize;

// Suffix codes: 0x00 ends a word, 0x01 is followed by an index into the
// extended table, 0x02 to 0x1F name simple suffixes 0 to 29; bytes from 0x20
// on are characters.
inline constexpr uint8_t kEndCode = 0x00;
inline constexpr uint8_t kExtendedCode = 0x01;
inline constexpr uint8_t kFirstSimpleCode = 0x02;
inline constexpr uint8_t kFirstCharacter = 0x20;
inline constexpr uint32_t kMaxSimpleSuffixes = kFirstCharacter - kFirstSimpleCode;  // 30
inline constexpr uint32_t kMaxExtendedSuffixes = 256;  // one index byte
// A suffix table's length is kept in 16 bits.
inline constexpr uint32_t kMaxSuffixTableBytes = 0xFFFF;

// Descriptors are carved from pool blocks that hold 1000 of them: an English
// lexicon of about 6000 segments takes a handful of blocks, and a lexicon of
// a few segments wastes at most one block.
inline constexpr uint32_t kDescriptorsPerPoolBlock = 1000;

// A loaded segment of at least this many bytes gets a jump table: the offset
// of every entry that starts a new fourth, fifth or sixth character, by those
// three characters, so that a lookup starts among the words that share them.
// Below this size a scan from the start is as quick. The table takes 8 bytes
// per entry, 4 per group of kJumpGroup and 4 for its count, about 2.4 KB for
// the largest English segment, beside the bytes the budget counts; a segment
// with more restarts than kMaxJumps is scanned from its start.
inline constexpr uint32_t kJumpTableMinSegment = 128;
inline constexpr uint32_t kMaxJumps = 2048;
// The table's keys are searched in groups of this many: the last key of
// every group is kept again before the keys, so that a lookup reads that
// short list and one group rather than the cache lines a binary search over
// all the keys touches (80 keys on average for an English word).
inline constexpr uint32_t kJumpGroup = 16;

// Without a budget a loaded segment stays loaded, and a long text loads
// thousands of them, each with a read of its own. Once a text has needed
// kSegmentsReadAlone segments, a data section no larger than kWholeDataMost
// bytes is read whole, in one read, and every later segment is copied from
// there; a larger one is read a segment at a time. A check of a few words
// reads no more than it needs.
inline constexpr uint32_t kSegmentsReadAlone = 16;
inline constexpr uint64_t kWholeDataMost = uint64_t{2} << 20;

// The path kept in the record, the lexicon's name.
inline constexpr std::size_t kPathBufferSize = talv_limits::kPathBufferSize;

static_assert(kMaxPrefixCount == 60);
static_assert(kMaxSimpleSuffixes == 30);

}  // namespace clex_limits
