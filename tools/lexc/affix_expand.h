// The affix expander: every word form that a Hunspell dictionary accepts
// outside compounds, listed from its stems (.dic) and affix rules (.aff).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lexc/affix_file.h"

namespace lexc {

struct DictionaryEntry {
  std::u32string word;  // ignored characters removed
  FlagSet flags;
};

struct DictionaryStats {
  std::size_t entries = 0;     // stems read
  std::size_t multiWord = 0;   // entries of several words: no single word to list
  std::size_t badFlags = 0;    // entries whose flags the affix file cannot read
  std::size_t badText = 0;     // entries that are not text of the file's encoding
};

// Parses a dictionary: its count line, then one stem a line, "stem[/flags]"
// followed by optional descriptions. False, with the reason, when the first
// line is not the number of entries. wordPairs, when given, receives the
// entries of exactly two words, written without their space (a compound
// spelled like one of them is refused).
bool ParseDictionary(const AffixFile& aff, std::string_view bytes,
                     std::vector<DictionaryEntry>* entries, DictionaryStats* stats,
                     std::string* error, std::vector<std::u32string>* wordPairs = nullptr);

// One word form and where it comes from, for callers that need more than
// its text.
struct WordForm {
  std::u32string_view text;
  const DictionaryEntry* stem;
  const AffixRule* prefix;   // or nullptr
  const AffixRule* suffix;   // the suffix on the stem, or nullptr
  const AffixRule* suffix2;  // a suffix on top of `suffix`, or nullptr
};

// Calls visit for every form that the dictionary accepts as a word of its
// own: each stem that is not forbidden, only for compounds, or in need of an
// affix; each of its prefixed and suffixed forms by the rules' conditions,
// cross products, continuation classes (one suffix on another, affixes
// enabled by another's continuation), NEEDAFFIX and CIRCUMFIX; and, where
// the affix file converts input (ICONV) into a character that code page 1252
// lacks ("ij" into "ĳ"), the forms spelled as the input is. Words a stem
// marks as forbidden are left out however they are made. A form may be
// visited more than once.
void ExpandDictionary(const AffixFile& aff, const std::vector<DictionaryEntry>& entries,
                      const std::function<void(const WordForm&)>& visit);

// The places a form may take in a compound.
inline constexpr uint8_t kCompoundBegin = 1;
inline constexpr uint8_t kCompoundMiddle = 2;
inline constexpr uint8_t kCompoundEnd = 4;

// Whether the affix file lets words join into compounds at all.
inline bool Compounds(const AffixFile& aff) {
  return aff.compoundFlag != 0 || aff.compoundBegin != 0 || aff.compoundMiddle != 0 ||
         aff.compoundEnd != 0;
}

// Calls visit for every form that may stand inside a compound, with the
// places it may take (kCompoundBegin and the rest): a stem or an affixed form
// whose flags, or its affixes' continuation flags, include COMPOUNDFLAG,
// COMPOUNDBEGIN, COMPOUNDMIDDLE or COMPOUNDEND. Forms valid only in
// compounds are visited too. A prefix keeps a form to the beginning and a
// suffix to the end unless it carries COMPOUNDPERMITFLAG; a stem or an
// affix with COMPOUNDFORBIDFLAG keeps it out of compounds. With allForms, every other
// form is visited too, with places 0 (for callers that also need the forms
// that stand in compounds only by COMPOUNDRULE or a join pattern's flags).
void ExpandCompoundParts(const AffixFile& aff, const std::vector<DictionaryEntry>& entries,
                         const std::function<void(const WordForm&, uint8_t)>& visit,
                         bool allForms = false);

}  // namespace lexc
