// The engine's block operations: a session's four block slots and the text
// check that walks a block word by word.
#include <cstring>
#include <new>
#include <utility>

#include "block/block.h"
#include "engine/limits.h"
#include "engine/log.h"
#include "engine/session.h"
#include "engine/str_helpers.h"
#include "engine/word_case.h"
#include "engine/word_check.h"
#include "tirvak/talv.h"

namespace {

// The bytes of a word buffer that WordCheckInBuffer wants to be NULs after
// the word.
constexpr std::size_t kZeroedPrefix = 16;

}  // namespace

extern "C" TALV_API int16_t TALV_OpenBlock(int16_t sessionId, char* text, uint32_t length,
                                           uint32_t size, int16_t copy) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_OpenBlock", sessionId, &session);
  if (rc < 0) return rc;
  int16_t id = -1;
  for (int16_t i = 0; i < talv_limits::kMaxBlocks; ++i) {
    if (session->blocks[i] == nullptr) {
      id = i;
      break;
    }
  }
  if (id < 0) {
    LogMessage("TALV_OpenBlock: too many blocks");
    return ERR_TOO_MANY_BLOCKS;
  }
  Block* block = &session->blockStore[id];
  *block = Block{};
  rc = BlockOpen(text, length, size, copy, block);
  if (rc < 0) return rc;
  session->blocks[id] = block;
  return id;
}

extern "C" TALV_API int16_t TALV_CloseBlock(int16_t sessionId, int16_t blockId) {
  Session* session = nullptr;
  Block* block = nullptr;
  int16_t rc = SessionCheckBlockId("TALV_CloseBlock", sessionId, blockId, false, &session, &block);
  if (rc < 0) return rc;
  BlockClose(block);
  session->blocks[blockId] = nullptr;
  return 0;
}

extern "C" TALV_API int16_t TALV_GetBlockInfo(int16_t sessionId, int16_t blockId, uint32_t* length,
                                              uint32_t* size, uint32_t* cursor,
                                              uint32_t* wordCount) {
  Session* session = nullptr;
  Block* block = nullptr;
  int16_t rc = SessionCheckBlockId("TALV_GetBlockInfo", sessionId, blockId, false, &session, &block);
  if (rc < 0) return rc;
  return BlockGetInfo(block, length, size, cursor, wordCount);
}

extern "C" TALV_API int16_t TALV_GetBlockWord(int16_t sessionId, int16_t blockId, char* word,
                                              uint16_t wordSize) {
  Session* session = nullptr;
  Block* block = nullptr;
  int16_t rc = SessionCheckBlockId("TALV_GetBlockWord", sessionId, blockId, false, &session, &block);
  if (rc < 0) return rc;
  return BlockGetWord(block, word, wordSize);
}

extern "C" TALV_API int16_t TALV_NextBlockWord(int16_t sessionId, int16_t blockId) {
  Session* session = nullptr;
  Block* block = nullptr;
  int16_t rc = SessionCheckBlockId("TALV_NextBlockWord", sessionId, blockId, false, &session, &block);
  if (rc < 0) return rc;
  return BlockNextWord(block);
}

extern "C" TALV_API int16_t TALV_ReplaceBlockWord(int16_t sessionId, int16_t blockId,
                                                  const char* newWord) {
  Session* session = nullptr;
  Block* block = nullptr;
  int16_t rc =
      SessionCheckBlockId("TALV_ReplaceBlockWord", sessionId, blockId, false, &session, &block);
  if (rc < 0) return rc;
  if (newWord == nullptr) {
    LogMessage("TALV_ReplaceBlockWord: no new word");
    return ERR_NOT_FOUND;
  }
  return BlockReplaceWord(block, newWord);
}

extern "C" TALV_API int32_t TALV_DelBlockWord(int16_t sessionId, int16_t blockId, char* deleted,
                                              int16_t deletedSize) {
  Session* session = nullptr;
  Block* block = nullptr;
  int16_t rc = SessionCheckBlockId("TALV_DelBlockWord", sessionId, blockId, false, &session, &block);
  if (rc < 0) return rc;
  const uint32_t outSize = deletedSize > 0 ? static_cast<uint32_t>(deletedSize) : 0;
  return BlockDeleteWord(block, deleted, outSize);
}

namespace {

// A word that misses only its period: a lexicon lists etc. with it, and
// the reader leaves a sentence's last period out of the word.
bool AcceptedWithPeriod(Session* session, uint32_t options, const char* word, uint32_t length) {
  if (length == 0 || length + 1 >= talv_limits::kWordBufferSize || word[length - 1] == '.') return false;
  char withPeriod[talv_limits::kWordBufferSize];
  std::memcpy(withPeriod, word, length);
  withPeriod[length] = '.';
  withPeriod[length + 1] = '\0';
  char other[talv_limits::kWordBufferSize];
  return WordCheck(session, options, withPeriod, other, sizeof other, nullptr) == 0;
}

// Whether a change was decided by a piece of the word rather than by the
// whole word: the change then belongs to that piece, and so do the report
// and the replacement (well-knwon proposes known for knwon, not for the
// whole word).
bool PieceDecidedChange(Session* session, uint32_t options, int16_t result, const char* word,
                        uint32_t pieceOffset) {
  if ((result & (CHECK_AUTO_CHANGE | CHECK_CONDITIONAL_CHANGE)) == 0) return false;
  if (pieceOffset > 0) return true;
  char piece[talv_limits::kWordBufferSize];
  if (word[NextPiece(word, options, piece)] == '\0') return false;  // one piece: the word itself
  // The first piece or the whole word: the whole word decides when a
  // lexicon holds it as it stands.
  char other[talv_limits::kWordBufferSize];
  const uint32_t whole = options & ~(TALV_SPLIT_HYPHENATED_WORDS_OPT | TALV_SPLIT_CONTRACTED_WORDS_OPT);
  return (WordCheck(session, whole, word, other, sizeof other, nullptr) & CHECK_MISSPELLED) != 0;
}

}  // namespace

extern "C" TALV_API int16_t TALV_CheckBlock(int16_t sessionId, int16_t blockId, char* word,
                                            uint16_t wordSize, char* otherWord,
                                            uint16_t otherWordSize) {
  Session* session = nullptr;
  Block* block = nullptr;
  int16_t rc = SessionCheckBlockId("TALV_CheckBlock", sessionId, blockId, true, &session, &block);
  if (rc < 0) return rc;
  if (word == nullptr) wordSize = 0;
  if (otherWord == nullptr) otherWordSize = 0;
  const uint32_t options = session->options;
  const bool caseSensitive = (options & TALV_CASE_SENSITIVE_OPT) != 0;
  const bool piecesChecked =
      (options & (TALV_SPLIT_HYPHENATED_WORDS_OPT | TALV_SPLIT_CONTRACTED_WORDS_OPT)) != 0;

  // Each word is checked whole, in a word buffer of its own, whatever the
  // size of the caller's buffer; the caller receives what fits of it. Each
  // word is read once: moving on and the doubled-word test use what was
  // read (the word before the current one is the one read last time round,
  // kept in the other of two buffers).
  char buffers[2][talv_limits::kWordBufferSize];
  char* current = buffers[0];
  char* previous = buffers[1];
  uint32_t previousLength = 0;
  bool havePrevious = false;
  int16_t afterPrevious = 0;
  uint32_t currentLength = 0;
  // A word is read over NULs, which WordCheckInBuffer needs after it.
  std::memset(current, 0, kZeroedPrefix);
  int16_t after = BlockReadWord(block, current, &currentLength);
  if (after < 0) return CHECK_END_OF_BLOCK;
  for (;;) {
    uint32_t pieceOffset = 0;
    int16_t result =
        WordCheckInBuffer(session, options, current, currentLength, otherWord, otherWordSize, &pieceOffset);
    if ((result & CHECK_MISSPELLED) != 0 && after == '.' && AcceptedWithPeriod(session, options, current, currentLength)) {
      result = 0;
    }
    if ((options & TALV_REPORT_DOUBLED_WORD_OPT) != 0) {
      // Words of different lengths are never the same word, folded or not.
      int16_t doubled = 0;
      if (!havePrevious) {
        doubled = BlockIsDoubled(block, caseSensitive);
      } else if (previousLength == currentLength) {
        doubled = BlockIsDoubledWith(block, caseSensitive, current, previous, afterPrevious);
      }
      if (doubled == 1) result |= CHECK_DOUBLED_WORD;
    }
    if (piecesChecked && ((result & CHECK_MISSPELLED) != 0 ||
                          PieceDecidedChange(session, options, result, current, pieceOffset))) {
      // Report the piece that failed, with the cursor on it, so that it is
      // the piece that a replacement takes the place of.
      if (pieceOffset > currentLength) pieceOffset = 0;
      if (pieceOffset > 0) BlockSetCursor(block, BlockWordStart(block) + pieceOffset);
      char piece[talv_limits::kWordBufferSize];
      NextPiece(current + pieceOffset, options, piece);
      StrCopy(current, talv_limits::kWordBufferSize, piece);
    }
    if (result != 0) {
      if (wordSize > 0) StrCopy(word, wordSize, current);
      return result;
    }
    if (BlockNextWordAfter(block, currentLength) < 0) return CHECK_END_OF_BLOCK;
    std::swap(current, previous);
    previousLength = currentLength;
    afterPrevious = after;
    havePrevious = true;
    std::memset(current, 0, kZeroedPrefix);
    after = BlockReadWord(block, current, &currentLength);
    if (after < 0) return CHECK_END_OF_BLOCK;
  }
}
