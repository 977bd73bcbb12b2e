// The block commands: a script hands over a whole text, has it checked
// sentence by sentence and word by word, replaces, ignores or deletes the
// words reported, reads or replaces the current sentence, follows every
// change through its replace procedure, and takes the corrected text back.
#include <cstring>

#include "engine/limits.h"
#include "engine/str_helpers.h"
#include "host/change_report.h"
#include "host/checked_text.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/sentence_reader.h"
#include "platform/movable_memory.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {

constexpr int kParam1 = TIRVAK_FIRST_PARAM_SLOT;
constexpr int kParam2 = TIRVAK_FIRST_PARAM_SLOT + 1;
constexpr int kParam3 = TIRVAK_FIRST_PARAM_SLOT + 2;
constexpr std::size_t kWordSize = talv_limits::kWordBufferSize;
constexpr int32_t kSentenceSize = checked_text_limits::kSentenceSize;
constexpr int32_t kLengthFieldSize = 4;

// The result bits that make TIRVcheckBlock stop and report the word.
constexpr int16_t kReportBits = CHECK_MISSPELLED | CHECK_CONDITIONAL_CHANGE | CHECK_UNCAPPED |
                                CHECK_MIXED_CASE | CHECK_MIXED_DIGITS | CHECK_DOUBLED_WORD;
static_assert(kReportBits == 0xBD);

// The open text, unless the replace procedure is running: its changes are
// being reported from the text as it stands, so nothing may change or
// release it before they are written back.
CheckedText* TextOpenForChange() {
  return g_host.inReplaceProcedure ? nullptr : g_host.curBlock;
}

// The sentence open in an engine block, or null.
CheckedText* OpenSentence() {
  CheckedText* text = TextOpenForChange();
  return text != nullptr && text->blockId >= 0 ? text : nullptr;
}

uint32_t BlockCursor(const CheckedText& text) {
  uint32_t cursor = 0;
  TALV_GetBlockInfo(g_host.sessionId, text.blockId, nullptr, nullptr, &cursor, nullptr);
  return cursor;
}

// The sentence's current length in its engine block; 0 when the block is
// gone.
uint32_t BlockLength(const CheckedText& text) {
  uint32_t length = 0;
  if (TALV_GetBlockInfo(g_host.sessionId, text.blockId, &length, nullptr, nullptr, nullptr) < 0) return 0;
  return length;
}

// The script acted on the sentence: automatic changes start afresh.
void ForgetAutoChanges(CheckedText& text) { text.trail.count = 0; }

// Whether changing `word` at `cursor` would go round in a circle: the word
// is its own replacement, it was already auto-changed into something at
// this place, or the place has been changed too often to be a real chain.
// Otherwise the word joins the trail of this place.
bool AutoChangeLoops(CheckedText& text, uint32_t cursor, const char* word, const char* replacement) {
  AutoChangeTrail& trail = text.trail;
  if (trail.count > 0 && trail.cursor != cursor) trail.count = 0;
  if (StrCompare(word, replacement) == 0) return true;
  for (int i = 0; i < trail.count; ++i) {
    if (StrCompare(trail.words[i], word) == 0) return true;
  }
  if (trail.count == checked_text_limits::kMaxAutoChangesInPlace) return true;
  trail.cursor = cursor;
  StrCopy(trail.words[trail.count++], kWordSize, word);
  return false;
}

// A changed sentence is reported to the replace procedure and written back.
// Room is made first, so that a text that cannot grow is left as it was
// and nothing is reported. 0 or ERR_OUT_OF_MEMORY.
int32_t FinishSentence(const HostCall& host, CheckedText& text) {
  if (text.sentenceModified == 0) return 0;
  uint32_t blockLength = 0;
  // An engine block that is gone (its session was closed meanwhile) has no
  // new form of the sentence to give: the text keeps the old one.
  if (TALV_GetBlockInfo(g_host.sessionId, text.blockId, &blockLength, nullptr, nullptr, nullptr) < 0) {
    return 0;
  }
  const auto newLength = static_cast<int32_t>(blockLength);
  int32_t rc = reserveSentenceRoom(text, newLength);
  if (rc < 0) return rc;
  reportChanges(host, text, text.sentence, newLength);
  writeBackSentence(text, text.sentence, newLength);
  return 0;
}

// Reads the next sentence and opens an engine block over it. 1 when a
// sentence is open, 0 at the end of the text, or the engine's error.
int32_t OpenNextSentence(CheckedText& text) {
  if (skipSeparators(text) == 0) return 0;
  text.sentenceStart = text.readPos;
  text.sentenceLength = readSentence(text, text.sentence, kSentenceSize);
  if (text.sentenceLength == 0) return 0;
  const int16_t blockId = TALV_OpenBlock(g_host.sessionId, text.sentence,
                                         static_cast<uint32_t>(text.sentenceLength), kSentenceSize, 0);
  if (blockId < 0) return blockId;
  text.blockId = blockId;
  text.sentenceModified = 0;
  ForgetAutoChanges(text);
  return 1;
}

// A new movable block in the host's text-block form holding length bytes;
// null when memory runs out.
MovableHandle NewTextBlock(const char* bytes, int32_t length) {
  MovableHandle block = MovableAlloc(static_cast<std::size_t>(length) + kLengthFieldSize);
  if (block == nullptr) return nullptr;
  auto* first = static_cast<unsigned char*>(MovableLock(block));
  std::memcpy(first, &length, sizeof length);
  if (length > 0) std::memcpy(first + kLengthFieldSize, bytes, static_cast<std::size_t>(length));
  MovableUnlock(block);
  return block;
}

// Reads a text-block parameter into a new movable block. 0 with the block
// and its text length, or ERR_OUT_OF_MEMORY (nothing to free then).
int32_t ReadTextBlock(const HostCall& host, int slot, MovableHandle* handle, int32_t* length) {
  *handle = MovableAlloc(kLengthFieldSize);
  if (*handle == nullptr) return ERR_OUT_OF_MEMORY;
  if (!host.textBlock(slot, checked_text_limits::kTextBlockLimit, handle, length)) {
    // The host left no usable block: free whatever live block it left.
    MovableFree(*handle);
    *handle = nullptr;
    return ERR_OUT_OF_MEMORY;
  }
  return 0;
}

bool IsText(const HostCall& host, int slot) {
  TirvakParamRecord record{};
  record.nameLength = 0;
  record.slot = static_cast<int16_t>(slot);
  host.describeParam(&record);
  // The host's name is not used; it is only made a proper text.
  record.name[record.nameLength < sizeof record.name ? record.nameLength : sizeof record.name - 1] = '\0';
  return record.isText == 1 && record.typeClass == 0;
}

// The one check-result bit TIRVcheckBlock reports: the first that is set,
// in the order of the bits except that a doubled word comes before the end
// of the block. Errors and 0 stay as they are.
int32_t firstResultBit(int32_t flags) {
  if (flags <= 0) return flags;
  static constexpr int32_t kOrder[] = {CHECK_MISSPELLED, CHECK_AUTO_CHANGE, CHECK_CONDITIONAL_CHANGE,
                                       CHECK_UNCAPPED, CHECK_MIXED_CASE, CHECK_MIXED_DIGITS,
                                       CHECK_DOUBLED_WORD, CHECK_END_OF_BLOCK};
  for (int32_t bit : kOrder) {
    if ((flags & bit) != 0) return bit;
  }
  return flags;
}

}  // namespace

int32_t TIRVopenBlock(const HostCall& host) {
  // A text that was open is dropped even when this call then fails.
  if (g_host.inReplaceProcedure) return ERR_BAD_BLOCK;
  releaseCheckedText();
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  if (!IsText(host, kParam1)) return ERR_PARAM_COUNT;

  CheckedText* text = NewCheckedText();
  if (text == nullptr) return ERR_OUT_OF_MEMORY;
  MovableHandle handle = nullptr;
  int32_t length = 0;
  int32_t rc = ReadTextBlock(host, kParam1, &handle, &length);
  if (rc == 0) {
    rc = AttachText(*text, handle, length);
    if (rc < 0) MovableFree(handle);
  }
  if (rc < 0) {
    g_host.curBlock = text;
    releaseCheckedText();
    return rc;
  }
  g_host.curBlock = text;
  return 0;
}

int32_t TIRVcloseBlock(const HostCall& host) {
  CheckedText* text = TextOpenForChange();
  if (text == nullptr) return ERR_BAD_BLOCK;
  // The user's last edits of a sentence still open belong in the text.
  if (text->blockId >= 0) {
    int32_t rc = FinishSentence(host, *text);
    if (rc < 0) return rc;
  }
  closeTextGap(*text);
  const int16_t count = host.paramCount();
  if (count >= 1) host.setTextBlock(kParam1, text->textHandle);
  if (count >= 2) host.setNumber(kParam2, text->changed);
  releaseCheckedText();
  return 0;
}

int32_t TIRVcheckBlock(const HostCall& host) {
  if (host.paramCount() != 3) return ERR_PARAM_COUNT;
  CheckedText* text = TextOpenForChange();
  if (text == nullptr) return ERR_BAD_BLOCK;
  char badWord[kWordSize];
  char otherWord[kWordSize];
  for (;;) {
    if (text->blockId < 0) {
      int32_t opened = OpenNextSentence(*text);
      if (opened <= 0) return opened;
    }
    const int16_t flags = TALV_CheckBlock(g_host.sessionId, text->blockId, badWord, sizeof badWord,
                                          otherWord, sizeof otherWord);
    if (flags < 0) return flags;
    int32_t status = firstResultBit(flags);
    if ((flags & CHECK_AUTO_CHANGE) != 0) {
      // An automatic change that leads back to where it started, or that
      // does not fit the sentence, is offered to the script instead.
      const uint32_t cursor = BlockCursor(*text);
      if (!AutoChangeLoops(*text, cursor, badWord, otherWord) &&
          TALV_ReplaceBlockWord(g_host.sessionId, text->blockId, otherWord) == 0) {
        text->sentenceModified = 1;
        continue;
      }
      status = CHECK_CONDITIONAL_CHANGE;
    } else if ((flags & kReportBits) == 0) {
      // The sentence is done.
      int32_t rc = FinishSentence(host, *text);
      if (rc < 0) return rc;
      TALV_CloseBlock(g_host.sessionId, text->blockId);
      text->blockId = -1;
      continue;
    }
    host.setText(kParam1, badWord);
    host.setText(kParam2, otherWord);
    host.setNumber(kParam3, BlockCursor(*text));
    return status;
  }
}

int32_t TIRVreplaceBlockWord(const HostCall& host) {
  if (host.paramCount() < 1) return ERR_PARAM_COUNT;
  CheckedText* text = TextOpenForChange();
  if (text == nullptr) return ERR_BAD_BLOCK;
  char newWord[kWordSize];
  host.text(kParam1, newWord, sizeof newWord);
  char oldWord[kWordSize];
  if (TALV_GetBlockWord(g_host.sessionId, text->blockId, oldWord, sizeof oldWord) >= 0) {
    const bool all = host.paramCount() >= 2 && host.intParam(2) != 0;
    TALV_AddToLex(g_host.sessionId, g_host.tempLexId, oldWord,
                  all ? TALV_ACTION_AUTO_CHANGE : TALV_ACTION_COND_CHANGE, newWord, 1);
  }
  const int16_t rc = TALV_ReplaceBlockWord(g_host.sessionId, text->blockId, newWord);
  if (rc == 0) {
    text->sentenceModified = 1;
    ForgetAutoChanges(*text);
  }
  return rc;
}

int32_t TIRVignoreBlockWord(const HostCall& host) {
  const int16_t count = host.paramCount();
  const bool all = count >= 1 && host.intParam(1) != 0;
  if (g_host.curBlock == nullptr) return all ? ERR_BAD_BLOCK : 0;
  CheckedText* text = TextOpenForChange();
  if (text == nullptr) return ERR_BAD_BLOCK;
  if (all) {
    char word[kWordSize];
    if (TALV_GetBlockWord(g_host.sessionId, text->blockId, word, sizeof word) >= 0) {
      TALV_AddToLex(g_host.sessionId, g_host.tempLexId, word, TALV_ACTION_IGNORE, nullptr, 1);
    }
  }
  ForgetAutoChanges(*text);
  const int16_t rc = TALV_NextBlockWord(g_host.sessionId, text->blockId);
  return rc == ERR_NOT_FOUND ? 0 : rc;
}

int32_t TIRVdeleteBlockWord(const HostCall&) {
  CheckedText* text = OpenSentence();
  if (text == nullptr) return ERR_BAD_BLOCK;
  const int32_t rc = TALV_DelBlockWord(g_host.sessionId, text->blockId, nullptr, 0);
  if (rc >= 0) {
    text->sentenceModified = 1;
    ForgetAutoChanges(*text);
  }
  return rc;
}

int32_t TIRVgetBlockSentence(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  const CheckedText* text = g_host.curBlock;
  if (text == nullptr || text->blockId < 0) return 0;
  MovableHandle block = NewTextBlock(text->sentence, static_cast<int32_t>(BlockLength(*text)));
  if (block == nullptr) return ERR_OUT_OF_MEMORY;
  host.setTextBlock(kParam1, block);
  MovableFree(block);
  return 0;
}

int32_t TIRVsetBlockSentence(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  if (g_host.curBlock == nullptr || g_host.curBlock->blockId < 0) return 0;
  CheckedText* text = OpenSentence();
  if (text == nullptr) return ERR_BAD_BLOCK;
  MovableHandle block = nullptr;
  int32_t length = 0;
  int32_t rc = ReadTextBlock(host, kParam1, &block, &length);
  if (rc < 0) return rc;
  if (length > kSentenceSize) {
    MovableFree(block);
    return ERR_SENTENCE_TOO_LONG;
  }
  // The new block is opened before the old one closes, so that a failure
  // leaves the sentence as it was, the edits made to it included.
  char kept[kSentenceSize];
  const auto keptLength = static_cast<int32_t>(BlockLength(*text));
  std::memcpy(kept, text->sentence, static_cast<std::size_t>(keptLength));
  const auto* first = static_cast<const unsigned char*>(MovableLock(block));
  std::memcpy(text->sentence, first + kLengthFieldSize, static_cast<std::size_t>(length));
  MovableUnlock(block);
  MovableFree(block);
  const int16_t blockId = TALV_OpenBlock(g_host.sessionId, text->sentence, static_cast<uint32_t>(length),
                                         kSentenceSize, 0);
  if (blockId < 0) {
    std::memcpy(text->sentence, kept, static_cast<std::size_t>(keptLength));
    return blockId;
  }
  TALV_CloseBlock(g_host.sessionId, text->blockId);
  text->blockId = blockId;
  text->sentenceModified = 1;
  ForgetAutoChanges(*text);
  return 0;
}

int32_t TIRVsetReplaceHandler(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  host.text(kParam1, g_host.replaceHandlerName, sizeof g_host.replaceHandlerName);
  return 0;
}

int32_t TIRVgetReplaceInfo(const HostCall& host) {
  const int16_t count = host.paramCount();
  if (count >= 1) host.setNumber(kParam1, g_host.replaceStart);
  if (count >= 2) host.setNumber(kParam2, g_host.replaceEnd);
  if (count >= 3) {
    // A zero-terminated text cannot carry a NUL byte: such a text travels
    // as a text block, which holds any bytes.
    const int32_t length = g_host.replaceTextLength;
    if (std::memchr(g_host.replaceText, '\0', static_cast<std::size_t>(length)) == nullptr) {
      host.setText(kParam3, g_host.replaceText);
    } else {
      MovableHandle block = NewTextBlock(g_host.replaceText, length);
      if (block == nullptr) return ERR_OUT_OF_MEMORY;
      host.setTextBlock(kParam3, block);
      MovableFree(block);
    }
  }
  return 0;
}
