// Entries of a user dictionary file that are more than a word to accept: an
// exclusion, an auto-change or a conditional change. The plug-in's commands
// add accepted words only, so these go through the engine's own text
// lexicon code, which shares the file with every other program as the
// plug-in does: under the file's lock, other programs' changes merged
// first, the file rewritten whole. A checker that has the file open sees
// the entry once it opens the file again (PluginChecker::reopenPersonal).
#pragma once

#include <string>

namespace tirvak_front {

// Adds word (code page 1252) with a TALV_ACTION_ code and, for a change, the
// word to change it to, to the user dictionary at path, replacing the word's
// entry; the file is made when it is missing. false when it cannot be.
bool AddDictionaryEntry(const std::string& path, const std::string& word, char action,
                        const std::string& other = "");

}  // namespace tirvak_front
