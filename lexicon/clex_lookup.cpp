// Looking words up in a compressed lexicon and walking its entries.
#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/char_class.h"
#include "engine/str_helpers.h"
#include "lexicon/clex.h"
#include "lexicon/clex_compound.h"
#include "lexicon/clex_internal.h"
#include "lexicon/clex_key_search.h"
#include "lexicon/clex_suggest_walk.h"
#include "tirvak/talv.h"

namespace {

using clex_limits::kKeySize;

constexpr int kCaseVariants = 8;

// Variant j upper-cases key byte k when bit k of j is set and lower-cases it
// otherwise: variant 0 is all lower case, 1 capitalised, 7 all capitals.
void CaseVariant(const uint8_t key[kKeySize], int j, uint8_t variant[kKeySize]) {
  for (std::size_t k = 0; k < kKeySize; ++k) {
    variant[k] = (j >> k) & 1 ? ToUpper(key[k]) : ToLower(key[k]);
  }
}

// Moves past the rest of an entry whose characters are not needed: to the
// byte after its terminator (two after an extended suffix code). Entries are
// a few bytes long, so eight bytes at a time are tested for one below 0x20
// (bytes from 0x80 on are characters too); the first such byte flagged is
// exact, since a borrow only reaches bytes after it.
const uint8_t* SkipEntry(const uint8_t* p, const uint8_t* end) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  constexpr uint64_t kEach = 0x0101010101010101ull;
  while (end - p >= 8) {
    uint64_t bytes;
    std::memcpy(&bytes, p, 8);
    uint64_t below = (bytes - kEach * clex_limits::kFirstCharacter) & ~bytes & (kEach * 0x80);
    if (below != 0) {
      p += std::countr_zero(below) / 8;
      return *p == clex_limits::kExtendedCode ? p + 2 : p + 1;
    }
    p += 8;
  }
  while (p < end) {
    uint8_t code = *p++;
    if (code >= clex_limits::kFirstCharacter) continue;
    if (code == clex_limits::kExtendedCode && p < end) ++p;
    break;
  }
  return p;
}

// The case-sensitive scan, without decoding. The entries ascend, so while
// they are below the word it is enough to know how many bytes after the key
// the last of them shares with the word (`match`). An entry whose prefix
// count exceeds that shares with the last entry the byte where it fell below
// the word, so it is below the word too and is skipped unread. Any other
// entry agrees with the word on its first prefix-count bytes and is compared
// from there; the first entry above the word ends the scan.
int16_t ScanExact(const CLex* lex, const CLexSegment* segment, const char* word) {
  const auto* w = reinterpret_cast<const uint8_t*>(word);
  for (std::size_t k = 0; k < kKeySize; ++k) {
    if (w[k] != segment->key[k]) return 0;
  }
  const uint8_t* rest = w + kKeySize;
  const uint8_t* p = segment->data;
  const uint8_t* end = p + segment->validSize;
  uint32_t match = 0;
  if (segment->hasJumpTable != 0) {
    // Every entry before the first restart whose fourth to sixth characters
    // are not below the word's is below the word. That restart has a prefix
    // count of at most 2, and the characters it keeps are the word's own,
    // since the entry before it and the restart enclose the word; the restart
    // is compared from there, as `match` says.
    uint32_t i = ClexJumpLowerBound(segment, ClexJumpKeyOf(rest));
    if (i == ClexJumpCount(segment)) return 0;
    p += ClexJumpOffset(segment, i);
    match = *p;
  }
  while (p < end) {
    uint32_t prefix = *p++;
    if (prefix > match) {
      p = SkipEntry(p, end);
      continue;
    }
    // The entry's own characters, compared with the word from the byte
    // after the shared part; rest[i] is read at most up to the word's NUL.
    uint32_t i = prefix;
    int order = 0;  // of the entry against the word, once they differ
    while (p < end && *p >= clex_limits::kFirstCharacter) {
      if (*p != rest[i]) {
        order = *p < rest[i] ? -1 : 1;
        break;
      }
      ++p;
      ++i;
    }
    if (order > 0) return 0;  // the word sorts before this entry, so before all later ones
    if (order < 0) {
      match = i;
      p = SkipEntry(p, end);
      continue;
    }
    if (p >= end) return 0;  // an entry cut off; cannot happen within the valid size
    uint8_t code = *p++;
    const char* suffix = "";
    if (code == clex_limits::kExtendedCode) {
      if (p >= end) return 0;
      suffix = ClexExtendedSuffix(lex, *p++);
    } else if (code != clex_limits::kEndCode) {
      suffix = ClexSimpleSuffix(lex, code);
    }
    if (suffix == nullptr) return 0;
    const auto* s = reinterpret_cast<const uint8_t*>(suffix);
    for (; *s != '\0' && *s == rest[i]; ++s) ++i;
    if (*s == '\0' && rest[i] == '\0') return 1;
    if (*s > rest[i]) return 0;  // the word sorts before this entry
    match = i;                   // the entry is below the word
  }
  return 0;
}

// Whether the entries in [p, end), which start afresh at p, hold a word equal
// to the word with case folded. As in ScanExact, `match` counts the bytes
// after the key that the last entry shares with the word, folded; an entry
// whose prefix count exceeds it repeats the byte where the last one differed
// and is skipped unread. Folded words do not follow the entries' order, so
// the scan goes on to the end.
bool ScanFoldedRange(const CLex* lex, const uint8_t* p, const uint8_t* end, const uint8_t* rest) {
  uint32_t match = 0;
  while (p < end) {
    uint32_t prefix = *p++;
    if (prefix > match) {
      p = SkipEntry(p, end);
      continue;
    }
    uint32_t i = prefix;
    while (p < end && *p >= clex_limits::kFirstCharacter && ToLower(*p) == ToLower(rest[i])) {
      ++p;
      ++i;
    }
    if (p < end && *p >= clex_limits::kFirstCharacter) {
      match = i;
      p = SkipEntry(p, end);
      continue;
    }
    if (p >= end) return false;  // an entry cut off; cannot happen within the valid size
    uint8_t code = *p++;
    const char* suffix = "";
    if (code == clex_limits::kExtendedCode) {
      if (p >= end) return false;
      suffix = ClexExtendedSuffix(lex, *p++);
    } else if (code != clex_limits::kEndCode) {
      suffix = ClexSimpleSuffix(lex, code);
    }
    if (suffix == nullptr) return false;
    const auto* s = reinterpret_cast<const uint8_t*>(suffix);
    for (; *s != '\0' && ToLower(*s) == ToLower(rest[i]); ++s) ++i;
    if (*s == '\0' && rest[i] == '\0') return true;
    match = i;
  }
  return false;
}

// The case-insensitive scan of one segment: 1 when an entry equals the word
// with case folded (what a folding visitor would find), else 0. With a jump
// table only the entries whose fourth character is the word's, in either
// case, are read.
int16_t ScanFolded(const CLex* lex, const CLexSegment* segment, const char* word) {
  const auto* w = reinterpret_cast<const uint8_t*>(word);
  for (std::size_t k = 0; k < kKeySize; ++k) {
    if (ToLower(w[k]) != ToLower(segment->key[k])) return 0;
  }
  const uint8_t* rest = w + kKeySize;
  const uint8_t* data = segment->data;
  uint32_t count = ClexJumpCount(segment);
  if (count == 0) return ScanFoldedRange(lex, data, data + segment->validSize, rest);
  uint8_t forms[2] = {ToLower(rest[0]), ToUpper(rest[0])};
  for (int f = 0; f < (forms[0] == forms[1] ? 1 : 2); ++f) {
    // The words whose fourth character is this form: from the first restart
    // with it, which starts afresh, to the first restart past it.
    uint32_t first = ClexJumpLowerBound(segment, static_cast<uint32_t>(forms[f]) << 16);
    uint32_t last = ClexJumpLowerBound(segment, (static_cast<uint32_t>(forms[f]) + 1) << 16);
    if (first == last) continue;
    uint32_t endOffset = last < count ? ClexJumpOffset(segment, last) : segment->validSize;
    if (ScanFoldedRange(lex, data + ClexJumpOffset(segment, first), data + endOffset, rest))
      return 1;
  }
  return 0;
}

}  // namespace

void ClexKeyOf(const char* word, uint8_t key[kKeySize]) {
  std::size_t k = 0;
  for (; k < kKeySize && word[k] != '\0'; ++k) key[k] = static_cast<uint8_t>(word[k]);
  for (; k < kKeySize; ++k) key[k] = 0;
}

int32_t ClexFindSegment(const CLex* lex, const uint8_t key[kKeySize]) {
  // Packed with the first byte highest, keys order as their bytes do.
  uint32_t wanted =
      (static_cast<uint32_t>(key[0]) << 16) | (static_cast<uint32_t>(key[1]) << 8) | key[2];
  if (lex->pairStart == nullptr) return -1;
  uint32_t pair = wanted >> 8;
  uint32_t low = lex->pairStart[pair];
  int32_t at = ClexFindKey(lex->keys + low, lex->pairStart[pair + 1] - low, wanted);
  return at < 0 ? -1 : static_cast<int32_t>(low) + at;
}

int16_t CLex_Scan(const CLex* lex, const CLexSegment* segment, const char* word,
                  CLexVisitor visitor, void* context) {
  if (segment->data == nullptr) return 0;
  if (visitor == nullptr) return ScanExact(lex, segment, word);
  char candidate[talv_limits::kWordBufferSize];
  std::memcpy(candidate, segment->key, kKeySize);
  candidate[kKeySize] = '\0';
  uint32_t length = kKeySize;
  ClexByteCursor cursor{segment->data, segment->data + segment->validSize};
  while (cursor.Remaining() > 0) {
    if (!ClexDecodeEntry(lex, &cursor, candidate, &length)) return 0;
    int16_t verdict = visitor(word, candidate, context);
    if (verdict == 0) return 1;
    if (verdict < 0) return 0;
  }
  return 0;
}

int16_t ClexFindStored(CLex* lex, const char* word, bool caseSensitive) {
  // No stored word is longer than a word buffer holds.
  std::size_t length = strnlen(word, talv_limits::kWordBufferSize);
  if (length > talv_limits::kMaxWordLength || length == 0) return ERR_NOT_FOUND;
  uint8_t key[kKeySize];
  ClexKeyOf(word, key);

  if (caseSensitive) {
    int32_t index = ClexFindSegment(lex, key);
    if (index < 0) return ERR_NOT_FOUND;
    // A one- or two-character word is an index entry of its own.
    if (length < kKeySize) return kCLexFound;
    CLexSegment* segment = lex->segments[index];
    int16_t loaded = loadSeg(lex, segment);
    if (loaded < 0) return loaded;
    return CLex_Scan(lex, segment, word, nullptr, nullptr) == 1 ? kCLexFound : ERR_NOT_FOUND;
  }

  for (int j = 0; j < kCaseVariants; ++j) {
    uint8_t variant[kKeySize];
    CaseVariant(key, j, variant);
    int32_t index = ClexFindSegment(lex, variant);
    if (index < 0) continue;
    if (length < kKeySize) return kCLexFound;
    CLexSegment* segment = lex->segments[index];
    int16_t loaded = loadSeg(lex, segment);
    // An empty segment holds no word, but another case variant may.
    if (loaded == ERR_NOT_FOUND) continue;
    if (loaded < 0) return loaded;
    if (ScanFolded(lex, segment, word) == 1) return kCLexFound;
  }
  return ERR_NOT_FOUND;
}

int16_t CLex_Find(CLex* lex, const char* word, bool caseSensitive) {
  int16_t found = ClexFindStored(lex, word, caseSensitive);
  // A lexicon with a compound section also holds the compounds its parts
  // make; without one, a miss is a miss.
  if (found == ERR_NOT_FOUND && lex->compoundLength != 0) {
    return ClexFindCompound(lex, word, caseSensitive);
  }
  return found;
}

void CLex_Suggest(CLex* lex, const char* word, int16_t depth, CLexScorer scorer,
                  CLexVisitor visitor, void* context) {
  char prefix[kKeySize + 1];
  StrCopy(prefix, sizeof prefix, word);
  int threshold = 100 - depth;
  for (uint32_t i = 0; i < lex->count; ++i) {
    CLexSegment* segment = lex->segments[i];
    char key[kKeySize + 1];
    std::memcpy(key, segment->key, kKeySize);
    key[kKeySize] = '\0';
    if (segment->key[2] == 0) {
      // A one- or two-character word: the key is the word.
      visitor(word, key, context);
      continue;
    }
    if (scorer(prefix, key) < threshold) continue;
    // A segment that cannot be loaded is skipped; loadSeg has logged why.
    if (loadSeg(lex, segment) < 0) continue;
    CLex_Scan(lex, segment, word, visitor, context);
  }
}

namespace {

struct ScorerGate {
  const char* prefix;
  int threshold;
  const CLexScorer* scorers;
  int scorerCount;
};

void ChooseByScorers(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* context) {
  const auto* gate = static_cast<const ScorerGate*>(context);
  for (uint32_t i = 0; i < count; ++i) {
    char key[kKeySize + 1] = {static_cast<char>(keys[i] >> 16), static_cast<char>(keys[i] >> 8),
                              static_cast<char>(keys[i]), '\0'};
    wanted[i] = 0;
    for (int k = 0; k < gate->scorerCount && wanted[i] == 0; ++k) {
      wanted[i] = gate->scorers[k](gate->prefix, key) >= gate->threshold ? 1 : 0;
    }
  }
}

}  // namespace

void CLex_SuggestEntries(CLex* lex, const char* word, int16_t depth, const CLexScorer* scorers,
                         int scorerCount, CLexEntryVisitor visitor, void* context) {
  char prefix[kKeySize + 1];
  StrCopy(prefix, sizeof prefix, word);
  ScorerGate gate{prefix, 100 - depth, scorers, scorerCount};
  CLex_SuggestEntriesChosen(lex, word, ChooseByScorers, &gate, visitor, context);
}

void CLex_SuggestEntriesChosen(CLex* lex, const char* word, CLexKeyChooser chooser, void* chooserContext,
                               CLexEntryVisitor visitor, void* context, const CLexEntryScreen* screen) {
  ClexWalkChosen(lex, word, chooser, chooserContext, false, screen,
                 [&](const CLexEntryView& entry) { visitor(entry, context); });
}
