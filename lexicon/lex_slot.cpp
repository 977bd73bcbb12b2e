/*
 * Implements the TALV entry points over a session's lexicon slots. Opening or creating makes a
 * zero-filled LexSlot for the lowest empty slot, fills it, and stores it in the session only once
 * that succeeds; closing frees it and empties the slot again. Each entry point first checks the
 * session id, and where one is given the lexicon id. Compressed lexicons can only be opened,
 * closed and described: clearing, adding and listing refuse anything but a text lexicon.
 */
#include "lexicon/lex_slot.h"

#include <new>

#include "engine/limits.h"
#include "engine/log.h"
#include "engine/session.h"
#include "engine/str_helpers.h"
#include "engine/word_form.h"
#include "lexicon/tlex_file.h"
#include "tirvak/talv.h"

namespace {

// The lowest empty slot of the session, or -1.
int16_t LowestFreeSlot(const Session* session) {
  // Scanned from 0, so freed ids are reused lowest first: with slots 0 and 2 taken, 1 is returned.
  for (int16_t i = 0; i < talv_limits::kMaxLexicons; ++i) {
    if (session->lexicons[i] == nullptr) return i;
  }
  return -1;
}

// Finds the lowest empty slot and makes a zero-filled record for it (both
// bodies empty); the slot itself stays empty until the lexicon is ready.
// Logs "<operation>: too many lexicons" or "<operation>: out of memory".
int16_t PrepareSlot(const char* operation, const Session* session, int16_t* id, LexSlot** slot) {
  *id = LowestFreeSlot(session);
  if (*id < 0) {
    LogMessage("%s: too many lexicons", operation);
    return ERR_TOO_MANY_LEXICONS;
  }
  *slot = new (std::nothrow) LexSlot{};
  if (*slot == nullptr) {
    LogMessage("%s: out of memory", operation);
    return ERR_OUT_OF_MEMORY;
  }
  return 0;
}

// Only these action codes reach TLex_Add; any other is refused first with ERR_UNKNOWN_ACTION.
bool IsKnownAction(int16_t action) {
  switch (action) {
    case 'a':
    case 'A':
    case 'c':
    case 'C':
    case 'e':
    case 'i':
      return true;
    default:
      return false;
  }
}

// The path is read from whichever body matches the slot's kind, since only that body was filled.
const char* SlotPath(const LexSlot* slot) {
  return slot->kind == kLexKindCompressed ? slot->compressed.path : slot->text.path;
}

}  // namespace

extern "C" TALV_API int16_t TALV_OpenLex(int16_t sessionId, const char* path, uint32_t budget) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_OpenLex", sessionId, &session);
  if (rc < 0) return rc;
  int16_t id = -1;
  LexSlot* slot = nullptr;
  rc = PrepareSlot("TALV_OpenLex", session, &id, &slot);
  if (rc < 0) return rc;
  // A null path is treated as the empty string, so the probes and the log message always get a
  // valid string.
  if (path == nullptr) path = "";
  // A file that is not a compressed lexicon is read as a text lexicon.
  slot->kind = kLexKindCompressed;
  // Probed as compressed first; only ERR_BAD_FORMAT falls back to the text probe, and any other
  // error is returned as it is.
  rc = CLex_Probe(path, &slot->language);
  if (rc == ERR_BAD_FORMAT) {
    slot->kind = kLexKindText;
    rc = TLex_Probe(path, &slot->language);
  }
  if (rc >= 0) {
    rc = slot->kind == kLexKindCompressed ? CLex_Open(path, budget, &slot->compressed)
                                          : TLex_OpenLazy(path, &slot->text);
  }
  // The slot was never stored in the session, so deleting it is enough and the id stays free.
  if (rc < 0) {
    delete slot;
    return rc;
  }
  session->lexicons[id] = slot;
  SessionNoteLexicons(session);
  LogMessage("TALV_OpenLex: %s opened; id=%hd", path, id);
  return id;
}

extern "C" TALV_API int16_t TALV_CreateLex(int16_t sessionId, const char* path, int16_t language) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_CreateLex", sessionId, &session);
  if (rc < 0) return rc;
  int16_t id = -1;
  LexSlot* slot = nullptr;
  rc = PrepareSlot("TALV_CreateLex", session, &id, &slot);
  if (rc < 0) return rc;
  slot->kind = kLexKindText;
  slot->language = language;
  rc = TLex_Create(path, language, &slot->text);
  if (rc < 0) {
    delete slot;
    return rc;
  }
  session->lexicons[id] = slot;
  SessionNoteLexicons(session);
  // A null or empty path is logged as "temp. lex" instead of the path.
  bool memoryOnly = path == nullptr || path[0] == '\0';
  LogMessage("TALV_CreateLex: %s created; id=%hd", memoryOnly ? "temp. lex" : path, id);
  return id;
}

extern "C" TALV_API int16_t TALV_CloseLex(int16_t sessionId, int16_t lexId) {
  Session* session = nullptr;
  LexSlot* slot = nullptr;
  int16_t rc = SessionCheckLexId("TALV_CloseLex", sessionId, lexId, &session, &slot);
  if (rc < 0) return rc;
  // A text lexicon's file is already up to date: nothing is written here.
  if (slot->kind == kLexKindCompressed) {
    CLex_Close(&slot->compressed);
  } else {
    TLex_Close(&slot->text);
  }
  LogMessage("TALV_CloseLex: %hd closed", lexId);
  // The record is freed and its pointer cleared, so LowestFreeSlot can hand out the id again.
  delete slot;
  session->lexicons[lexId] = nullptr;
  SessionNoteLexicons(session);
  return 0;
}

extern "C" TALV_API int16_t TALV_ClearLex(int16_t sessionId, int16_t lexId) {
  Session* session = nullptr;
  LexSlot* slot = nullptr;
  int16_t rc = SessionCheckLexId("TALV_ClearLex", sessionId, lexId, &session, &slot);
  if (rc < 0) return rc;
  // Called before the kind check, so even a refused call drops the session's remembered checks.
  SessionForgetChecks(session);
  if (slot->kind != kLexKindText) {
    LogMessage("TALV_ClearLex: read only lex");
    return ERR_READ_ONLY_LEXICON;
  }
  rc = TLex_Clear(&slot->text);
  return rc < 0 ? rc : 0;
}

extern "C" TALV_API int16_t TALV_AddToLex(int16_t sessionId, int16_t lexId, const char* word,
                                          int16_t action, const char* otherWord,
                                          int16_t updateFile) {
  Session* session = nullptr;
  LexSlot* slot = nullptr;
  int16_t rc = SessionCheckLexId("TALV_AddToLex", sessionId, lexId, &session, &slot);
  if (rc < 0) return rc;
  // Adding also reads in what other processes wrote to a shared file.
  SessionForgetChecks(session);
  if (slot->kind != kLexKindText) {
    LogMessage("TALV_AddToLex: read only lex");
    return ERR_READ_ONLY_LEXICON;
  }
  if (!IsKnownAction(action)) {
    LogMessage("TALV_AddToLex: unknown action %hd", action);
    return ERR_UNKNOWN_ACTION;
  }
  char normal[talv_limits::kWordBufferSize];
  // An empty entry would accept every empty piece of a hyphenated word.
  if (NormalizeWord(word != nullptr ? word : "", session->options, normal) == 0) {
    LogMessage("TALV_AddToLex: empty word");
    return ERR_UNSUPPORTED;
  }
  // Only the low byte of updateFile is passed on: 0x100 becomes 0, and 0x101 becomes 1.
  rc = TLex_Add(&slot->text, normal, action, otherWord, updateFile & 0xFF);
  return rc < 0 ? rc : 0;
}

extern "C" TALV_API int32_t TALV_GetLex(int16_t sessionId, int16_t lexId, char* buffer,
                                        uint32_t size) {
  Session* session = nullptr;
  LexSlot* slot = nullptr;
  int16_t rc = SessionCheckLexId("TALV_GetLex", sessionId, lexId, &session, &slot);
  if (rc < 0) return rc;
  if (slot->kind != kLexKindText) {
    LogMessage("TALV_GetLex: unsupported action");
    return ERR_UNSUPPORTED;
  }
  // With no buffer, the size is forced to 0, so TLex_Get is never given a nonzero size without a
  // buffer.
  if (buffer == nullptr) size = 0;
  return TLex_Get(&slot->text, buffer, size);
}

extern "C" TALV_API int16_t TALV_GetLexInfo(int16_t sessionId, int16_t lexId, uint32_t* size,
                                            int16_t* kind, int16_t* language, char* fileName) {
  Session* session = nullptr;
  LexSlot* slot = nullptr;
  int16_t rc = SessionCheckLexId("TALV_GetLexInfo", sessionId, lexId, &session, &slot);
  if (rc < 0) return rc;
  if (kind != nullptr) *kind = slot->kind;
  if (language != nullptr) *language = slot->language;
  if (size != nullptr) {
    *size = 0;
    if (slot->kind == kLexKindText) TLex_GetSize(&slot->text, size);
  }
  if (fileName != nullptr) {
    const char* path = SlotPath(slot);
    // The file name is the part after the last '/'. A path without one is copied whole, limited to
    // kPathBufferSize.
    const char* lastSeparator = StrFindLastChar(path, '/');
    StrCopy(fileName, talv_limits::kPathBufferSize,
            lastSeparator != nullptr ? lastSeparator + 1 : path);
  }
  return 0;
}
