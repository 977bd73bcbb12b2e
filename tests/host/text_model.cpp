/*
 * Runs the checking engine over a whole text one sentence at a time and makes the same decisions a
 * script makes through the plug-in. Open stores the text, cut to TIRVAK_TEXT_BLOCK_LIMIT bytes.
 * Check opens the next sentence as an engine block when none is open, applies auto-changes itself
 * and returns the first report that needs a decision. Replace, Ignore, Delete and SetSentence act
 * on that report, and Close returns the finished text. Finished sentences and skipped separators
 * gather in done_, readPos_ marks where the next sentence starts in text_, and trail_ stops Check
 * from cycling through auto-changes at one place.
 */
#include "text_model.h"

#include <cstring>

#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {

namespace {

// The options the plug-in sets up its session with, in its order.
constexpr std::pair<uint32_t, int32_t> kPluginOptions[] = {
    {TALV_IGNORE_CAPPED_WORD_OPT, 0},  {TALV_IGNORE_MIXED_CASE_OPT, 0}, {TALV_IGNORE_MIXED_DIGITS_OPT, 0},
    {TALV_SUGGEST_TYPOGRAPHICAL_OPT, 1}, {TALV_SUGGEST_PHONETIC_OPT, 1}, {TALV_CASE_SENSITIVE_OPT, 1},
    {TALV_REPORT_UNCAPPED_OPT, 1},     {TALV_REPORT_MIXED_CASE_OPT, 0}, {TALV_REPORT_MIXED_DIGITS_OPT, 0},
    {TALV_REPORT_DOUBLED_WORD_OPT, 1},
};

// A sentence longer than the engine's buffer is cut at this many bytes, and the rest starts the
// next sentence.
constexpr uint32_t kSentenceSize = talv_limits::kSentenceBufferSize;
// Once this many words have been auto-changed at one cursor, the next auto-change there counts as
// a loop.
constexpr int kMaxTrail = 16;

// The sentence rules, state by state: 0 start or nothing special, 1 after a
// first letter, 2 in a word, 3 after a word and a closer, 4 after a word and
// an end mark, 5 after an end mark and a closer. Returns the next state, or
// -1 when the byte ends the sentence.
int NextState(int state, unsigned char c) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  const bool digit = c >= '0' && c <= '9';
  const bool closer = c == '"' || c == '\'' || c == ')';
  const bool endMark = c == '.' || c == '?' || c == '!';
  const bool blank = c == ' ' || c == '\t';
  const bool lineBreak = c == '\r' || c == '\n';
  const bool afterEnd = state == 4 || state == 5;
  // The byte that ends a sentence is still copied into it. For example, "Hi. There" goes H 0→1, i
  // →2, '.' →4, then the blank ends the sentence after "Hi. ". In "e.g. x" the 'g' after an end
  // mark resets the state to 0, so the blank after "g." does not end the sentence.
  if (lineBreak || (blank && afterEnd)) return -1;
  // A letter after a closer or an end mark (states 3 to 5) starts nothing. It resets to 0, so
  // "a.b" stays one sentence.
  if (letter) return state == 0 ? 1 : state <= 2 ? 2 : 0;
  // Digits can continue a word but cannot start one.
  if (digit) return state == 1 || state == 2 ? 2 : 0;
  // A closer after an end mark moves to 5, so in `end." next` the blank still ends the sentence.
  if (closer) return state >= 1 && state <= 3 ? 3 : afterEnd ? 5 : 0;
  // An end mark counts only after a word or a closer. A lone "." leaves the state at 0.
  if (endMark) return state >= 1 && state <= 3 ? 4 : 0;
  return 0;
}

// Used only to skip the whitespace between sentences, which goes to done_ unchecked.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// The temporary lexicon is created and the options are set before the lexicon at path is opened,
// in the plug-in's order. Replace and Ignore add their entries to tempLex_. A failed open is
// reported through EXPECT but does not stop construction.
TextModel::TextModel(const std::string& lexiconPath) {
  session_ = TALV_OpenSession();
  tempLex_ = TALV_CreateLex(session_, nullptr, 0x7878);
  for (const auto& [mask, value] : kPluginOptions) TALV_SetOption(session_, mask, value);
  EXPECT_GE(TALV_OpenLex(session_, lexiconPath.c_str(), 0), 0);
}

TextModel::~TextModel() { TALV_CloseSession(session_); }

// Any block left from an earlier text is closed first, so each text starts with no open sentence
// and an empty done part.
void TextModel::Open(const std::string& text) {
  if (block_ >= 0) TALV_CloseBlock(session_, block_);
  block_ = -1;
  done_.clear();
  text_ = text.substr(0, TIRVAK_TEXT_BLOCK_LIMIT);
  readPos_ = 0;
}

// Replacements and deletions change the block's length, so the length is asked of the engine and
// not kept here. It starts at 0, so a call that writes nothing yields 0.
uint32_t TextModel::SentenceLength() const {
  uint32_t length = 0;
  TALV_GetBlockInfo(session_, block_, &length, nullptr, nullptr, nullptr);
  return length;
}

bool TextModel::OpenNextSentence() {
  while (readPos_ < text_.size() && IsSeparator(text_[readPos_])) done_ += text_[readPos_++];
  // At the end of the text, block_ stays -1 and Check reports that nothing is left.
  if (readPos_ == text_.size()) return false;
  uint32_t n = 0;
  int state = 0;
  // Stops at a full buffer, at the end of the text or just after the byte that ends the sentence.
  while (n < kSentenceSize && readPos_ < text_.size()) {
    const char c = text_[readPos_++];
    sentence_[n++] = c;
    state = NextState(state, static_cast<unsigned char>(c));
    if (state < 0) break;
  }
  // The block gets the whole buffer as its room, so replacements can make the sentence longer than
  // it was read.
  block_ = TALV_OpenBlock(session_, sentence_, n, kSentenceSize, 0);
  EXPECT_GE(block_, 0);
  trail_.clear();
  return true;
}

// Returns true when an auto-change must not be applied: the word would not change, it was already
// changed at this cursor, or the trail is full. Example: "teh"→"the" at cursor 5 records "teh"; if
// "the" then auto-changes back at 5 it records "the"; the next "teh" at 5 is found in the trail.
bool TextModel::AutoChangeLoops(uint32_t cursor, const std::string& word, const std::string& replacement) {
  if (!trail_.empty() && trailCursor_ != cursor) trail_.clear();
  if (word == replacement) return true;
  for (const std::string& seen : trail_) {
    if (seen == word) return true;
  }
  if (trail_.size() == kMaxTrail) return true;
  trailCursor_ = cursor;
  trail_.push_back(word);
  return false;
}

// Loops until there is something for the script to decide. Finished sentences are appended to
// done_, and applied auto-changes are checked again at the same place. The end of the text returns
// status 0 with cursor -1.
BlockScript::Report TextModel::Check() {
  char bad[64];
  char other[64];
  for (;;) {
    if (block_ < 0 && !OpenNextSentence()) return BlockScript::Report{0, "", "", -1};
    const int16_t flags = TALV_CheckBlock(session_, block_, bad, sizeof bad, other, sizeof other);
    uint32_t cursor = 0;
    TALV_GetBlockInfo(session_, block_, nullptr, nullptr, &cursor, nullptr);
    int32_t status = 0;
    if ((flags & CHECK_AUTO_CHANGE) != 0) {
      // The replacement is tried only when there is no loop. If it is refused or there is a loop,
      // the word falls through and is reported as a conditional change, so the script decides.
      if (!AutoChangeLoops(cursor, bad, other) && TALV_ReplaceBlockWord(session_, block_, other) == 0) {
        continue;
      }
      status = CHECK_CONDITIONAL_CHANGE;
    } else if (flags == CHECK_END_OF_BLOCK) {
      done_.append(sentence_, SentenceLength());
      TALV_CloseBlock(session_, block_);
      block_ = -1;
      continue;
    } else {
      // The first bit in this order wins. A word both misspelled and uncapped is reported as
      // CHECK_MISSPELLED, with the engine's other word beside it.
      for (int bit : {CHECK_MISSPELLED, CHECK_CONDITIONAL_CHANGE, CHECK_UNCAPPED, CHECK_MIXED_CASE,
                      CHECK_MIXED_DIGITS, CHECK_DOUBLED_WORD}) {
        if ((flags & bit) != 0) {
          status = bit;
          break;
        }
      }
    }
    return BlockScript::Report{status, bad, other, static_cast<int32_t>(cursor)};
  }
}

int32_t TextModel::Replace(const std::string& word, bool all) {
  // Cut at an embedded NUL and at the longest word the engine stores. find returns npos when there
  // is no NUL, so only the length limit applies.
  const std::string newWord = word.substr(0, std::min(word.find('\0'), talv_limits::kMaxWordLength));
  char old[64];
  if (TALV_GetBlockWord(session_, block_, old, sizeof old) >= 0) {
    // Records the old word in the temporary lexicon, so later occurrences come back from Check as
    // an auto-change (all) or a conditional change.
    TALV_AddToLex(session_, tempLex_, old, all ? TALV_ACTION_AUTO_CHANGE : TALV_ACTION_COND_CHANGE,
                  newWord.c_str(), 1);
  }
  const int16_t rc = TALV_ReplaceBlockWord(session_, block_, newWord.c_str());
  // A replacement the script chose starts a fresh trail, so it is not counted as an auto-change
  // loop.
  if (rc == 0) trail_.clear();
  return rc;
}

int32_t TextModel::Ignore(bool all) {
  if (all) {
    char word[64];
    if (TALV_GetBlockWord(session_, block_, word, sizeof word) >= 0) {
      TALV_AddToLex(session_, tempLex_, word, TALV_ACTION_IGNORE, nullptr, 1);
    }
  }
  trail_.clear();
  const int16_t rc = TALV_NextBlockWord(session_, block_);
  // Running past the last word is not an error here. The next Check then sees the end of the
  // block.
  return rc == ERR_NOT_FOUND ? 0 : rc;
}

int32_t TextModel::Delete() {
  if (block_ < 0) return ERR_BAD_BLOCK;
  const int32_t rc = TALV_DelBlockWord(session_, block_, nullptr, 0);
  if (rc >= 0) trail_.clear();
  return rc;
}

int32_t TextModel::SetSentence(const std::string& sentence) {
  if (block_ < 0) return 0;
  // A sentence that is too long leaves the open block as it was.
  if (sentence.size() > kSentenceSize) return ERR_SENTENCE_TOO_LONG;
  TALV_CloseBlock(session_, block_);
  std::memcpy(sentence_, sentence.data(), sentence.size());
  block_ = TALV_OpenBlock(session_, sentence_, static_cast<uint32_t>(sentence.size()), kSentenceSize, 0);
  trail_.clear();
  return 0;
}

std::string TextModel::Sentence() const {
  return block_ < 0 ? std::string() : std::string(sentence_, SentenceLength());
}

// Text not read yet is appended unchecked, so the result is the whole text even when checking
// stopped early.
std::string TextModel::Close() {
  if (block_ >= 0) {
    done_.append(sentence_, SentenceLength());
    TALV_CloseBlock(session_, block_);
    block_ = -1;
  }
  done_ += text_.substr(readPos_);
  return done_;
}

// Clears everything in the temporary lexicon, including the changes Replace added, not only the
// ignores.
void TextModel::ClearIgnores() { TALV_ClearLex(session_, tempLex_); }

}  // namespace tirvak_test
