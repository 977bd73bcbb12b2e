/*
 * Holds the table of open sessions and the id checks every operation makes before it works.
 * Opening takes a file lock shared by the user's processes only while it finds and fills a free
 * table slot. Closing closes every lexicon and block the session holds, then frees its word memo
 * and the session itself. Changes to options, language or lexicons raise checkGeneration, so word
 * checks remembered under an older generation are not used again.
 */
#include "engine/session.h"

#include <new>

#include "engine/log.h"
#include "engine/word_memo.h"
#include "platform/lock.h"
#include "tirvak/talv.h"

Session* sessionTable[talv_limits::kMaxSessions] = {};

namespace {

int sessionLockWaitMs = talv_limits::kSessionLockWaitMs;

// Session opening in every process of the user takes turns through this lock.
PlatformLock TakeSessionLock() {
  char path[talv_limits::kPathBufferSize];
  // When no lock path can be built, an empty PlatformLock comes back and opening goes on without
  // the lock.
  if (!PlatformNamedLockPath("TALV_Mutex", path, sizeof path)) return PlatformLock{};
  return PlatformLockFile(path, sessionLockWaitMs);
}

}  // namespace

void SessionSetLockWaitMs(int waitMs) { sessionLockWaitMs = waitMs; }

void SessionNoteLexicons(Session* session) {
  // Scans down from the top slot: with slots 0 and 5 taken, end stops at 6; with none taken, it is
  // 0.
  int16_t end = talv_limits::kMaxLexicons;
  while (end > 0 && session->lexicons[end - 1] == nullptr) --end;
  session->lexiconEnd = end;
  SessionForgetChecks(session);
}

// Each call gives a new generation value; a 64-bit counter does not wrap in practice.
void SessionForgetChecks(Session* session) { ++session->checkGeneration; }

int16_t SessionBadId(const char* operation, int16_t sessionId) {
  LogMessage("%s: bad session id %hd", operation, sessionId);
  return ERR_BAD_SESSION;
}

int16_t SessionCheckLexId(const char* operation, int16_t sessionId, int16_t lexId,
                          Session** session, LexSlot** slot) {
  int16_t rc = SessionCheckId(operation, sessionId, session);
  if (rc < 0) return rc;
  if (lexId < 0 || lexId >= talv_limits::kMaxLexicons || (*session)->lexicons[lexId] == nullptr) {
    LogMessage("%s: bad lex id %hd", operation, lexId);
    return ERR_BAD_LEXICON;
  }
  *slot = (*session)->lexicons[lexId];
  return 0;
}

int16_t SessionCheckBlockId(const char* operation, int16_t sessionId, int16_t blockId,
                            bool quietBlock, Session** session, Block** block) {
  int16_t rc = SessionCheckId(operation, sessionId, session);
  if (rc < 0) return rc;
  // The range test comes first, so blocks is never indexed out of bounds.
  if (blockId < 0 || blockId >= talv_limits::kMaxBlocks || (*session)->blocks[blockId] == nullptr) {
    if (!quietBlock) LogMessage("%s: bad block id %hd", operation, blockId);
    return ERR_BAD_BLOCK;
  }
  *block = (*session)->blocks[blockId];
  return 0;
}

extern "C" TALV_API int16_t TALV_OpenSession(void) {
  // The open goes on without the lock once the bound has passed.
  PlatformLock lock = TakeSessionLock();
  int16_t id = -1;
  for (int16_t i = 0; i < talv_limits::kMaxSessions; ++i) {
    if (sessionTable[i] == nullptr) {
      id = i;
      break;
    }
  }
  if (id < 0) {
    PlatformUnlock(&lock);
    LogMessage("TALV_OpenSession: too many sessions");
    return ERR_TOO_MANY_SESSIONS;
  }
  // Session{} value-initializes every member: all slots null, lexiconEnd 0 and wordMemo null.
  Session* session = new (std::nothrow) Session{};
  if (session == nullptr) {
    LogMessage("TALV_OpenSession: out of memory");
    PlatformUnlock(&lock);
    return ERR_OUT_OF_MEMORY;
  }
  // The slot is filled while the lock is still held, so that finding and claiming the slot happen
  // together under it.
  sessionTable[id] = session;
  PlatformUnlock(&lock);
  session->language = static_cast<int16_t>(TALV_NEW_SESSION_LANGUAGE);
  session->options = TALV_NEW_SESSION_OPTIONS;
  session->checkGeneration = 1;  // memo entries of generation 0 are empty
  LogMessage("TALV_OpenSession: session opened");
  return id;
}

extern "C" TALV_API int16_t TALV_CloseSession(int16_t sessionId) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_CloseSession", sessionId, &session);
  if (rc < 0) return rc;
  // What the session holds is closed lowest slot first; the results are not
  // examined.
  for (int16_t lexId = 0; lexId < talv_limits::kMaxLexicons; ++lexId) {
    // TALV_CloseLex and TALV_CloseBlock check the ids again and empty the slots themselves.
    if (session->lexicons[lexId] != nullptr) TALV_CloseLex(sessionId, lexId);
  }
  for (int16_t blockId = 0; blockId < talv_limits::kMaxBlocks; ++blockId) {
    if (session->blocks[blockId] != nullptr) TALV_CloseBlock(sessionId, blockId);
  }
  // Only the pointer lives in the session, so the memo is freed before the session is deleted.
  WordMemoDelete(session->wordMemo);
  delete session;
  sessionTable[sessionId] = nullptr;
  LogMessage("TALV_CloseSession: Session %hd closed", sessionId);
  return 0;
}

extern "C" TALV_API int32_t TALV_SetOption(int16_t sessionId, uint32_t option, int32_t value) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_SetOption", sessionId, &session);
  if (rc < 0) return rc;
  // Every call forgets the remembered checks, even one that leaves the value unchanged.
  SessionForgetChecks(session);
  if (option == TALV_LANGUAGE_OPT) {
    int16_t previous = session->language;
    // Only the low 16 bits are kept: a value of 0x00010041 stores 0x0041.
    session->language = static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
    return previous;
  }
  // An option word with several bits reports 1 when any of them was set; a nonzero value then sets
  // all of them, and zero clears all of them.
  int32_t wasSet = (session->options & option) != 0 ? 1 : 0;
  if (value != 0) {
    session->options |= option;
  } else {
    session->options &= ~option;
  }
  return wasSet;
}

extern "C" TALV_API int32_t TALV_GetOption(int16_t sessionId, uint32_t option) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_GetOption", sessionId, &session);
  if (rc < 0) return rc;
  if (option == TALV_LANGUAGE_OPT) return session->language;
  return (session->options & option) != 0 ? 1 : 0;
}
