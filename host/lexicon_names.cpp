/*
 * Builds lexicon file names as a prefix plus a name in one 256-byte buffer. It also swaps the
 * session's language lexicon together with its companion text lexicon. setLanguageLexicon rewrites
 * the caller's path in place through MakeCompanionName after the first open.
 */
#include "host/lexicon_names.h"

#include <cstring>

#include "tirvak/talv.h"

namespace {

// The languages with a phonetic code: American ("am") and British ("br")
// English.
constexpr int16_t kAmerican = 0x616d;
constexpr int16_t kBritish = 0x6272;

}  // namespace

std::size_t LexiconFileName::roomAfter() const { return sizeof text - prefixLength; }

void LexiconFileName::setPrefix(const char* prefix) {
  // The prefix is cut to leave one byte for the NUL, so a 300-byte prefix keeps 255.
  prefixLength = strnlen(prefix, sizeof text - 1);
  std::memcpy(text, prefix, prefixLength);
  text[prefixLength] = '\0';
}

void LexiconFileName::setName(const char* name) {
  // roomAfter counts the NUL, so one byte less is copied. With a 250-byte prefix the room is 6,
  // and at most 5 name bytes go in.
  std::size_t length = strnlen(name, roomAfter() - 1);
  std::memcpy(text + prefixLength, name, length);
  text[prefixLength + length] = '\0';
}

bool MakeCompanionName(char* fileName) {
  std::size_t length = std::strlen(fileName);
  if (length < 5) return false;
  std::memcpy(fileName + length - 5, ".TLX", 5);
  return true;
}

int16_t setLanguageLexicon(char* path, int16_t language) {
  int16_t session = g_host.sessionId;
  TALV_SetOption(session, TALV_SUGGEST_PHONETIC_OPT,
                 language == kAmerican || language == kBritish ? 1 : 0);
  // Old ids are reset to -1 as soon as they are closed. A failed open then leaves the error code,
  // never a stale slot.
  if (g_host.langLexId >= 0) {
    TALV_CloseLex(session, g_host.langLexId);
    g_host.langLexId = -1;
  }
  if (g_host.langTextLexId >= 0) {
    TALV_CloseLex(session, g_host.langTextLexId);
    g_host.langTextLexId = -1;
  }
  g_host.langLexId = TALV_OpenLex(session, path, 0);
  // A name too short to have a companion opens none.
  if (MakeCompanionName(path)) g_host.langTextLexId = TALV_OpenLex(session, path, 0);
  TALV_SetOption(session, TALV_LANGUAGE_OPT, language);
  return g_host.langLexId;
}
