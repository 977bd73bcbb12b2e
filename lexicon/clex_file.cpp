// Recognising, opening and closing compressed lexicon files.
//
// The file (every number a 32-bit unsigned value, most significant byte
// first):
//
//   offset  size  meaning
//   0       4     magic number 0x57000501 (bytes 57 00 05 01)
//   4       ...   sections, one after another, to the end of the file; the
//                 file ends where fewer than 4 bytes of a section id remain
//
// A section:
//
//   0       4     section id
//   4       4     L, the number of content bytes that follow
//   8       L     contents
//
//   id  contents
//   1   language: one value whose low 16 bits are two ASCII letters, the
//       first in the high byte (0x616D "am"). Optional. L is 4.
//   2   width: one value, bytes per character. 1 is read; 2 (a Unicode
//       lexicon) is refused as unsupported. Required, before section 3. L is 4.
//   3   suffixes: L1, the simple suffix table (L1 bytes), L2, the extended
//       suffix table (L2 bytes); only the low 16 bits of L1 and L2 count.
//       A table is NUL-terminated strings back to back; bytes after its last
//       NUL belong to no string. L is 8 + L1 + L2.
//   4   index: count (1 to 65535), then count entries of 11 bytes sorted by
//       key, ascending as unsigned bytes. L is 4 + 11 * count.
//         0  3  key: the first three bytes of the segment's words
//         3  4  offset of the segment from the first content byte of section 5
//         7  4  size of the segment in bytes
//       A one- or two-character word is an entry of its own whose key is the
//       word padded with NUL bytes; its offset and size mean nothing.
//   5   data: the segments' bytes. Required.
//   0x46524551 ("FREQ"): frequencies, one bucket per word. Optional; read
//       by clex_usage.cpp, where its contents are described.
//   0x434D5044 ("CMPD"): compound parts and rules. Optional; read by
//       clex_compound.cpp at the first compound lookup, where its contents
//       are described.
//   other ids are skipped by their length.
//
// A segment: one entry per word, ascending as unsigned bytes, each word
// beginning with the key:
//
//   1       prefix count: characters after the key shared with the previous
//           word of the segment (0 for the first entry)
//   0 or more  the next characters, each byte 0x20 or above
//   1 or 2  terminator: 0x00 ends the word; 0x02 to 0x1F append simple suffix
//           (code - 2) and end it; 0x01 k appends extended suffix k and ends it
//
// A decoded word has at most 63 bytes.
//
// What this reader refuses at open, beyond the format's own failures: any
// section whose stated length runs past the end of the file; a language or
// width section whose length is not 4; a width other than 1 or 2, a missing
// width section, or one after the suffix section; a suffix section whose
// inner lengths do not add up to its length; an index whose length is not
// 4 + 11 * count, whose keys are not strictly ascending, or whose keys have
// a NUL before a character or a NUL first byte; a segment that does not lie
// inside the data section; the same section twice. Entries inside segments
// are checked when a segment is loaded (clex_segment.cpp).
#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "engine/str_helpers.h"
#include "lexicon/clex.h"
#include "lexicon/clex_compound.h"
#include "lexicon/clex_internal.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "tirvak/talv.h"

namespace {

using clex_limits::kKeySize;

enum SectionId : uint32_t {
  kLanguageSection = 1,
  kWidthSection = 2,
  kSuffixSection = 3,
  kIndexSection = 4,
  kDataSection = 5,
  kFrequencySection = 0x46524551,  // "FREQ"
};

constexpr uint32_t kIndexEntrySize = 11;
constexpr int16_t kSingleByteWidth = 1;
constexpr int16_t kUnicodeWidth = 2;

// The other lexicon format that the probe recognises: a 32-bit value stored
// least significant byte first at offset 256.
constexpr uint32_t kOtherFormatOffset = 256;
constexpr bool IsOtherFormatVersion(uint32_t v) {
  return (v >= 0x57000001 && v < 0x57000007) || (v >= 0x57000400 && v < 0x57000403);
}

// The open file with its size: reads and skips are checked against what is
// left, so that no stated length is trusted beyond the end of the file.
struct FileCursor {
  PlatformFile file;
  uint64_t position;
  uint64_t size;

  uint64_t Remaining() const { return position < size ? size - position : 0; }
  // The number of bytes read, fewer than n at the end of the file or on error.
  uint64_t Read(void* buffer, uint32_t n) {
    int64_t got = PlatformRead(file, buffer, n);
    if (got <= 0) return 0;
    position += static_cast<uint64_t>(got);
    return static_cast<uint64_t>(got);
  }
  bool ReadBigEndian32(uint32_t* value) {
    uint8_t bytes[4];
    if (Read(bytes, 4) != 4) return false;
    *value = ClexBigEndian32(bytes);
    return true;
  }
  bool Skip(uint64_t n) {
    if (PlatformSeek(file, static_cast<int64_t>(position + n), 0) < 0) return false;
    position += n;
    return true;
  }
};

// What CLex_Open has met so far.
struct OpenState {
  const char* path;
  CLex* lex;
  FileCursor cursor;
  bool sawLanguage = false;
  bool sawWidth = false;
  bool sawSuffixes = false;
  bool sawIndex = false;
  bool sawData = false;
  uint32_t dataLength = 0;
  bool sawFrequencies = false;
  uint64_t frequenciesAt = 0;
  uint32_t frequenciesLength = 0;
};

int16_t Invalid(const OpenState& s) {
  LogMessage("%s invalid compressed lexicon", s.path);
  return ERR_BAD_FORMAT;
}

int16_t ReadError(const OpenState& s) {
  LogMessage("%s: read error", s.path);
  return ERR_READ;
}

int16_t OutOfMemory(const OpenState& s) {
  LogMessage("%s: out of memory", s.path);
  return ERR_OUT_OF_MEMORY;
}

int16_t ReadFourByteSection(OpenState& s, uint32_t length, uint32_t* value) {
  if (length != 4) return Invalid(s);
  if (!s.cursor.ReadBigEndian32(value)) return ReadError(s);
  return 0;
}

// Reads one suffix table of the suffix section into its text and its string
// pointers; sectionLeft counts down the section's bytes.
int16_t ReadSuffixTable(OpenState& s, uint32_t* sectionLeft, char** text, char*** strings,
                        uint32_t* stringCount) {
  if (*sectionLeft < 4) return Invalid(s);
  uint32_t stated;
  if (!s.cursor.ReadBigEndian32(&stated)) return ReadError(s);
  *sectionLeft -= 4;
  uint32_t length = stated & clex_limits::kMaxSuffixTableBytes;
  if (length > *sectionLeft) return Invalid(s);
  *sectionLeft -= length;
  if (length == 0) return 0;

  // NULs after the table let a decoder read any string eight bytes at a time.
  *text = static_cast<char*>(PlatformAlloc(length + kClexSuffixReadAhead));
  if (*text == nullptr) return OutOfMemory(s);
  std::memset(*text + length, 0, kClexSuffixReadAhead);
  if (s.cursor.Read(*text, length) != length) return ReadError(s);

  uint32_t count = 0;
  for (uint32_t i = 0; i < length; ++i) count += (*text)[i] == '\0' ? 1 : 0;
  if (count == 0) return 0;
  *strings = static_cast<char**>(PlatformAlloc(count * sizeof(char*)));
  if (*strings == nullptr) return OutOfMemory(s);
  // Each string starts after the NUL of the one before; bytes after the last
  // NUL start no string.
  uint32_t start = 0;
  uint32_t made = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if ((*text)[i] != '\0') continue;
    (*strings)[made++] = *text + start;
    start = i + 1;
  }
  *stringCount = count;
  return 0;
}

int16_t ReadSuffixSection(OpenState& s, uint32_t length) {
  CLex* lex = s.lex;
  uint32_t left = length;
  int16_t result = ReadSuffixTable(s, &left, &lex->simpleSuffixText, &lex->simpleSuffixes,
                                   &lex->simpleSuffixCount);
  if (result == 0) {
    result = ReadSuffixTable(s, &left, &lex->extendedSuffixText, &lex->extendedSuffixes,
                             &lex->extendedSuffixCount);
  }
  if (result == 0 && left != 0) result = Invalid(s);
  return result;
}

// A key is its word's first bytes padded with NUL: it starts with a character
// and nothing follows a NUL.
bool IsWellFormedKey(const uint8_t* key) { return key[0] != 0 && (key[1] != 0 || key[2] == 0); }

// Checks the index entries held in entries and makes their descriptors.
int16_t BuildSegmentTable(OpenState& s, const uint8_t* entries, uint32_t count) {
  CLex* lex = s.lex;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* key = entries + i * kIndexEntrySize;
    if (!IsWellFormedKey(key)) return Invalid(s);
    // Binary search needs strictly ascending keys.
    if (i > 0 && std::memcmp(key - kIndexEntrySize, key, kKeySize) >= 0) return Invalid(s);
  }
  lex->segments = static_cast<CLexSegment**>(PlatformAlloc(count * sizeof(CLexSegment*)));
  if (lex->segments == nullptr) return OutOfMemory(s);
  lex->keys = static_cast<uint32_t*>(PlatformAlloc(count * sizeof(uint32_t)));
  if (lex->keys == nullptr) return OutOfMemory(s);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = entries + i * kIndexEntrySize;
    auto* segment = static_cast<CLexSegment*>(CLexPoolAlloc(&lex->pool, sizeof(CLexSegment)));
    if (segment == nullptr) return OutOfMemory(s);
    std::memset(segment, 0, sizeof *segment);
    std::memcpy(segment->key, entry, kKeySize);
    // Offsets beyond 2^31 cannot lie in the data section: they are refused
    // with the other segments outside it once the data section is known.
    segment->offset = static_cast<int32_t>(ClexBigEndian32(entry + 3));
    segment->size = ClexBigEndian32(entry + 7);
    lex->segments[i] = segment;
    lex->keys[i] =
        (static_cast<uint32_t>(entry[0]) << 16) | (static_cast<uint32_t>(entry[1]) << 8) | entry[2];
    lex->count = i + 1;
  }
  static_assert(clex_limits::kMaxSegments <= UINT16_MAX, "pair starts are 16-bit");
  lex->pairStart = static_cast<uint16_t*>(PlatformAlloc(kPairCount * sizeof(uint16_t)));
  if (lex->pairStart == nullptr) return OutOfMemory(s);
  // pairStart[p] is the first index whose pair is p or above.
  uint32_t pair = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t first = lex->keys[i] >> 8;
    if (first >= pair) {
      std::fill(lex->pairStart + pair, lex->pairStart + first + 1, static_cast<uint16_t>(i));
      pair = first + 1;
    }
  }
  std::fill(lex->pairStart + pair, lex->pairStart + kPairCount, static_cast<uint16_t>(count));
  return 0;
}

int16_t ReadIndexSection(OpenState& s, uint32_t length) {
  if (length < 4) return Invalid(s);
  auto* bytes = static_cast<uint8_t*>(PlatformAlloc(length));
  if (bytes == nullptr) return OutOfMemory(s);
  int16_t result = 0;
  uint32_t count = 0;
  if (s.cursor.Read(bytes, length) != length) {
    result = ReadError(s);
  } else {
    count = ClexBigEndian32(bytes);
    if (count > clex_limits::kMaxSegments) {
      LogMessage("%s: too many segments (%hu)", s.path, static_cast<unsigned short>(count));
      result = ERR_OUT_OF_MEMORY;
    } else if (length != 4 + static_cast<uint64_t>(kIndexEntrySize) * count) {
      result = Invalid(s);
    } else if (count > 0) {
      result = BuildSegmentTable(s, bytes + 4, count);
    }
  }
  PlatformFree(bytes);
  return result;
}

int16_t ReadSection(OpenState& s, uint32_t id, uint32_t length) {
  CLex* lex = s.lex;
  uint32_t value;
  int16_t result;
  switch (id) {
    case kLanguageSection:
      if (s.sawLanguage) return Invalid(s);
      s.sawLanguage = true;
      result = ReadFourByteSection(s, length, &value);
      if (result == 0) lex->language = static_cast<int16_t>(value & 0xFFFF);
      return result;
    case kWidthSection:
      if (s.sawWidth) return Invalid(s);
      s.sawWidth = true;
      result = ReadFourByteSection(s, length, &value);
      if (result != 0) return result;
      lex->width = static_cast<int16_t>(value & 0xFFFF);
      if (lex->width == kUnicodeWidth) {
        LogMessage("%s: Unicode lexicon not supported", s.path);
        return ERR_UNSUPPORTED;
      }
      return lex->width == kSingleByteWidth ? 0 : Invalid(s);
    case kSuffixSection:
      // The width must be known before suffix bytes can be read as text.
      if (s.sawSuffixes || !s.sawWidth) return Invalid(s);
      s.sawSuffixes = true;
      return ReadSuffixSection(s, length);
    case kIndexSection:
      if (s.sawIndex) return Invalid(s);
      s.sawIndex = true;
      return ReadIndexSection(s, length);
    case kDataSection:
      if (s.sawData) return Invalid(s);
      s.sawData = true;
      // Segments are read from here by offset; the offset must fit the record.
      if (s.cursor.position > UINT32_MAX) return Invalid(s);
      lex->dataStart = static_cast<uint32_t>(s.cursor.position);
      s.dataLength = length;
      return s.cursor.Skip(length) ? 0 : ReadError(s);
    case kClexCompoundSectionId:
      // Read at the first compound lookup; a second one is skipped like an
      // unknown section.
      if (lex->compoundLength == 0) ClexNoteCompounds(lex, s.cursor.position, length);
      return s.cursor.Skip(length) ? 0 : ReadError(s);
    case kFrequencySection:
      // Read once the index is known (ClexOpenUsage); a second one is
      // skipped like an unknown section.
      if (!s.sawFrequencies) {
        s.sawFrequencies = true;
        s.frequenciesAt = s.cursor.position;
        s.frequenciesLength = length;
      }
      return s.cursor.Skip(length) ? 0 : ReadError(s);
    default:
      return s.cursor.Skip(length) ? 0 : ReadError(s);
  }
}

int16_t ReadSections(OpenState& s) {
  for (;;) {
    uint32_t id;
    uint32_t length;
    if (!s.cursor.ReadBigEndian32(&id)) return 0;
    if (!s.cursor.ReadBigEndian32(&length)) {
      LogMessage("%s: error reading section length", s.path);
      return ERR_BAD_FORMAT;
    }
    // A section that states more bytes than the file has is cut off.
    if (length > s.cursor.Remaining()) return ReadError(s);
    int16_t result = ReadSection(s, id, length);
    if (result != 0) return result;
  }
}

bool IsRealSegment(const CLexSegment* segment) { return segment->key[2] != 0; }

int16_t CheckWholeLexicon(OpenState& s) {
  CLex* lex = s.lex;
  if (!s.sawIndex || !s.sawData || lex->count == 0 || !s.sawWidth) return Invalid(s);
  for (uint32_t i = 0; i < lex->count; ++i) {
    const CLexSegment* segment = lex->segments[i];
    if (!IsRealSegment(segment)) continue;
    uint64_t end = static_cast<uint64_t>(static_cast<uint32_t>(segment->offset)) + segment->size;
    if (segment->offset < 0 || end > s.dataLength) return Invalid(s);
  }
  return 0;
}

int16_t CheckBudget(OpenState& s, uint32_t budget) {
  if (budget == 0) return 0;
  for (uint32_t i = 0; i < s.lex->count; ++i) {
    const CLexSegment* segment = s.lex->segments[i];
    // Index entries of short words describe no bytes and are never loaded.
    if (IsRealSegment(segment) && segment->size > budget) {
      LogMessage("%s: segment size %lu > budget %lu", s.path,
                 static_cast<unsigned long>(segment->size), static_cast<unsigned long>(budget));
      return ERR_OUT_OF_MEMORY;
    }
  }
  return 0;
}

int16_t ReadMagic(OpenState& s) {
  uint32_t magic;
  if (!s.cursor.ReadBigEndian32(&magic)) {
    LogMessage("error reading magic number from %s", s.path);
    return ERR_BAD_FORMAT;
  }
  if (magic != clex_limits::kMagic) {
    LogMessage("%s: magic number 0x%lx != 0x%lx", s.path, static_cast<unsigned long>(magic),
               static_cast<unsigned long>(clex_limits::kMagic));
    return ERR_BAD_FORMAT;
  }
  return 0;
}

// The section walk of the probe: 0 at the end of the sections or at the
// language section, ERR_BAD_FORMAT when it breaks off.
int16_t ProbeSections(const char* path, PlatformFile file, int16_t* language) {
  for (;;) {
    uint8_t bytes[4];
    if (PlatformRead(file, bytes, 4) != 4) return 0;
    uint32_t id = ClexBigEndian32(bytes);
    if (PlatformRead(file, bytes, 4) != 4) {
      LogMessage("%s: error reading section length", path);
      return ERR_BAD_FORMAT;
    }
    uint32_t length = ClexBigEndian32(bytes);
    if (id == kLanguageSection) {
      if (PlatformRead(file, bytes, 4) != 4) return ERR_BAD_FORMAT;
      *language = static_cast<int16_t>(ClexBigEndian32(bytes) & 0xFFFF);
      return 0;
    }
    if (PlatformSeek(file, length, 1) < 0) return ERR_BAD_FORMAT;
  }
}

}  // namespace

int16_t CLex_Probe(const char* path, int16_t* language) {
  PlatformFile file = PlatformOpenRead(path);
  if (file == kPlatformNoFile) {
    LogMessage("%s: file open failed", path);
    return ERR_FILE_OPEN;
  }
  uint8_t magic[4];
  if (PlatformRead(file, magic, 4) == 4 && ClexBigEndian32(magic) == clex_limits::kMagic) {
    int16_t result = ProbeSections(path, file, language);
    PlatformClose(file);
    return result;
  }
  PlatformClose(file);

  file = PlatformOpenRead(path);
  if (file == kPlatformNoFile) {
    LogMessage("%s: file open failed", path);
    return ERR_FILE_OPEN;
  }
  uint8_t head[kOtherFormatOffset + 4];
  int64_t got = PlatformRead(file, head, sizeof head);
  PlatformClose(file);
  if (got != static_cast<int64_t>(sizeof head)) return ERR_BAD_FORMAT;
  const uint8_t* v = head + kOtherFormatOffset;
  uint32_t version = static_cast<uint32_t>(v[0]) | (static_cast<uint32_t>(v[1]) << 8) |
                     (static_cast<uint32_t>(v[2]) << 16) | (static_cast<uint32_t>(v[3]) << 24);
  return IsOtherFormatVersion(version) ? ERR_UNSUPPORTED : ERR_BAD_FORMAT;
}

int16_t CLex_Open(const char* path, uint32_t budget, CLex* lex) {
  std::memset(lex, 0, sizeof *lex);
  // The path is reported as the lexicon's name; a path cut to fit would name
  // another file.
  if (StrLen(path) >= sizeof lex->path) {
    LogMessage("file open(%s) failed", path);
    return ERR_FILE_OPEN;
  }
  PlatformFile file = PlatformOpenRead(path);
  if (file == kPlatformNoFile) {
    LogMessage("file open(%s) failed", path);
    return ERR_FILE_OPEN;
  }
  StrCopy(lex->path, sizeof lex->path, path);

  OpenState s{path, lex, FileCursor{file, 0, 0}};
  int16_t result = 0;
  int64_t size = PlatformSeek(file, 0, 2);
  if (size < 0 || PlatformSeek(file, 0, 0) != 0) result = ReadError(s);
  s.cursor.size = size < 0 ? 0 : static_cast<uint64_t>(size);

  if (result == 0) result = ReadMagic(s);
  if (result == 0) {
    CLexPoolPrepare(&lex->pool, sizeof(CLexSegment) * clex_limits::kDescriptorsPerPoolBlock);
    result = ReadSections(s);
  }
  if (result == 0) result = CheckWholeLexicon(s);
  if (result == 0) result = CheckBudget(s, budget);
  if (result == 0 && s.sawFrequencies) {
    ClexOpenUsage(lex, file, s.frequenciesAt, s.frequenciesLength);
  }
  if (result == 0 && budget != 0) {
    lex->lruLinks = static_cast<uint32_t*>(PlatformAlloc(2 * sizeof(uint32_t) * lex->count));
    if (lex->lruLinks == nullptr) result = OutOfMemory(s);
    lex->lruOldest = kClexNoSegment;
    lex->lruNewest = kClexNoSegment;
  }
  if (result != 0) {
    PlatformClose(file);
    CLex_Close(lex);
    return result;
  }
  lex->file = file;
  lex->fileHeld = 1;
  lex->budget = budget;
  lex->freeBudget = budget;
  lex->useCounter = 0;
  return 0;
}

void CLex_Close(CLex* lex) {
  if (lex->fileHeld != 0) PlatformClose(lex->file);
  for (uint32_t i = 0; i < lex->count; ++i) {
    if (lex->segments[i] != nullptr) PlatformFree(lex->segments[i]->data);
  }
  PlatformFree(lex->segments);
  PlatformFree(lex->keys);
  PlatformFree(lex->pairStart);
  PlatformFree(lex->lruLinks);
  PlatformFree(lex->wholeData);
  if (lex->spelt != nullptr) {
    for (uint32_t i = 0; i < lex->count; ++i) PlatformFree(lex->spelt[i]);
  }
  PlatformFree(lex->spelt);
  PlatformFree(lex->usageOfIndex);
  ClexCloseCompounds(lex);
  CLexPoolFree(&lex->pool);
  PlatformFree(lex->simpleSuffixes);
  PlatformFree(lex->extendedSuffixes);
  PlatformFree(lex->simpleSuffixText);
  PlatformFree(lex->extendedSuffixText);
  std::memset(lex, 0, sizeof *lex);
}
