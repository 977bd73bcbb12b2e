// Sessions: the engine's unit of state, and the id checks that every engine
// operation makes before it does any work.
#pragma once

#include <cstdint>

#include "block/block.h"
#include "engine/limits.h"

struct LexSlot;
struct WordMemo;

struct Session {
  LexSlot* lexicons[talv_limits::kMaxLexicons];  // null: free slot; index = lexicon id
  Block* blocks[talv_limits::kMaxBlocks];        // null: free slot; index = block id
  // Where each open block lies: a text opens a block for every sentence,
  // and a block of the session's own costs no allocation.
  Block blockStore[talv_limits::kMaxBlocks];
  int16_t language;                              // two ASCII letters, first in the high byte
  uint32_t options;                              // the option word
  // One past the highest taken lexicon slot, so that the lookups of every
  // word stop there instead of passing over the empty slots above it.
  int16_t lexiconEnd;
  // Raised by every change of the options, the language or the lexicons:
  // word checks remembered under an older value are not used again.
  uint64_t checkGeneration;
  WordMemo* wordMemo;  // recent word checks; null until the first is kept
};

// Null or an open session; the index is the session id.
extern Session* sessionTable[talv_limits::kMaxSessions];

// Logs the bad session id and returns the failure code: the rare side of
// SessionCheckId, which every word check makes.
int16_t SessionBadId(const char* operation, int16_t sessionId);

// The id checks, in the order every operation makes them. Each logs
// "<operation>: bad session id %hd" (or lex id, block id) and returns the
// failure code, or returns 0 and hands out what the ids name.
inline int16_t SessionCheckId(const char* operation, int16_t sessionId, Session** session) {
  if (sessionId < 0 || sessionId >= talv_limits::kMaxSessions || sessionTable[sessionId] == nullptr) {
    return SessionBadId(operation, sessionId);
  }
  *session = sessionTable[sessionId];
  return 0;
}
int16_t SessionCheckLexId(const char* operation, int16_t sessionId, int16_t lexId,
                          Session** session, LexSlot** slot);
// quietBlock: a bad block id is answered without a log line.
int16_t SessionCheckBlockId(const char* operation, int16_t sessionId, int16_t blockId,
                            bool quietBlock, Session** session, Block** block);

// Brings lexiconEnd up to date after a lexicon slot was taken or emptied.
void SessionNoteLexicons(Session* session);

// The options or lexicons of the session change (or may have changed): no
// word check remembered so far is used again.
void SessionForgetChecks(Session* session);

// How long opening a session waits for the system-wide lock. Tests shorten
// it; the library's value is talv_limits::kSessionLockWaitMs.
void SessionSetLockWaitMs(int waitMs);
