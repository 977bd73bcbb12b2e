// Which language lexicon a name means. Front ends take the names users and
// editors give: a language tag (en_US, en-GB, en), the dictionary names that
// ispell-compatible programs accept (american, british, english), or the
// path of a compressed lexicon file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tirvak_front {

struct LexiconChoice {
  std::string tag;   // en_US, en_GB; empty for a lexicon named by its path
  std::string path;  // the compressed lexicon file
  int16_t language = 0;
};

// One language lexicon that may be installed.
struct KnownLanguage {
  const char* tag;       // the lexicon file is <tag>1.CLX
  int16_t language;      // two ASCII letters, the first in the high byte
  const char* const* aliases;  // other names for it, lower case, null-terminated
};
const std::vector<KnownLanguage>& KnownLanguages();

// The tags of the language lexicons installed in lexiconDir, in the order
// of KnownLanguages.
std::vector<std::string> InstalledLanguages(const std::string& lexiconDir);

// Resolves name; false with a message for the user when it names no
// lexicon there is.
bool ChooseLexicon(const std::string& name, const std::string& lexiconDir, LexiconChoice* choice,
                   std::string* error);

}  // namespace tirvak_front
