// Hunspell dictionaries made ready for unmunch, which lists every word form
// that a stem and its affix flags give. unmunch reads the dictionary file
// naively: it takes everything after a stem's '/' as flags, so a
// description that follows the flags (en_GB's "abandonware/M<TAB>Noun:
// uncountable") would be read as more flags and give forms that are no
// words; it also lists stems that are only valid inside compounds. The
// affix file and dictionary written here leave out what it would get wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace english {

struct HunspellStems {
  std::string aff;  // the affix file without a byte order mark
  std::string dic;  // the count line, then the entries kept, each "stem[/flags]"
  std::size_t kept = 0;
  std::size_t dropped = 0;  // compound-only or forbidden stems
};

// Prepares an affix file and a dictionary in UTF-8 (the text is passed
// through as it is). False, with the reason, for a dictionary without its
// count line, or an affix file that uses what this preparation cannot
// honour: another encoding than UTF-8 (the forms unmunch lists are compiled
// as UTF-8), flags other than single characters, flag aliases, or stems
// that are no words on their own (NEEDAFFIX, PSEUDOROOT, CIRCUMFIX).
bool PrepareHunspellStems(std::string_view aff, std::string_view dic, HunspellStems* stems,
                          std::string* error);

}  // namespace english
