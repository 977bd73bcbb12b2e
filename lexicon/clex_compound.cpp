// Compounds in a compressed lexicon: the compound section and the lookup of
// a word as a compound of its parts.
//
// The compound section has the id 0x434D5044 (the bytes "CMPD"). It is an
// addition to the format: a reader that does not know it skips it by its
// length, and such a reader simply accepts no compounds. Contents, every
// number a 32-bit unsigned value stored most significant byte first:
//
//   size        meaning
//   4           rules: 1 no capital letter on either side of a join, 2 no
//               part twice in a row, 4 no three equal letters across a join
//   4           M: the fewest characters of a part, 1 to 63
//   4           the most parts of a compound; 0 for no limit
//   4           P: the number of join patterns
//   P pairs     each two NUL-terminated strings, end and begin: no join of a
//               part ending with `end` to one beginning with `begin`
//   4           N: the number of parts
//   N entries   each a place byte (1 may begin a compound, 2 stand in its
//               middle, 4 end it; any sum) and a NUL-terminated word of 1 to
//               63 characters, in ascending unsigned byte order, each word
//               once
//
// The section is read whole at the first compound lookup, not at open: a
// lexicon used only for its words never pays for it. A section that breaks
// these rules is logged and ignored: the lexicon then accepts no compounds.
#include "lexicon/clex_compound.h"

#include <cstring>

#include "engine/char_class.h"
#include "engine/limits.h"
#include "engine/log.h"
#include "engine/str_helpers.h"
#include "lexicon/clex_internal.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "tirvak/talv.h"

namespace {

constexpr uint8_t kNotRead = 0;
constexpr uint8_t kRead = 1;
constexpr uint8_t kUnusable = 2;

// Sections larger than this are refused: the parts of a real language take
// a few megabytes, and the whole section is held in memory.
constexpr uint32_t kMaxSectionBytes = 64u << 20;

bool TakeNumber(ClexByteCursor* c, uint32_t* value) {
  const uint8_t* bytes;
  if (!c->Take(4, &bytes)) return false;
  *value = ClexBigEndian32(bytes);
  return true;
}

// Moves past one NUL-terminated string of 0 to 63 characters; false when the
// bytes end first or it is longer.
bool TakeString(ClexByteCursor* c, const uint8_t** text, std::size_t* length) {
  const void* nul = std::memchr(c->at, 0, c->Remaining());
  if (nul == nullptr) return false;
  *text = c->at;
  *length = static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - c->at);
  if (*length > talv_limits::kMaxWordLength) return false;
  c->at += *length + 1;
  return true;
}

bool Unusable(CLex* lex, const char* why) {
  LogMessage("%s: compound section ignored: %s", lex->path, why);
  PlatformFree(lex->compoundBytes);
  PlatformFree(lex->compoundParts);
  lex->compoundBytes = nullptr;
  lex->compoundParts = nullptr;
  lex->compoundCount = 0;
  lex->compoundState = kUnusable;
  return false;
}

bool ReadCompounds(CLex* lex) {
  if (lex->compoundLength > kMaxSectionBytes) return Unusable(lex, "too large");
  lex->compoundBytes = static_cast<uint8_t*>(PlatformAlloc(lex->compoundLength));
  if (lex->compoundBytes == nullptr) return Unusable(lex, "out of memory");
  PlatformFile file = PlatformOpenRead(lex->path);
  if (file == kPlatformNoFile) return Unusable(lex, "cannot open the file");
  bool read = PlatformSeek(file, static_cast<int64_t>(lex->compoundAt), 0) ==
                  static_cast<int64_t>(lex->compoundAt) &&
              PlatformRead(file, lex->compoundBytes, lex->compoundLength) ==
                  static_cast<int64_t>(lex->compoundLength);
  PlatformClose(file);
  if (!read) return Unusable(lex, "cut off");

  ClexByteCursor c{lex->compoundBytes, lex->compoundBytes + lex->compoundLength};
  uint32_t patterns;
  if (!TakeNumber(&c, &lex->compoundRules) || !TakeNumber(&c, &lex->compoundMin) ||
      !TakeNumber(&c, &lex->compoundMaxParts) || !TakeNumber(&c, &patterns)) {
    return Unusable(lex, "cut off");
  }
  if (lex->compoundMin < 1 || lex->compoundMin > talv_limits::kMaxWordLength) {
    return Unusable(lex, "the fewest characters of a part is out of range");
  }
  lex->compoundPatternsAt = static_cast<uint32_t>(c.at - lex->compoundBytes);
  for (uint32_t p = 0; p < 2 * patterns; ++p) {
    const uint8_t* text;
    std::size_t length;
    if (!TakeString(&c, &text, &length)) return Unusable(lex, "a join pattern is cut off");
  }
  lex->compoundPatternCount = patterns;
  uint32_t count;
  if (!TakeNumber(&c, &count)) return Unusable(lex, "cut off");
  // Every part takes at least three bytes: its place, a character, the NUL.
  if (count > c.Remaining() / 3) return Unusable(lex, "more parts than bytes");
  lex->compoundParts = static_cast<uint32_t*>(PlatformAlloc(sizeof(uint32_t) * (count + 1)));
  if (lex->compoundParts == nullptr) return Unusable(lex, "out of memory");
  const uint8_t* previous = nullptr;
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* place;
    const uint8_t* text;
    std::size_t length;
    uint32_t at = static_cast<uint32_t>(c.at - lex->compoundBytes);
    if (!c.Take(1, &place) || !TakeString(&c, &text, &length) || length == 0) {
      return Unusable(lex, "a part is cut off");
    }
    // The lookup searches by halves: the parts must be in order.
    if (previous != nullptr &&
        std::strcmp(reinterpret_cast<const char*>(previous), reinterpret_cast<const char*>(text)) >= 0) {
      return Unusable(lex, "the parts are not in order");
    }
    previous = text;
    lex->compoundParts[k] = at;
  }
  lex->compoundCount = count;
  lex->compoundState = kRead;
  return true;
}

// The places the part piece[0, length) may take; 0 when it is no part.
uint8_t PlacesOf(const CLex* lex, const char* piece, std::size_t length) {
  uint32_t low = 0;
  uint32_t high = lex->compoundCount;
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    const uint8_t* entry = lex->compoundBytes + lex->compoundParts[mid];
    const char* text = reinterpret_cast<const char*>(entry + 1);
    int order = std::strncmp(text, piece, length);
    if (order == 0) order = text[length] == '\0' ? 0 : 1;
    if (order == 0) return entry[0];
    if (order < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return 0;
}

struct Search {
  CLex* lex;
  const char* word;
  std::size_t length;
  int probes;
};

// The places of a piece of the word.
uint8_t Places(Search& s, std::size_t from, std::size_t to) {
  ++s.probes;
  return PlacesOf(s.lex, s.word + from, to - from);
}

// Whether the join at `at` (between word[at - 1] and word[at]) breaks a rule;
// `previous` is where the part before the join begins, `next` where the part
// after it ends.
bool JoinRefused(const Search& s, std::size_t previous, std::size_t at, std::size_t next) {
  const CLex* lex = s.lex;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s.word[i]); };
  if ((lex->compoundRules & kClexCompoundCheckCase) != 0 &&
      (IsUpper(byte(at - 1)) || IsUpper(byte(at)))) {
    return true;
  }
  if ((lex->compoundRules & kClexCompoundCheckDup) != 0 && next - at == at - previous &&
      std::memcmp(s.word + previous, s.word + at, at - previous) == 0) {
    return true;
  }
  if ((lex->compoundRules & kClexCompoundCheckTriple) != 0 && byte(at - 1) == byte(at) &&
      ((at >= 2 && byte(at - 2) == byte(at)) || (at + 1 < s.length && byte(at + 1) == byte(at)))) {
    return true;
  }
  const char* pattern =
      reinterpret_cast<const char*>(lex->compoundBytes + lex->compoundPatternsAt);
  for (uint32_t p = 0; p < lex->compoundPatternCount; ++p) {
    const char* end = pattern;
    const char* begin = end + std::strlen(end) + 1;
    pattern = begin + std::strlen(begin) + 1;
    std::size_t endLength = std::strlen(end);
    std::size_t beginLength = std::strlen(begin);
    if (endLength <= at - previous && beginLength <= next - at &&
        std::memcmp(s.word + at - endLength, end, endLength) == 0 &&
        std::memcmp(s.word + at, begin, beginLength) == 0) {
      return true;
    }
  }
  return false;
}

// Whether word[from, length) completes a compound whose last part so far
// began at `previous` and which has `parts` parts before `from`.
bool Completes(Search& s, std::size_t previous, std::size_t from, int parts) {
  const std::size_t min = s.lex->compoundMin;
  uint32_t most = s.lex->compoundMaxParts;
  if (most == 0 || most > static_cast<uint32_t>(kClexMaxCompoundParts)) {
    most = kClexMaxCompoundParts;
  }
  if (static_cast<uint32_t>(parts) + 1 > most || s.probes > kClexMaxCompoundProbes) return false;
  // The rest as the last part.
  if (s.length - from >= min && (Places(s, from, s.length) & kClexPartEnd) != 0 &&
      !JoinRefused(s, previous, from, s.length)) {
    return true;
  }
  // Or a middle part and more: every split, shortest first.
  for (std::size_t to = from + min; to + min <= s.length; ++to) {
    if ((Places(s, from, to) & kClexPartMiddle) == 0) continue;
    if (JoinRefused(s, previous, from, to)) continue;
    if (Completes(s, from, to, parts + 1)) return true;
  }
  return false;
}

}  // namespace

void ClexNoteCompounds(CLex* lex, uint64_t sectionAt, uint32_t length) {
  lex->compoundAt = sectionAt;
  lex->compoundLength = length;
  lex->compoundState = kNotRead;
}

int16_t ClexFindCompound(CLex* lex, const char* word, bool caseSensitive) {
  if (lex->compoundLength == 0 || lex->compoundState == kUnusable) return ERR_NOT_FOUND;
  if (lex->compoundState == kNotRead && !ReadCompounds(lex)) return ERR_NOT_FOUND;
  std::size_t length = strnlen(word, talv_limits::kWordBufferSize);
  const std::size_t min = lex->compoundMin;
  if (length > talv_limits::kMaxWordLength || length < 2 * min) return ERR_NOT_FOUND;
  // Parts match exactly; without caseSensitive the whole word is also tried
  // lower-cased and capitalised (the first character upper, the rest
  // lower), so that a compound at a sentence's start or in capitals is found
  // while its parts keep the case the dictionary gives them.
  char variants[3][talv_limits::kWordBufferSize];
  int variantCount = 1;
  StrCopy(variants[0], sizeof variants[0], word);
  if (!caseSensitive) {
    for (std::size_t i = 0; i <= length; ++i) {
      unsigned char c = static_cast<unsigned char>(word[i]);
      variants[1][i] = static_cast<char>(ToLower(c));
      variants[2][i] = static_cast<char>(i == 0 ? ToUpper(c) : ToLower(c));
    }
    variantCount = 3;
  }
  for (int v = 0; v < variantCount; ++v) {
    if (v > 0 && std::strcmp(variants[v], variants[0]) == 0) continue;
    Search s{lex, variants[v], length, 0};
    for (std::size_t to = min; to + min <= length; ++to) {
      if ((Places(s, 0, to) & kClexPartBegin) == 0) continue;
      if (Completes(s, 0, to, 1)) return kCLexFound;
    }
  }
  return ERR_NOT_FOUND;
}

void ClexCloseCompounds(CLex* lex) {
  PlatformFree(lex->compoundBytes);
  PlatformFree(lex->compoundParts);
  lex->compoundBytes = nullptr;
  lex->compoundParts = nullptr;
}
