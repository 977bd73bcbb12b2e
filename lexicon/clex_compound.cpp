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
//               part twice in a row, 4 no three equal letters across a join,
//               8 a part ending in a doubled letter may share its last
//               letter with the next part ("buss" + "stop": "busstop")
//   4           M: the fewest characters of a part, 1 to 63
//   4           the most parts of a compound; 0 for no limit
//   4           P: the number of join patterns
//   P pairs     each two NUL-terminated strings, end and begin: no join of a
//               part ending with `end` to one beginning with `begin`
//   4           N: the number of parts
//   N entries   each a place byte (1 may begin a compound, 2 stand in its
//               middle, 4 end it; any sum) and a NUL-terminated word of 1 to
//               63 characters, in ascending unsigned byte order, each word
//               once; a place byte of 0 marks a word that stands in
//               compounds only by its flags (below)
//   then        blocks to the section's end, each an id, a length L and L
//               bytes; a reader skips the ids it does not know:
//     "PFLG"    the parts' flags, bits of 32-bit masks: 4 C; C pairs of
//               masks, numbered from 1 (the flags of the stems that are
//               the part unaffixed, and the stem flags of every form that
//               is the part); then for each part, in order, the number of
//               its pair (2), 0 for none
//     "FPAT"    join patterns with flags: 4 count; each an end and a begin
//               string as above and two bytes, a flag (bit + 1) the first
//               part's stem must have and one the second part's must have,
//               0 for none
//     "RULE"    compound rules: 4 count; each a byte n (1 to 32) and n
//               items of two bytes, a flag (bit + 1) and a mark: 0 one part
//               with the flag, '?' at most one, '*' any number. A word also
//               is a compound when the flags of its parts, in order, match
//               a rule whole: every part but the last taken by its bare
//               flags, the last by its form flags; the places, the join
//               checks and the limit on parts play no part in it
//     "REPL"    replacements: 4 count; pairs of strings, from (not empty)
//               and to: a compound that one replacement of `from` by `to`
//               turns into a stored word is refused, and so is a split
//               where it does that to the text of two neighbouring parts
//               followed by a third, or to the rest after any part when
//               the rest is a compound of two or more
//     "PAIR"    words written as a compound that the dictionary holds as
//               two words: 4 count; strings, ascending; never compounds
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

// Where the optional blocks lie in the section's bytes (offsets), with their
// counts; a count of 0 for a block the section lacks.
struct ClexCompoundExtras {
  uint32_t combosAt;
  uint32_t comboCount;
  uint32_t comboNumbersAt;  // one per part
  uint32_t flaggedPatternsAt;
  uint32_t flaggedPatternCount;
  uint32_t rulesAt;
  uint32_t ruleCount;
  uint32_t replacementsAt;
  uint32_t replacementCount;
  uint32_t* pairs;  // offsets of the word pairs, in order
  uint32_t pairCount;
};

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

void FreeCompounds(CLex* lex) {
  if (lex->compoundExtras != nullptr) PlatformFree(lex->compoundExtras->pairs);
  PlatformFree(lex->compoundExtras);
  PlatformFree(lex->compoundBytes);
  PlatformFree(lex->compoundParts);
  lex->compoundExtras = nullptr;
  lex->compoundBytes = nullptr;
  lex->compoundParts = nullptr;
  lex->compoundCount = 0;
}

bool Unusable(CLex* lex, const char* why) {
  LogMessage("%s: compound section ignored: %s", lex->path, why);
  FreeCompounds(lex);
  lex->compoundState = kUnusable;
  return false;
}

constexpr std::size_t kComboNumberSize = 2;
constexpr std::size_t kComboSize = 8;

uint32_t Offset(const CLex* lex, const uint8_t* at) {
  return static_cast<uint32_t>(at - lex->compoundBytes);
}

bool ValidFlag(uint8_t flag) { return flag <= kClexCompoundFlagBits; }

// The blocks after the parts; `c` holds exactly their bytes. False, with the
// reason, for a block that breaks its format.
bool ReadBlocks(CLex* lex, ClexByteCursor c, const char** why) {
  ClexCompoundExtras* x = lex->compoundExtras;
  *why = "a block is cut off";
  uint32_t seen = 0;
  while (c.Remaining() > 0) {
    uint32_t id;
    uint32_t length;
    const uint8_t* bytes;
    if (!TakeNumber(&c, &id) || !TakeNumber(&c, &length) || !c.Take(length, &bytes)) return false;
    ClexByteCursor b{bytes, bytes + length};
    uint32_t count;
    const uint32_t known[] = {kClexCompoundPartFlagsBlock, kClexCompoundFlaggedPatternsBlock,
                              kClexCompoundRulesBlock, kClexCompoundReplacementsBlock,
                              kClexCompoundWordPairsBlock};
    uint32_t bit = 0;
    for (std::size_t k = 0; k < sizeof known / sizeof known[0]; ++k) {
      if (known[k] == id) bit = 1u << k;
    }
    if (bit == 0) continue;  // a later addition: skipped
    if ((seen & bit) != 0) return (*why = "a block is repeated", false);
    seen |= bit;
    if (!TakeNumber(&b, &count) || count == 0) return false;
    const uint8_t* text;
    std::size_t textLength;
    if (id == kClexCompoundPartFlagsBlock) {
      if (count > b.Remaining() / kComboSize) return false;
      x->combosAt = Offset(lex, b.at);
      b.at += count * kComboSize;
      if (b.Remaining() != kComboNumberSize * lex->compoundCount) {
        return (*why = "the parts' flags do not match the parts", false);
      }
      x->comboNumbersAt = Offset(lex, b.at);
      for (uint32_t k = 0; k < lex->compoundCount; ++k) {
        const uint8_t* n = b.at + kComboNumberSize * k;
        if (((static_cast<uint32_t>(n[0]) << 8) | n[1]) > count) {
          return (*why = "a part's flags are out of range", false);
        }
      }
      x->comboCount = count;
    } else if (id == kClexCompoundFlaggedPatternsBlock) {
      x->flaggedPatternsAt = Offset(lex, b.at);
      for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* flags;
        if (!TakeString(&b, &text, &textLength) || !TakeString(&b, &text, &textLength) ||
            !b.Take(2, &flags) || !ValidFlag(flags[0]) || !ValidFlag(flags[1])) {
          return false;
        }
      }
      x->flaggedPatternCount = count;
    } else if (id == kClexCompoundRulesBlock) {
      x->rulesAt = Offset(lex, b.at);
      for (uint32_t k = 0; k < count; ++k) {
        uint8_t items;
        const uint8_t* item;
        if (!b.TakeByte(&items) || items == 0 || items > kClexMaxCompoundRuleItems ||
            !b.Take(2u * items, &item)) {
          return false;
        }
        for (uint8_t i = 0; i < items; ++i, item += 2) {
          if (item[0] == 0 || !ValidFlag(item[0]) ||
              (item[1] != 0 && item[1] != '*' && item[1] != '?')) {
            return (*why = "a compound rule is malformed", false);
          }
        }
      }
      x->ruleCount = count;
    } else if (id == kClexCompoundReplacementsBlock) {
      x->replacementsAt = Offset(lex, b.at);
      for (uint32_t k = 0; k < count; ++k) {
        if (!TakeString(&b, &text, &textLength) || textLength == 0 ||
            !TakeString(&b, &text, &textLength)) {
          return false;
        }
      }
      x->replacementCount = count;
    } else {
      if (count > b.Remaining() / 2) return false;
      x->pairs = static_cast<uint32_t*>(PlatformAlloc(sizeof(uint32_t) * count));
      if (x->pairs == nullptr) return (*why = "out of memory", false);
      const uint8_t* previous = nullptr;
      for (uint32_t k = 0; k < count; ++k) {
        if (!TakeString(&b, &text, &textLength) || textLength == 0) return false;
        if (previous != nullptr && std::strcmp(reinterpret_cast<const char*>(previous),
                                               reinterpret_cast<const char*>(text)) >= 0) {
          return (*why = "the word pairs are not in order", false);
        }
        previous = text;
        x->pairs[k] = Offset(lex, text);
      }
      x->pairCount = count;
    }
  }
  return true;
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
  if (c.Remaining() > 0) {
    lex->compoundExtras = static_cast<ClexCompoundExtras*>(PlatformAlloc(sizeof(ClexCompoundExtras)));
    if (lex->compoundExtras == nullptr) return Unusable(lex, "out of memory");
    std::memset(lex->compoundExtras, 0, sizeof(ClexCompoundExtras));
    const char* why;
    if (!ReadBlocks(lex, c, &why)) return Unusable(lex, why);
  }
  lex->compoundState = kRead;
  return true;
}

// The number of the part piece[0, length); -1 when it is no part.
int32_t PartNumber(const CLex* lex, const char* piece, std::size_t length) {
  uint32_t low = 0;
  uint32_t high = lex->compoundCount;
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    const char* text = reinterpret_cast<const char*>(lex->compoundBytes + lex->compoundParts[mid] + 1);
    int order = std::strncmp(text, piece, length);
    if (order == 0) order = text[length] == '\0' ? 0 : 1;
    if (order == 0) return static_cast<int32_t>(mid);
    if (order < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return -1;
}

struct Flags {
  uint32_t bare = 0;
  uint32_t form = 0;
};

// The flags of part `number` (-1 for none).
Flags FlagsOf(const CLex* lex, int32_t number) {
  const ClexCompoundExtras* x = lex->compoundExtras;
  if (number < 0 || x == nullptr || x->comboCount == 0) return {};
  const uint8_t* n = lex->compoundBytes + x->comboNumbersAt + kComboNumberSize * static_cast<uint32_t>(number);
  uint32_t combo = (static_cast<uint32_t>(n[0]) << 8) | n[1];
  if (combo == 0) return {};
  const uint8_t* masks = lex->compoundBytes + x->combosAt + (combo - 1) * kComboSize;
  return {ClexBigEndian32(masks), ClexBigEndian32(masks + 4)};
}

bool HasFlag(uint32_t mask, uint8_t flag) { return (mask >> (flag - 1)) & 1u; }

struct Search {
  CLex* lex;
  const char* word;
  std::size_t length;
  int probes;
  // Where each part of the split under test begins.
  std::size_t begins[kClexMaxCompoundParts + 1];
};

bool Refused(CLex* lex, const char* word, std::size_t length);

// Whether word[from, to) is refused as a compound (see Refused).
bool SpanRefused(const Search& s, std::size_t from, std::size_t to) {
  char span[talv_limits::kWordBufferSize];
  std::memcpy(span, s.word + from, to - from);
  span[to - from] = '\0';
  return Refused(s.lex, span, to - from);
}

// Whether a split into `parts` parts (at s.begins) is refused: as the rest
// of the word after any part is itself a compound, it is refused as such,
// and so is every two neighbouring parts' text where a third follows.
// (The whole word is checked once a split is found.)
bool SplitRefused(const Search& s, int parts) {
  const ClexCompoundExtras* x = s.lex->compoundExtras;
  if (x == nullptr || (x->replacementCount == 0 && x->pairCount == 0)) return false;
  for (int k = 0; k + 2 < parts; ++k) {
    if (SpanRefused(s, s.begins[k + 1], s.length) ||
        SpanRefused(s, s.begins[k], s.begins[k + 2])) {
      return true;
    }
  }
  return false;
}

// The number of a piece of the word as a part, -1 when it is none.
int32_t Piece(Search& s, std::size_t from, std::size_t to) {
  ++s.probes;
  return PartNumber(s.lex, s.word + from, to - from);
}

uint8_t Places(Search& s, std::size_t from, std::size_t to) {
  int32_t number = Piece(s, from, to);
  return number < 0 ? 0 : s.lex->compoundBytes[s.lex->compoundParts[number]];
}

// The join between the parts [firstBegin, firstEnd) and [secondBegin,
// secondEnd). They meet (firstEnd == secondBegin) unless the second shares
// the first's last letter (a simplified triple).
struct Join {
  std::size_t firstBegin;
  std::size_t firstEnd;
  std::size_t secondBegin;
  std::size_t secondEnd;
};

// Whether the word ends with `end` before `at` and goes on with `begin`.
bool PatternAt(const Search& s, const char* end, const char* begin, std::size_t from, std::size_t at,
               std::size_t to) {
  std::size_t endLength = std::strlen(end);
  std::size_t beginLength = std::strlen(begin);
  return endLength <= at - from && beginLength <= to - at &&
         std::memcmp(s.word + at - endLength, end, endLength) == 0 &&
         std::memcmp(s.word + at, begin, beginLength) == 0;
}

// Whether a join breaks a rule of the section.
bool JoinRefused(Search& s, const Join& j) {
  const CLex* lex = s.lex;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s.word[i]); };
  const std::size_t at = j.firstEnd;
  if ((lex->compoundRules & kClexCompoundCheckCase) != 0 &&
      (IsUpper(byte(at - 1)) || IsUpper(byte(at)))) {
    return true;
  }
  if ((lex->compoundRules & kClexCompoundCheckDup) != 0 &&
      j.secondEnd - j.secondBegin == j.firstEnd - j.firstBegin &&
      std::memcmp(s.word + j.firstBegin, s.word + j.secondBegin, j.firstEnd - j.firstBegin) == 0) {
    return true;
  }
  if ((lex->compoundRules & kClexCompoundCheckTriple) != 0 && j.firstEnd == j.secondBegin &&
      byte(at - 1) == byte(at) &&
      ((at >= 2 && byte(at - 2) == byte(at)) || (at + 1 < s.length && byte(at + 1) == byte(at)))) {
    return true;
  }
  // The patterns see the word as written, split where the second part
  // begins.
  const std::size_t split = j.secondBegin;
  const char* pattern =
      reinterpret_cast<const char*>(lex->compoundBytes + lex->compoundPatternsAt);
  for (uint32_t p = 0; p < lex->compoundPatternCount; ++p) {
    const char* end = pattern;
    const char* begin = end + std::strlen(end) + 1;
    pattern = begin + std::strlen(begin) + 1;
    if (PatternAt(s, end, begin, j.firstBegin, split, j.secondEnd)) return true;
  }
  const ClexCompoundExtras* x = lex->compoundExtras;
  if (x == nullptr || x->flaggedPatternCount == 0) return false;
  bool looked = false;
  Flags first;
  Flags second;
  pattern = reinterpret_cast<const char*>(lex->compoundBytes + x->flaggedPatternsAt);
  for (uint32_t p = 0; p < x->flaggedPatternCount; ++p) {
    const char* end = pattern;
    const char* begin = end + std::strlen(end) + 1;
    const auto* flags = reinterpret_cast<const uint8_t*>(begin + std::strlen(begin) + 1);
    pattern = reinterpret_cast<const char*>(flags + 2);
    if (!PatternAt(s, end, begin, j.firstBegin, split, j.secondEnd)) continue;
    if (!looked) {
      first = FlagsOf(lex, Piece(s, j.firstBegin, j.firstEnd));
      second = FlagsOf(lex, Piece(s, j.secondBegin, j.secondEnd));
      looked = true;
    }
    if ((flags[0] == 0 || HasFlag(first.form, flags[0])) &&
        (flags[1] == 0 || HasFlag(second.form, flags[1]))) {
      return true;
    }
  }
  return false;
}

// Whether word[from, length) completes a compound whose last part so far
// is [previous, from) and which has `parts` parts before `from`.
bool Completes(Search& s, std::size_t previous, std::size_t from, int parts) {
  const std::size_t min = s.lex->compoundMin;
  uint32_t most = s.lex->compoundMaxParts;
  if (most == 0 || most > static_cast<uint32_t>(kClexMaxCompoundParts)) {
    most = kClexMaxCompoundParts;
  }
  if (static_cast<uint32_t>(parts) + 1 > most || s.probes > kClexMaxCompoundProbes) return false;
  // The next part begins at `from`, or one letter earlier when the part
  // before ends in a doubled letter that it may share.
  int starts = 1;
  if ((s.lex->compoundRules & kClexCompoundSimplifiedTriple) != 0 && from - previous >= 2 &&
      s.word[from - 1] == s.word[from - 2]) {
    starts = 2;
  }
  for (int k = 0; k < starts; ++k) {
    const std::size_t start = from - static_cast<std::size_t>(k);
    s.begins[parts] = start;
    // The rest as the last part.
    if (s.length - start >= min && (Places(s, start, s.length) & kClexPartEnd) != 0 &&
        !JoinRefused(s, Join{previous, from, start, s.length}) && !SplitRefused(s, parts + 1)) {
      return true;
    }
    // Or a middle part and more: every split, shortest first.
    for (std::size_t to = start + min; to + min <= s.length; ++to) {
      if ((Places(s, start, to) & kClexPartMiddle) == 0) continue;
      if (JoinRefused(s, Join{previous, from, start, to})) continue;
      if (Completes(s, start, to, parts + 1)) return true;
      s.begins[parts] = start;
    }
  }
  return false;
}

// Whether a sequence of parts' flags matches rule items [0, itemCount)
// whole.
bool RuleMatches(const uint8_t* items, std::size_t itemCount, const uint32_t* masks,
                 std::size_t partCount) {
  if (itemCount == 0) return partCount == 0;
  const uint8_t flag = items[0];
  const uint8_t mark = items[1];
  bool here = partCount > 0 && HasFlag(masks[0], flag);
  if (mark == '*') {
    return RuleMatches(items + 2, itemCount - 1, masks, partCount) ||
           (here && RuleMatches(items, itemCount, masks + 1, partCount - 1));
  }
  if (mark == '?' && RuleMatches(items + 2, itemCount - 1, masks, partCount)) return true;
  return here && RuleMatches(items + 2, itemCount - 1, masks + 1, partCount - 1);
}

bool AnyRuleMatches(const CLex* lex, const uint32_t* masks, std::size_t partCount) {
  const ClexCompoundExtras* x = lex->compoundExtras;
  const uint8_t* rule = lex->compoundBytes + x->rulesAt;
  for (uint32_t r = 0; r < x->ruleCount; ++r) {
    std::size_t items = rule[0];
    if (RuleMatches(rule + 1, items, masks, partCount)) return true;
    rule += 1 + 2 * items;
  }
  return false;
}

// Whether word[from, length) completes a compound by the rules, after
// `parts` unaffixed parts whose flags are masks[0, parts).
bool RuleCompletes(Search& s, std::size_t from, uint32_t* masks, int parts) {
  const std::size_t min = s.lex->compoundMin;
  if (parts + 1 > kClexMaxCompoundParts || s.probes > kClexMaxCompoundProbes) return false;
  if (parts >= 1 && s.length - from >= min) {
    masks[parts] = FlagsOf(s.lex, Piece(s, from, s.length)).form;
    if (masks[parts] != 0 && AnyRuleMatches(s.lex, masks, static_cast<std::size_t>(parts) + 1)) {
      return true;
    }
  }
  for (std::size_t to = from + min; to + min <= s.length; ++to) {
    masks[parts] = FlagsOf(s.lex, Piece(s, from, to)).bare;
    if (masks[parts] != 0 && RuleCompletes(s, to, masks, parts + 1)) return true;
  }
  return false;
}

// Whether the word, found as a compound, is refused all the same: a word
// the dictionary holds as two words, or one that a replacement turns into a
// stored word (a likelier misspelling of it than a compound).
bool Refused(CLex* lex, const char* word, std::size_t length) {
  const ClexCompoundExtras* x = lex->compoundExtras;
  if (x == nullptr) return false;
  if (x->pairCount != 0) {
    uint32_t low = 0;
    uint32_t high = x->pairCount;
    while (low < high) {
      uint32_t mid = low + (high - low) / 2;
      int order = std::strcmp(reinterpret_cast<const char*>(lex->compoundBytes + x->pairs[mid]), word);
      if (order == 0) return true;
      if (order < 0) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
  }
  const char* pair = reinterpret_cast<const char*>(lex->compoundBytes + x->replacementsAt);
  for (uint32_t r = 0; r < x->replacementCount; ++r) {
    const char* from = pair;
    const char* to = from + std::strlen(from) + 1;
    pair = to + std::strlen(to) + 1;
    std::size_t fromLength = std::strlen(from);
    std::size_t toLength = std::strlen(to);
    if (length - fromLength + toLength > talv_limits::kMaxWordLength) continue;
    for (const char* hit = std::strstr(word, from); hit != nullptr; hit = std::strstr(hit + 1, from)) {
      char candidate[talv_limits::kWordBufferSize];
      std::size_t at = static_cast<std::size_t>(hit - word);
      std::memcpy(candidate, word, at);
      std::memcpy(candidate + at, to, toLength);
      std::memcpy(candidate + at + toLength, hit + fromLength, length - at - fromLength + 1);
      if (ClexFindStored(lex, candidate, true) == kCLexFound) return true;
    }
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
    Search s{lex, variants[v], length, 0, {}};
    bool found = false;
    for (std::size_t to = min; to + min <= length && !found; ++to) {
      if ((Places(s, 0, to) & kClexPartBegin) == 0) continue;
      found = Completes(s, 0, to, 1);
    }
    if (found) {
      if (Refused(lex, variants[v], length)) continue;
      return kCLexFound;
    }
    // Compounds by the rules (numbers written as one word) obey only the
    // rules: the join checks are for compounds of free words.
    if (lex->compoundExtras != nullptr && lex->compoundExtras->ruleCount != 0) {
      uint32_t masks[kClexMaxCompoundParts];
      s.probes = 0;
      if (RuleCompletes(s, 0, masks, 0)) return kCLexFound;
    }
  }
  return ERR_NOT_FOUND;
}

void ClexCloseCompounds(CLex* lex) { FreeCompounds(lex); }
