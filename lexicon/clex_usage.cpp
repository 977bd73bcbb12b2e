// Word frequencies in a compressed lexicon: the frequency section, read at
// open for the one- and two-character words and, for a segment's words, the
// first time a loaded segment's are asked for, and the bucket of one word.
//
// The frequency section has the id 0x46524551 (the bytes "FREQ"). It is an
// addition to the format: a reader that does not know it skips it by its
// length like any other unknown id, so every lexicon with it stays readable
// by such a reader. Contents, every number a 32-bit unsigned value stored
// most significant byte first:
//
//   offset          size       meaning
//   0               4          C: the index entries it covers, the index's count
//   4               4          S: how many of them are one- or two-character words
//   8               S          the buckets of those short words, in index order
//   8 + S           4 (C + 1)  run starts: index entry k's words have the bytes
//                              from start[k] up to start[k + 1] of the runs;
//                              ascending, empty for a short word
//   12 + S + 4 C    the rest   runs: one bucket per word of each segment, in
//                              entry order
//
// A bucket says how common a word is: 0 when the frequency list the lexicon
// was built with does not have it, else 1 to 255: 255 for the list's most
// common word, and each step down a tenth of a natural log rarer (a factor of
// about 1.105). One byte per word, read after the word's segment when a
// suggestion search or CLex_Usage needs it: opening reads only C, S and the S
// short-word buckets, and a check reads no bucket at all.
//
// A section that breaks these rules is ignored as a whole at open, and a run
// that does not fit the section, or holds fewer buckets than its segment has
// words, is ignored at its segment's load: the words are then ranked without
// frequencies, as in a lexicon without the section. Either is logged.
#include <cstring>

#include "engine/log.h"
#include "lexicon/clex.h"
#include "lexicon/clex_internal.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "tirvak/talv.h"

namespace {

constexpr uint32_t kHeaderBytes = 8;

bool ReadAt(PlatformFile file, uint64_t at, void* buffer, uint32_t n) {
  return PlatformReadAt(file, buffer, n, static_cast<int64_t>(at)) == static_cast<int64_t>(n);
}

bool IsShortWordEntry(const CLexSegment* segment) { return segment->key[2] == 0; }

void Ignore(const CLex* lex, const char* why) {
  LogMessage("%s: frequency section ignored: %s", lex->path, why);
}

}  // namespace

void ClexOpenUsage(CLex* lex, PlatformFile file, uint64_t sectionAt, uint32_t length) {
  uint8_t header[kHeaderBytes];
  if (length < kHeaderBytes || !ReadAt(file, sectionAt, header, kHeaderBytes)) {
    Ignore(lex, "cut off");
    return;
  }
  uint32_t covered = ClexBigEndian32(header);
  uint32_t shortWords = ClexBigEndian32(header + 4);
  uint32_t actualShort = 0;
  for (uint32_t k = 0; k < lex->count; ++k) actualShort += IsShortWordEntry(lex->segments[k]) ? 1 : 0;
  if (covered != lex->count || shortWords != actualShort) {
    Ignore(lex, "it does not cover the index");
    return;
  }
  // In 64 bits: C and S come from the file.
  uint64_t startsAt = sectionAt + kHeaderBytes + shortWords;
  uint64_t fixedBytes = kHeaderBytes + uint64_t{shortWords} + 4 * (uint64_t{covered} + 1);
  if (fixedBytes > length || startsAt + 4 * (uint64_t{covered} + 1) > UINT32_MAX) {
    Ignore(lex, "cut off");
    return;
  }
  auto* usage = static_cast<uint8_t*>(PlatformAlloc(lex->count));
  auto* buckets = static_cast<uint8_t*>(PlatformAlloc(shortWords > 0 ? shortWords : 1));
  if (usage == nullptr || buckets == nullptr ||
      (shortWords > 0 && !ReadAt(file, sectionAt + kHeaderBytes, buckets, shortWords))) {
    PlatformFree(usage);
    PlatformFree(buckets);
    Ignore(lex, usage == nullptr || buckets == nullptr ? "out of memory" : "read error");
    return;
  }
  uint32_t next = 0;
  for (uint32_t k = 0; k < lex->count; ++k) {
    usage[k] = IsShortWordEntry(lex->segments[k]) ? buckets[next++] : 0;
  }
  PlatformFree(buckets);
  lex->usageOfIndex = usage;
  lex->usageStartsAt = static_cast<uint32_t>(startsAt);
  lex->usageRunsAt = static_cast<uint32_t>(startsAt + 4 * (uint64_t{covered} + 1));
  lex->usageRunsLength = static_cast<uint32_t>(length - fixedBytes);
}

uint8_t* ClexReadUsageRun(CLex* lex, PlatformFile file, uint32_t index, uint32_t maxWords,
                          std::size_t* bytes) {
  *bytes = 0;
  if (lex->usageOfIndex == nullptr || index >= lex->count) return nullptr;
  uint8_t starts[8];
  if (!ReadAt(file, uint64_t{lex->usageStartsAt} + 4 * uint64_t{index}, starts, 8)) {
    Ignore(lex, "read error");
    return nullptr;
  }
  uint32_t start = ClexBigEndian32(starts);
  uint32_t end = ClexBigEndian32(starts + 4);
  // A run must lie in the runs and cover every whole entry of its segment;
  // buckets beyond them belong to damaged entries that are never read.
  if (start > end || end > lex->usageRunsLength || end - start < maxWords) {
    LogMessage("%s: frequencies of segment %lu ignored", lex->path, static_cast<unsigned long>(index));
    return nullptr;
  }
  uint32_t count = maxWords;
  auto* block = static_cast<uint8_t*>(PlatformAlloc(4 + std::size_t{count}));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &count, 4);
  if (count > 0 && !ReadAt(file, uint64_t{lex->usageRunsAt} + start, block + 4, count)) {
    PlatformFree(block);
    Ignore(lex, "read error");
    return nullptr;
  }
  *bytes = 4 + std::size_t{count};
  return block;
}

int16_t CLex_Usage(CLex* lex, const char* word) {
  std::size_t length = strnlen(word, talv_limits::kWordBufferSize);
  if (length > talv_limits::kMaxWordLength || length == 0) return ERR_NOT_FOUND;
  uint8_t key[clex_limits::kKeySize];
  ClexKeyOf(word, key);
  int32_t index = ClexFindSegment(lex, key);
  if (index < 0) return ERR_NOT_FOUND;
  if (length < clex_limits::kKeySize) {
    return lex->usageOfIndex == nullptr ? kCLexNoUsage : lex->usageOfIndex[index];
  }
  CLexSegment* segment = lex->segments[index];
  int16_t loaded = loadSeg(lex, segment);
  if (loaded < 0) return loaded;
  ClexLoadUsage(lex, segment);
  // The entry's place in the segment is its bucket's place in the run.
  char candidate[talv_limits::kWordBufferSize];
  std::memcpy(candidate, segment->key, clex_limits::kKeySize);
  candidate[clex_limits::kKeySize] = '\0';
  uint32_t candidateLength = clex_limits::kKeySize;
  ClexByteCursor cursor{segment->data, segment->data + segment->validSize};
  for (uint32_t ordinal = 0; cursor.Remaining() > 0; ++ordinal) {
    if (!ClexDecodeEntry(lex, &cursor, candidate, &candidateLength)) break;
    int order = std::strcmp(candidate, word);
    if (order == 0) return ClexUsageOfEntry(segment, ordinal);
    if (order > 0) break;  // ascending: the word cannot come later
  }
  return ERR_NOT_FOUND;
}
