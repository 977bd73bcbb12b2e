// Segments: bringing one into memory under the budget, and decoding its
// entries (the entry encoding is described in clex_file.cpp).
//
// A segment's entries are checked once, when it is loaded: the bytes up to
// the first entry that breaks the encoding (cut off, a prefix count beyond
// the previous word, a code that names no suffix, a word over 63 bytes, or a
// word not above the one before it) are kept as its valid size, and the rest
// is never looked at. The damage is logged then, once per load, and every
// lookup afterwards sees only whole, ascending entries.
#include <cstring>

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

// The loaded segment used longest ago; on equal stamps the first in index
// order.
CLexSegment* LeastRecentlyUsed(const CLex* lex) {
  CLexSegment* oldest = nullptr;
  for (uint32_t i = 0; i < lex->count; ++i) {
    CLexSegment* segment = lex->segments[i];
    if (segment->data == nullptr) continue;
    if (oldest == nullptr || segment->lastUse < oldest->lastUse) oldest = segment;
  }
  return oldest;
}

void Evict(CLex* lex, CLexSegment* segment) {
  PlatformFree(segment->data);
  segment->data = nullptr;
  segment->validSize = 0;
  lex->freeBudget += segment->size;
}

// The bytes of data that hold whole entries, each above the one before.
uint32_t CheckEntries(const CLex* lex, const CLexSegment* segment, const uint8_t* data) {
  char word[talv_limits::kWordBufferSize];
  char previous[talv_limits::kWordBufferSize];
  std::memcpy(word, segment->key, kKeySize);
  word[kKeySize] = '\0';
  uint32_t length = kKeySize;
  ClexByteCursor cursor{data, data + segment->size};
  uint32_t valid = 0;
  while (cursor.Remaining() > 0) {
    std::memcpy(previous, word, length + 1);
    if (!ClexDecodeEntry(lex, &cursor, word, &length)) break;
    // The first word may be the key itself; every later one must be above
    // the one before, or the early stop of a lookup would miss words.
    if (valid > 0 && StrCompare(word, previous) <= 0) break;
    valid = static_cast<uint32_t>(cursor.at - data);
  }
  return valid;
}

}  // namespace

const char* ClexSimpleSuffix(const CLex* lex, uint8_t code) {
  uint32_t index = static_cast<uint32_t>(code) - clex_limits::kFirstSimpleCode;
  return index < lex->simpleSuffixCount ? lex->simpleSuffixes[index] : nullptr;
}

const char* ClexExtendedSuffix(const CLex* lex, uint8_t index) {
  return index < lex->extendedSuffixCount ? lex->extendedSuffixes[index] : nullptr;
}

bool ClexDecodeEntry(const CLex* lex, ClexByteCursor* cursor,
                     char word[talv_limits::kWordBufferSize], uint32_t* length) {
  uint8_t prefix;
  if (!cursor->TakeByte(&prefix)) return false;
  if (prefix > *length - kKeySize) return false;
  uint32_t at = kKeySize + prefix;
  for (;;) {
    uint8_t code;
    if (!cursor->TakeByte(&code)) return false;
    if (code >= clex_limits::kFirstCharacter) {
      if (at >= kMaxWordLength) return false;
      word[at++] = static_cast<char>(code);
      continue;
    }
    const char* suffix = "";
    if (code == clex_limits::kExtendedCode) {
      uint8_t index;
      if (!cursor->TakeByte(&index)) return false;
      suffix = ClexExtendedSuffix(lex, index);
    } else if (code != clex_limits::kEndCode) {
      suffix = ClexSimpleSuffix(lex, code);
    }
    if (suffix == nullptr) return false;
    for (; *suffix != '\0'; ++suffix) {
      if (at >= kMaxWordLength) return false;
      word[at++] = *suffix;
    }
    word[at] = '\0';
    *length = at;
    return true;
  }
}

int16_t loadSeg(CLex* lex, CLexSegment* segment) {
  ++lex->useCounter;
  if (segment->data != nullptr) {
    segment->lastUse = lex->useCounter;
    return 0;
  }
  // The index entry of a one- or two-character word describes no bytes.
  if (segment->size == 0 || !IsRealSegment(segment)) return ERR_NOT_FOUND;
  if (lex->budget != 0) {
    while (lex->freeBudget < segment->size) {
      CLexSegment* oldest = LeastRecentlyUsed(lex);
      if (oldest == nullptr) break;
      Evict(lex, oldest);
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
  PlatformFile file = PlatformOpenRead(lex->path);
  if (file == kPlatformNoFile) {
    LogMessage("loadSeg: error opening %s", lex->path);
    PlatformFree(bytes);
    return ERR_FILE_CREATE;
  }
  int64_t at = static_cast<int64_t>(lex->dataStart) + segment->offset;
  if (PlatformSeek(file, at, 0) != at) {
    LogMessage("loadSeg: seek error");
    PlatformFree(bytes);
    PlatformClose(file);
    return ERR_BAD_FORMAT;
  }
  if (PlatformRead(file, bytes, segment->size) != static_cast<int64_t>(segment->size)) {
    LogMessage("loadSeg: read error");
    PlatformFree(bytes);
    PlatformClose(file);
    return ERR_BAD_FORMAT;
  }
  PlatformClose(file);

  segment->data = bytes;
  segment->validSize = CheckEntries(lex, segment, bytes);
  if (segment->validSize < segment->size) {
    LogMessage("loadSeg: damaged segment at %lu in %s",
               static_cast<unsigned long>(segment->offset) + segment->validSize, lex->path);
  }
  segment->lastUse = lex->useCounter;
  if (lex->budget != 0) lex->freeBudget -= segment->size;
  return 0;
}
