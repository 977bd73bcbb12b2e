// Segments: bringing one into memory under the budget, and decoding its
// entries (the entry encoding is described in clex_file.cpp).
//
// A segment's entries are checked once, when it is loaded: the bytes up to
// the first entry that breaks the encoding (cut off, a prefix count beyond
// the previous word, a code that names no suffix, a word over 63 bytes, or a
// word not above the one before it) are kept as its valid size, and the rest
// is never looked at. The damage is logged then, once per load, and every
// lookup afterwards sees only whole, ascending entries.
#include <algorithm>
#include <cstring>

#include "engine/letter_bag.h"
#include "engine/log.h"
#include "engine/str_helpers.h"
#include "lexicon/clex.h"
#include "lexicon/clex_internal.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "tirvak/talv.h"

namespace {

using clex_limits::kKeySize;
using clex_limits::kMaxWordLength;

bool IsRealSegment(const CLexSegment* segment) { return segment->key[2] != 0; }

// The least-recently-used list of a lexicon with a budget (see CLex).
uint32_t& Older(CLex* lex, uint32_t index) { return lex->lruLinks[2 * index]; }
uint32_t& Newer(CLex* lex, uint32_t index) { return lex->lruLinks[2 * index + 1]; }

void Unlink(CLex* lex, uint32_t index) {
  uint32_t older = Older(lex, index);
  uint32_t newer = Newer(lex, index);
  (older == kClexNoSegment ? lex->lruOldest : Newer(lex, older)) = newer;
  (newer == kClexNoSegment ? lex->lruNewest : Older(lex, newer)) = older;
}

void AppendNewest(CLex* lex, uint32_t index) {
  Older(lex, index) = lex->lruNewest;
  Newer(lex, index) = kClexNoSegment;
  (lex->lruNewest == kClexNoSegment ? lex->lruOldest : Newer(lex, lex->lruNewest)) = index;
  lex->lruNewest = index;
}

// Marks a use: the stamp, and with a budget the segment's place in the list.
void Touch(CLex* lex, CLexSegment* segment, bool wasLoaded) {
  segment->lastUse = lex->useCounter;
  if (lex->lruLinks == nullptr) return;
  int32_t index = ClexFindSegment(lex, segment->key);
  if (index < 0) return;
  if (wasLoaded) Unlink(lex, static_cast<uint32_t>(index));
  AppendNewest(lex, static_cast<uint32_t>(index));
}

void Evict(CLex* lex, uint32_t index) {
  CLexSegment* segment = lex->segments[index];
  Unlink(lex, index);
  PlatformFree(segment->data);
  segment->data = nullptr;
  segment->validSize = 0;
  segment->hasJumpTable = 0;
  segment->hasUsage = 0;
  segment->usageTried = 0;
  lex->freeBudget += segment->size;
}

// Entries that start a new fourth, fifth or sixth character: where a lookup
// may start.
struct Restarts {
  uint32_t count = 0;  // may exceed kMaxJumps, and then no table is made
  uint32_t keys[clex_limits::kMaxJumps];
  uint32_t offsets[clex_limits::kMaxJumps];
};

// The bytes of data that hold whole entries, each above the one before, and
// the entries among them that start afresh.
uint32_t CheckEntries(const CLex* lex, const CLexSegment* segment, const uint8_t* data,
                      Restarts* restarts, uint32_t* entries) {
  char word[talv_limits::kWordBufferSize] = {};
  char previous[talv_limits::kWordBufferSize];
  std::memcpy(word, segment->key, kKeySize);
  word[kKeySize] = '\0';
  uint32_t length = kKeySize;
  // A key with a NUL in it (a damaged index) ends every word there: the
  // words are then compared whole.
  const bool keyIsText = std::memchr(word, '\0', kKeySize) == nullptr;
  ClexByteCursor cursor{data, data + segment->size};
  uint32_t valid = 0;
  while (cursor.Remaining() > 0) {
    // The whole buffer, in a few moves of fixed size: a call to copy the
    // word's own length costs more for words this short.
    std::memcpy(previous, word, sizeof previous);
    uint8_t prefix = *cursor.at;
    if (!ClexDecodeEntry(lex, &cursor, word, &length)) break;
    // The first word may be the key itself; every later one must be above
    // the one before, or the early stop of a lookup would miss words. The
    // two share the key and the prefix the entry kept, so they are compared
    // from there on; in a sound file the first byte after the prefix already
    // differs.
    const uint32_t shared = keyIsText ? kKeySize + prefix : 0;
    if (valid > 0) {
      auto mine = static_cast<unsigned char>(word[shared]);
      auto before = static_cast<unsigned char>(previous[shared]);
      if (mine < before || (mine == before && StrCompare(word + shared, previous + shared) <= 0)) break;
    }
    if (prefix <= 2) {
      if (restarts->count < clex_limits::kMaxJumps) {
        restarts->keys[restarts->count] =
            ClexJumpKeyOf(reinterpret_cast<const uint8_t*>(word) + kKeySize);
        restarts->offsets[restarts->count] = valid;
      }
      ++restarts->count;
    }
    valid = static_cast<uint32_t>(cursor.at - data);
    ++*entries;
  }
  return valid;
}

// Moves the segment's bytes into a block with room after them for a large
// segment's jump table, then for the words' frequency buckets (usage, of
// usageBytes bytes, when not null). Without the memory the segment simply
// has neither.
void AddJumpTableAndUsage(CLexSegment* segment, const Restarts& restarts, const uint8_t* usage,
                          std::size_t usageBytes) {
  bool jumps = segment->hasJumpTable != 0 ||
               (segment->size >= clex_limits::kJumpTableMinSegment && restarts.count >= 2 &&
                restarts.count <= clex_limits::kMaxJumps);
  if (!jumps && usage == nullptr) return;
  // A table made at the load is kept as it is.
  uint32_t count = !jumps ? 0 : segment->hasJumpTable != 0 ? ClexJumpCount(segment) : restarts.count;
  // In size_t, so that a segment near 4 GiB cannot wrap the block's size.
  std::size_t jumpBytes = jumps ? ClexJumpTableBytesFor(count) : 0;
  std::size_t bytes = std::size_t{segment->size} + jumpBytes + usageBytes;
  auto* block = static_cast<uint8_t*>(PlatformAlloc(bytes));
  if (block == nullptr) return;
  std::memcpy(block, segment->data, segment->size);
  if (segment->hasJumpTable != 0) {
    std::memcpy(block + segment->size, segment->data + segment->size, jumpBytes);
  } else if (jumps) {
    uint8_t* table = block + segment->size;
    std::memcpy(table, &count, 4);
    const uint32_t groups = ClexJumpGroups(count);
    for (uint32_t g = 0; g < groups; ++g) {
      const uint32_t last = std::min((g + 1) * clex_limits::kJumpGroup, count) - 1;
      std::memcpy(table + 4 + std::size_t{4} * g, &restarts.keys[last], 4);
    }
    uint8_t* keys = table + 4 + std::size_t{4} * groups;
    std::memcpy(keys, restarts.keys, std::size_t{4} * count);
    std::memcpy(keys + std::size_t{4} * count, restarts.offsets, std::size_t{4} * count);
  }
  if (usage != nullptr) std::memcpy(block + segment->size + jumpBytes, usage, usageBytes);
  PlatformFree(segment->data);
  segment->data = block;
  segment->hasJumpTable = jumps ? 1 : 0;
  segment->hasUsage = usage != nullptr ? 1 : 0;
}

// The bytes of the data section that the index describes.
uint64_t DataExtent(const CLex* lex) {
  uint64_t extent = 0;
  for (uint32_t i = 0; i < lex->count; ++i) {
    const CLexSegment* segment = lex->segments[i];
    if (segment == nullptr || segment->offset < 0) continue;
    uint64_t end = static_cast<uint64_t>(segment->offset) + segment->size;
    if (end > extent) extent = end;
  }
  return extent;
}

// Reads the segment's bytes as PlatformReadAt would (the count read, or its
// failure), from the whole data section when the lexicon holds it (see
// kSegmentsReadAlone). A failed read of the whole section is this load's
// failure; the next load tries again.
int64_t ReadSegmentBytes(CLex* lex, const CLexSegment* segment, uint8_t* bytes) {
  if (lex->budget == 0 && lex->wholeDataState == 0 && lex->singleReads >= clex_limits::kSegmentsReadAlone) {
    uint64_t extent = DataExtent(lex);
    auto* whole = extent > 0 && extent <= clex_limits::kWholeDataMost
                      ? static_cast<uint8_t*>(PlatformAlloc(extent))
                      : nullptr;
    if (whole == nullptr) {
      lex->wholeDataState = 2;
    } else {
      int64_t got = PlatformReadAt(lex->file, whole, extent, lex->dataStart);
      if (got < 0) {
        PlatformFree(whole);
        return got;
      }
      lex->wholeData = whole;
      lex->wholeDataSize = static_cast<uint32_t>(got);
      lex->wholeDataState = 1;
    }
  }
  if (lex->wholeData != nullptr && segment->offset >= 0 &&
      static_cast<uint64_t>(segment->offset) + segment->size <= lex->wholeDataSize) {
    std::memcpy(bytes, lex->wholeData + segment->offset, segment->size);
    return segment->size;
  }
  // One segment alone: before the whole section is read, or beyond the end
  // of a file cut short, which this read then reports.
  ++lex->singleReads;
  return PlatformReadAt(lex->file, bytes, segment->size, static_cast<int64_t>(lex->dataStart) + segment->offset);
}

}  // namespace

void ClexLoadUsage(CLex* lex, CLexSegment* segment) {
  if (segment->data == nullptr || segment->usageTried != 0) return;
  segment->usageTried = 1;
  if (lex->usageOfIndex == nullptr || lex->fileHeld == 0) return;
  int32_t index = ClexFindSegment(lex, segment->key);
  if (index < 0) return;
  // One bucket per whole entry.
  uint32_t entries = 0;
  char word[talv_limits::kWordBufferSize];
  std::memcpy(word, segment->key, kKeySize);
  uint32_t length = kKeySize;
  ClexByteCursor cursor{segment->data, segment->data + segment->validSize};
  while (cursor.Remaining() > 0 && ClexDecodeEntry(lex, &cursor, word, &length)) ++entries;
  std::size_t usageBytes = 0;
  uint8_t* usage = ClexReadUsageRun(lex, lex->file, static_cast<uint32_t>(index), entries, &usageBytes);
  if (usage == nullptr) return;
  static const Restarts kKeptTable{};  // the table made at the load stays
  AddJumpTableAndUsage(segment, kKeptTable, usage, usageBytes);
  PlatformFree(usage);
}

bool ClexSpeltEntries(CLex* lex, uint32_t index, CLexSegment* segment, ClexSpelt* spelt) {
  if (lex->budget != 0 || index >= lex->count || segment->data == nullptr) return false;
  if (ClexSpeltAlready(lex, index, spelt)) return true;
  if (lex->speltBytes >= kClexSpeltMost) return false;
  ClexLoadUsage(lex, segment);
  if (lex->spelt == nullptr) {
    lex->spelt = static_cast<uint8_t**>(PlatformAlloc(sizeof(uint8_t*) * std::size_t{lex->count}));
    if (lex->spelt == nullptr) return false;
    std::memset(lex->spelt, 0, sizeof(uint8_t*) * std::size_t{lex->count});
  }
  // Measured first, so that the block is made at its size.
  char word[talv_limits::kWordBufferSize];
  std::memcpy(word, segment->key, kKeySize);
  uint32_t length = kKeySize;
  uint32_t count = 0;
  std::size_t textBytes = 0;
  ClexByteCursor cursor{segment->data, segment->data + segment->validSize};
  while (cursor.Remaining() > 0 && ClexDecodeEntry(lex, &cursor, word, &length)) {
    ++count;
    textBytes += length + 1;
  }
  // A text's place is kept in 16 bits.
  if (textBytes > UINT16_MAX) return false;
  const std::size_t total = ClexSpeltBlockBytes(count, static_cast<uint32_t>(textBytes));
  if (total > kClexSpeltMost - lex->speltBytes) {
    // Full: no later segment is measured in vain.
    lex->speltBytes = kClexSpeltMost;
    return false;
  }
  auto* block = static_cast<uint8_t*>(PlatformAlloc(total));
  if (block == nullptr) return false;
  lex->speltBytes += total;
  std::memset(block, 0, total);
  std::memcpy(block, &count, 4);
  auto texts = static_cast<uint32_t>(textBytes);
  std::memcpy(block + 4, &texts, 4);
  // Written through the same view the walk reads.
  ClexSpelt made = ClexSpeltOf(block);
  auto* once = const_cast<uint32_t*>(made.once);
  auto* twice = const_cast<uint32_t*>(made.twice);
  auto* usage = const_cast<int16_t*>(made.usage);
  auto* textAt = const_cast<uint16_t*>(made.textAt);
  auto* lengths = const_cast<uint8_t*>(made.length);
  auto* text = const_cast<char*>(made.texts);
  std::memcpy(word, segment->key, kKeySize);
  length = kKeySize;
  cursor = ClexByteCursor{segment->data, segment->data + segment->validSize};
  uint32_t at = 0;
  for (uint32_t k = 0; k < count && ClexDecodeEntry(lex, &cursor, word, &length); ++k) {
    LetterBagBits bits = LetterBagBitsOf(word, length);
    once[k] = bits.once;
    twice[k] = bits.twice;
    usage[k] = ClexUsageOfEntry(segment, k);
    textAt[k] = static_cast<uint16_t>(at);
    lengths[k] = static_cast<uint8_t>(length);
    std::memcpy(text + at, word, length);  // the NUL is the block's zero
    at += length + 1;
  }
  lex->spelt[index] = block;
  *spelt = made;
  return true;
}

int16_t loadSeg(CLex* lex, CLexSegment* segment) {
  ++lex->useCounter;
  if (segment->data != nullptr) {
    Touch(lex, segment, true);
    return 0;
  }
  // The index entry of a one- or two-character word describes no bytes.
  if (segment->size == 0 || !IsRealSegment(segment)) return ERR_NOT_FOUND;
  if (lex->budget != 0) {
    // The least recently used first: the loaded segment with the smallest
    // stamp, which heads the list.
    while (lex->freeBudget < segment->size && lex->lruOldest != kClexNoSegment) {
      Evict(lex, lex->lruOldest);
    }
    // Open refuses segments above the budget, so this holds; were it broken,
    // loading would push the free budget below zero.
    if (lex->freeBudget < segment->size) {
      LogMessage("loadSeg: out of memory");
      return ERR_OUT_OF_MEMORY;
    }
  }

  auto* bytes = static_cast<uint8_t*>(PlatformAlloc(segment->size));
  if (bytes == nullptr) {
    LogMessage("loadSeg: out of memory");
    return ERR_OUT_OF_MEMORY;
  }
  // The file stays open from CLex_Open on; a record without it (never
  // opened) has nothing to read from.
  if (lex->fileHeld == 0) {
    LogMessage("loadSeg: error opening %s", lex->path);
    PlatformFree(bytes);
    return ERR_FILE_CREATE;
  }
  int64_t got = ReadSegmentBytes(lex, segment, bytes);
  if (got == kPlatformBadPosition) {
    LogMessage("loadSeg: seek error");
    PlatformFree(bytes);
    return ERR_BAD_FORMAT;
  }
  if (got != static_cast<int64_t>(segment->size)) {
    LogMessage("loadSeg: read error");
    PlatformFree(bytes);
    return ERR_BAD_FORMAT;
  }

  segment->data = bytes;
  Restarts restarts;
  uint32_t entries = 0;
  segment->validSize = CheckEntries(lex, segment, bytes, &restarts, &entries);
  // The words' frequencies only matter to suggestions: ClexLoadUsage reads
  // them when one first asks.
  AddJumpTableAndUsage(segment, restarts, nullptr, 0);
  if (segment->validSize < segment->size) {
    LogMessage("loadSeg: damaged segment at %lu in %s",
               static_cast<unsigned long>(segment->offset) + segment->validSize, lex->path);
  }
  Touch(lex, segment, false);
  if (lex->budget != 0) lex->freeBudget -= segment->size;
  return 0;
}
