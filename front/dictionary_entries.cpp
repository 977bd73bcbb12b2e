#include "front/dictionary_entries.h"

#include "tirvak/talv.h"

namespace tirvak_front {

namespace {

// A user dictionary made here is of no language, as the plug-in makes them.
constexpr int16_t kNoLanguage = 0x7878;

}  // namespace

bool AddDictionaryEntry(const std::string& path, const std::string& word, char action,
                        const std::string& other) {
  if (word.empty() || path.empty()) return false;
  int16_t session = TALV_OpenSession();
  if (session < 0) return false;
  // An entry is stored as given: no possessive ending is taken off.
  TALV_SetOption(session, TALV_STRIP_POSSESSIVES_OPT, 0);
  int16_t lexicon = TALV_OpenLex(session, path.c_str(), 0);
  if (lexicon < 0) lexicon = TALV_CreateLex(session, path.c_str(), kNoLanguage);
  bool added = false;
  if (lexicon >= 0) {
    added = TALV_AddToLex(session, lexicon, word.c_str(), static_cast<unsigned char>(action),
                          other.empty() ? nullptr : other.c_str(), 1) == 0;
  }
  TALV_CloseSession(session);
  return added;
}

}  // namespace tirvak_front
