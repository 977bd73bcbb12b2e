// Hunspell affix files (.aff) as the affix expander reads them: the affix
// rules, the flags that give stems and affixes a meaning of their own, and
// the compound directives. Text is held as code points (UTF-32), whatever
// encoding the file names with SET; flags are numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lexc/word_list.h"  // DecodeUtf8, EncodeUtf8

namespace lexc {

// A flag as a number: a byte (single-character flags), two bytes (FLAG
// long: first byte high), a decimal number (FLAG num) or a code point
// (FLAG UTF-8). 0 is no flag.
using AffixFlag = uint32_t;
using FlagSet = std::vector<AffixFlag>;  // sorted, unique

bool HasFlag(const FlagSet& flags, AffixFlag flag);

// An affix condition: one element a character, each a set of characters
// (a bracket group) or its complement ([^...]), or any character (".").
struct AffixCondition {
  struct Element {
    bool any = false;
    bool negated = false;
    std::u32string chars;
  };
  std::vector<Element> elements;

  // Whether the condition holds at the start (prefixes) or the end
  // (suffixes) of word; false for a word shorter than the condition.
  bool MatchesStart(std::u32string_view word) const;
  bool MatchesEnd(std::u32string_view word) const;
};

struct AffixRule {
  AffixFlag flag = 0;
  bool cross = false;   // may combine with an affix of the other kind
  std::u32string strip;   // taken from the stem
  std::u32string append;  // put in its place
  FlagSet continuation;   // flags of the affixed form
  AffixCondition condition;
};

enum class FlagType { kChar, kLong, kNum, kUtf8 };

struct AffixFile {
  std::string encoding = "ISO8859-1";  // SET
  FlagType flagType = FlagType::kChar;
  std::vector<FlagSet> aliases;  // AF, numbered from 1
  bool morphAliases = false;     // AM: dictionary descriptions are numbers
  std::vector<AffixRule> prefixes;
  std::vector<AffixRule> suffixes;
  AffixFlag needAffix = 0;       // NEEDAFFIX (or its old name PSEUDOROOT)
  AffixFlag circumfix = 0;
  AffixFlag forbiddenWord = 0;
  AffixFlag onlyInCompound = 0;
  AffixFlag keepCase = 0;
  bool fullStrip = false;        // FULLSTRIP: an affix may strip the whole stem
  std::u32string ignore;         // IGNORE: characters left out of words
  std::vector<std::pair<std::u32string, std::u32string>> inputConversions;  // ICONV

  // Compounding.
  AffixFlag compoundFlag = 0;
  AffixFlag compoundBegin = 0;
  AffixFlag compoundMiddle = 0;
  AffixFlag compoundEnd = 0;
  AffixFlag compoundPermit = 0;
  AffixFlag compoundForbid = 0;
  int compoundMin = 3;           // COMPOUNDMIN; 0 and 1 mean 1
  int compoundWordMax = 0;       // COMPOUNDWORDMAX; 0: no limit
  bool checkCompoundCase = false;
  bool checkCompoundDup = false;
  bool checkCompoundTriple = false;
  bool simplifiedTriple = false;  // SIMPLIFIEDTRIPLE: "ss" + "s..." may be written "ss..."
  bool checkCompoundRep = false;  // CHECKCOMPOUNDREP: see `replacements`
  // REP from to, those without '^' or '$' anchors: a compound that turns into
  // a word of the dictionary by one of them is refused under CHECKCOMPOUNDREP.
  std::vector<std::pair<std::u32string, std::u32string>> replacements;
  // CHECKCOMPOUNDPATTERN end[/flag] begin[/flag] [replacement]: a compound
  // may not join a part ending with `end` (whose stem has `endFlag`, when
  // given) to one beginning with `begin` (whose stem has `beginFlag`).
  // `unmodified` marks an end of "0": the first part must be a bare stem.
  struct CompoundPattern {
    std::u32string end;
    std::u32string begin;
    AffixFlag endFlag = 0;
    AffixFlag beginFlag = 0;
    std::u32string replacement;
    bool unmodified = false;
  };
  std::vector<CompoundPattern> compoundPatterns;
  // COMPOUNDRULE: each a sequence of flags, each flag followed by an
  // optional '*' (any number) or '?' (at most one): stored as (flag, mark).
  struct RuleItem {
    AffixFlag flag;
    char mark;  // 0, '*' or '?'
  };
  std::vector<std::vector<RuleItem>> compoundRules;
};

// Parses an affix file. False, with the reason, for what cannot be read: an
// encoding iconv does not know, or affix rules cut short or malformed.
bool ParseAffixFile(std::string_view bytes, AffixFile* aff, std::string* error);

// The flags of a dictionary entry or an affix's continuation: the text after
// '/', by the file's flag type, or an AF alias number. False for text that is
// no flag string of that type.
bool DecodeFlags(const AffixFile& aff, std::string_view text, FlagSet* flags);

// Text of the file's encoding as code points; false when it is not valid
// text of that encoding.
bool DecodeText(const AffixFile& aff, std::string_view text, std::u32string* out);

}  // namespace lexc
