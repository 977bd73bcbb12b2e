// The block record and its internal operations: what a word is, moving from
// word to word, doubled words, and the edits in place.
#include "block/block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::LogCapture;

// A block over its own copy of text, in a buffer of size bytes (by default
// roomy enough for any edit of a test).
class TestBlock {
 public:
  // A size of 0 means the text length plus 256. The block is opened with the copy flag over a
  // local string, so it owns its text. rc_ is kept so the destructor closes only a block that
  // actually opened.
  explicit TestBlock(const std::string& text, uint32_t size = 0) {
    if (size == 0) size = static_cast<uint32_t>(text.size()) + 256;
    std::string copy = text;
    rc_ = BlockOpen(copy.data(), static_cast<uint32_t>(text.size()), size, 1, &block_);
  }
  ~TestBlock() {
    if (rc_ == 0) BlockClose(&block_);
  }
  // Copies would have two destructors calling BlockClose on the same record contents and owned
  // text.
  TestBlock(const TestBlock&) = delete;
  TestBlock& operator=(const TestBlock&) = delete;

  int16_t rc() const { return rc_; }
  Block* operator->() { return &block_; }
  Block* get() { return &block_; }
  std::string Text() const { return std::string(block_.text, block_.length); }
  std::string Word() {
    char word[64];
    return BlockGetWord(&block_, word, sizeof word) >= 0 ? std::string(word) : "<none>";
  }

 private:
  Block block_{};
  int16_t rc_ = 0;
};

// Every word of text, read as the block check reads them.
std::vector<std::string> WordsOf(const std::string& text) {
  // Reads each word with BlockGetWord into a 64-byte buffer, then moves on with BlockNextWord
  // until BlockGetWord fails.
  TestBlock block(text);
  std::vector<std::string> words;
  char word[64];
  while (BlockGetWord(block.get(), word, sizeof word) >= 0) {
    words.emplace_back(word);
    BlockNextWord(block.get());
  }
  return words;
}

// These cases show how words are cut. Periods inside a word keep a final period ("U.S.A."), but a
// lone trailing one is dropped ("end."). A leading hyphen or apostrophe is dropped. A single
// hyphen between letters joins, but a doubled hyphen or a hyphen beside a period splits. A
// trailing apostrophe stays after s ("dogs'") and is dropped elsewhere ("walkin", "x"). Byte 0x92
// acts as an apostrophe, bytes such as 0xE9 act as letters, and 0xA0, 0xD7, 0xF7 and 0x80 separate
// words.
TEST(BlockWords, Examples) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"e.g. 3.14 don't dogs' walkin' end.", {"e.g.", "3.14", "don't", "dogs'", "walkin", "end"}},
      {"mother-in-law", {"mother-in-law"}},
      {"-5", {"5"}},
      {"U.S.A. and i.e.", {"U.S.A.", "and", "i.e."}},
      {"3.14.", {"3.14."}},  // digits around a period make an abbreviation too
      {"a--b x.-y z-.w", {"a", "b", "x", "y", "z", "w"}},
      {"end-", {"end"}},
      {"'tis 'twas", {"tis", "twas"}},
      {"rock\x92n\x92roll dogs\x92 x' s'", {"rock\x92n\x92roll", "dogs\x92", "x", "s'"}},
      {"don''t it''", {"don''t", "it'"}},  // only the last apostrophe is dropped
      {"a'.b", {"a'.b"}},                  // an apostrophe before a period joins like a letter
      {"caf\xE9 na\xEFve \xC6sir", {"caf\xE9", "na\xEFve", "\xC6sir"}},
      {"a\xA0" "b\xD7" "c\xF7" "d\x80" "e", {"a", "b", "c", "d", "e"}},
      {"x1y2 42", {"x1y2", "42"}},
      {"  ,;  ", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(WordsOf(c.text), c.words) << c.text;

  // A NUL byte is text like any other: it separates words.
  std::string withNul("a\0b", 3);
  EXPECT_EQ(WordsOf(withNul), (std::vector<std::string>{"a", "b"}));
}

// The return is the byte following what the word consumed: 0 at the end of the text, or
// ERR_NOT_FOUND when there is no word. For "walkin' on" the apostrophe is consumed but not copied,
// so ' ' comes back.
TEST(BlockWords, GetWordReturnsTheByteAfterTheWord) {
  struct Case {
    const char* text;
    int16_t after;
  } cases[] = {
      {"end", 0},    {"end.", '.'},     {"walkin' on", ' '},  // the dropped apostrophe counts as taken
      {"walkin'", 0}, {"e.g. x", ' '},   {"x\x92s!", '!'},     {"  ", ERR_NOT_FOUND},
  };
  for (const Case& c : cases) {
    TestBlock block(c.text);
    char word[64];
    EXPECT_EQ(BlockGetWord(block.get(), word, sizeof word), c.after) << c.text;
  }
}

// Opening skips the leading spaces, putting the cursor at 2. With room 4 only "hel" plus a
// terminator fit, and the return 'l' is the next byte not copied. Room 1 gives "" and 'e'. Room 0
// and a null buffer write nothing, and none of these calls moves the cursor.
TEST(BlockWords, GetWordLeavesTheCursorAndFitsTheBuffer) {
  TestBlock block("  hello world");
  EXPECT_EQ(block->cursor, 2u) << "opening puts the cursor on the first word";
  char word[64] = "untouched";
  EXPECT_EQ(BlockGetWord(block.get(), word, 4), 'l');
  EXPECT_STREQ(word, "hel");
  EXPECT_EQ(BlockGetWord(block.get(), word, 1), 'e') << "only the first letter is taken";
  EXPECT_STREQ(word, "");
  std::string canary = "xyz";
  EXPECT_EQ(BlockGetWord(block.get(), canary.data(), 0), 'e');
  EXPECT_EQ(canary, "xyz") << "nothing is written without room";
  EXPECT_EQ(BlockGetWord(block.get(), nullptr, 64), 'e');
  EXPECT_EQ(block->cursor, 2u);
}

// A word longer than 63 bytes is read as pieces of 63. With 70 letters the reads give 63 a's, then
// 7 a's, then "end". With 64 letters they give 63 and then 1.
TEST(BlockWords, LongWordsAreCutAtSixtyThreeBytes) {
  for (size_t letters : {62u, 63u, 64u, 70u, 200u}) {
    const std::string word(letters, 'a');
    TestBlock block(word + " end");
    char out[256];
    // A larger buffer does not make a longer word: moving on and replacing
    // work on the same 63 bytes.
    BlockGetWord(block.get(), out, sizeof out);
    EXPECT_EQ(std::string(out), word.substr(0, 63)) << letters;
    std::vector<std::string> words;
    do {
      words.push_back(block.Word());
    } while (BlockNextWord(block.get()) == 0);
    std::vector<std::string> expected;
    for (size_t at = 0; at < letters; at += 63) expected.push_back(word.substr(at, 63));
    expected.push_back("end");
    EXPECT_EQ(words, expected) << letters;
  }
}

// When the text has no word, opening leaves the cursor at length and the word count is 0.
TEST(BlockWords, OnlySpacesAndPunctuation) {
  TestBlock block(" .,;-' \x92 ");
  EXPECT_EQ(block->cursor, block->length);
  char word[64];
  EXPECT_EQ(BlockGetWord(block.get(), word, sizeof word), ERR_NOT_FOUND);
  EXPECT_EQ(BlockNextWord(block.get()), ERR_NOT_FOUND);
  uint32_t count = 99;
  BlockGetInfo(block.get(), nullptr, nullptr, nullptr, &count);
  EXPECT_EQ(count, 0u);
}

// After the last word, NextWord puts the cursor at length and answers ERR_NOT_FOUND, and it keeps
// answering that on later calls.
TEST(BlockWords, NextWordReportsTheEnd) {
  TestBlock block("one two. ");
  EXPECT_EQ(BlockNextWord(block.get()), 0);
  EXPECT_EQ(block.Word(), "two");
  EXPECT_EQ(block->cursor, 4u);
  EXPECT_EQ(BlockNextWord(block.get()), ERR_NOT_FOUND);
  EXPECT_EQ(block->cursor, block->length);
  EXPECT_EQ(BlockNextWord(block.get()), ERR_NOT_FOUND);
}

// Open fails when length exceeds size, or when there is no text and no copy. A length equal to
// size is allowed. Without copy, text is the caller's pointer and ownsText is 0. A prevWord at or
// past length marks that there is no previous word. A null text with the copy flag gives an owned,
// empty buffer.
TEST(BlockOpen, RefusesATextLongerThanItsBuffer) {
  LogCapture log;
  char text[] = "hello";
  Block block{};
  EXPECT_EQ(BlockOpen(text, 5, 4, 0, &block), ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(BlockOpen(nullptr, 0, 16, 0, &block), ERR_BUFFER_TOO_SMALL) << "no buffer to edit in";
  EXPECT_EQ(log.Lines(), std::vector<std::string>(2, "BlockOpen: buffer too small"));

  ASSERT_EQ(BlockOpen(text, 5, 5, 0, &block), 0) << "the text may fill its buffer";
  EXPECT_EQ(block.text, text);
  EXPECT_EQ(block.ownsText, 0);
  EXPECT_GE(block.prevWord, block.length) << "no previous word";
  BlockClose(&block);

  ASSERT_EQ(BlockOpen(nullptr, 0, 16, 1, &block), 0) << "an empty copy needs no text";
  EXPECT_EQ(block.ownsText, 1);
  BlockClose(&block);
}

// Replacing "big" with "small" shifts "world" right by 2 inside the caller's 32-byte array, making
// length 17.
TEST(BlockOpen, WithoutCopyEditsTheCallersBuffer) {
  char buffer[32] = "Hello big world";
  Block block{};
  ASSERT_EQ(BlockOpen(buffer, 15, sizeof buffer, 0, &block), 0);
  ASSERT_EQ(BlockNextWord(&block), 0);
  ASSERT_EQ(BlockReplaceWord(&block, "small"), 0);
  EXPECT_EQ(std::string(buffer, block.length), "Hello small world");
  BlockClose(&block);
}

// The doubled-word answer for each word of the text in turn.
std::vector<int> DoubledOf(const std::string& text, bool caseSensitive) {
  // Records one answer per word, the first word included, by asking BlockIsDoubled before each
  // move.
  TestBlock block(text);
  std::vector<int> doubled;
  do {
    doubled.push_back(BlockIsDoubled(block.get(), caseSensitive));
  } while (BlockNextWord(block.get()) == 0);
  return doubled;
}

// A word is doubled when it equals the previous word and only white space separates them: tab, CR,
// LF or 0xA0. Punctuation or a dropped apostrophe between them breaks the match. Every repeat
// counts, so the third "the" is doubled too. Without case sensitivity, 0xC9 and 0xE9 compare
// equal.
TEST(BlockIsDoubled, OnlyWhiteSpaceMayStandBetween) {
  struct Case {
    const char* text;
    bool caseSensitive;
    std::vector<int> doubled;
  } cases[] = {
      {"the the cat", false, {0, 1, 0}},
      {"The the cat", false, {0, 1, 0}},
      {"The the cat", true, {0, 0, 0}},
      {"the the the", true, {0, 1, 1}},
      {"the, the", false, {0, 0}},
      {"the. The", false, {0, 0}},
      {"the 'the", false, {0, 0}},   // punctuation before the second word
      {"the \x92the", false, {0, 0}},
      {"the\t\r\nthe", false, {0, 1}},
      {"the\xA0the", false, {0, 1}},  // the no-break space is not punctuation
      {"e.g. e.g.", false, {0, 1}},
      {"walkin' walkin'", false, {0, 0}},  // the dropped apostrophe stands between
      {"dogs' dogs'", false, {0, 1}},
      {"cat cats", false, {0, 0}},
      {"\xC9t\xE9 \xE9t\xE9", false, {0, 1}},
      {"\xC9t\xE9 \xE9t\xE9", true, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubledOf(c.text, c.caseSensitive), c.doubled) << c.text << " cs " << c.caseSensitive;
  }
}

// BlockSetCursor forgets the previous word, so the same "the" is no longer doubled. A position
// past the text is clamped to length.
TEST(BlockIsDoubled, SetCursorForgetsThePreviousWord) {
  TestBlock block("the the");
  ASSERT_EQ(BlockNextWord(block.get()), 0);
  EXPECT_EQ(BlockIsDoubled(block.get(), true), 1);
  BlockSetCursor(block.get(), 4);
  EXPECT_EQ(BlockIsDoubled(block.get(), true), 0);
  BlockSetCursor(block.get(), 1000);
  EXPECT_EQ(block->cursor, block->length) << "the cursor stops at the end";
}

// Counting every word through BlockGetInfo leaves the cursor at 6 (the second "the") and keeps the
// previous word. IsDoubled still answers 1 afterwards.
TEST(BlockIsDoubled, CountingWordsChangesNothing) {
  TestBlock block("a the the b");
  BlockNextWord(block.get());
  BlockNextWord(block.get());
  uint32_t length = 0, size = 0, cursor = 0, count = 0;
  EXPECT_EQ(BlockGetInfo(block.get(), &length, &size, &cursor, &count), 0);
  EXPECT_EQ(length, 11u);
  EXPECT_EQ(size, 11u + 256);
  EXPECT_EQ(cursor, 6u);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(block->cursor, 6u);
  EXPECT_EQ(BlockIsDoubled(block.get(), true), 1);
}

// Only the hyphen-separated part under the cursor is replaced, and the cursor stays at its start.
// With the cursor at 7, "in" becomes "on". A new word that contains a hyphen, such as "fine-bok",
// is inserted as it is, replacing only "good".
TEST(BlockReplaceWord, HyphenatedWords) {
  struct Case {
    const char* text;
    uint32_t cursor;
    const char* newWord;
    const char* result;
    uint32_t cursorAfter;
  } cases[] = {
      {"mother-in-law", 7, "on", "mother-on-law", 7},
      {"mother-in-law", 7, "on-the", "mother-on-the", 7},
      {"mother-in-law", 0, "father", "father-in-law", 0},
      {"good-bok day", 5, "book", "good-book day", 5},
      {"good-bok day", 0, "fine-bok", "fine-bok day", 0},
  };
  for (const Case& c : cases) {
    TestBlock block(c.text);
    BlockSetCursor(block.get(), c.cursor);
    EXPECT_EQ(BlockReplaceWord(block.get(), c.newWord), 0) << c.text;
    EXPECT_EQ(block.Text(), c.result) << c.text << " <- " << c.newWord;
    EXPECT_EQ(block->cursor, c.cursorAfter) << c.text;
  }
}

// The edited text must stay strictly below size. "a dog" (5 bytes) fits in 6, but "a dogs" (6
// bytes) does not. A block opened full at 5 refuses "cow" of the same length but takes the shorter
// "ox". On refusal the text and cursor are unchanged, and only BlockInsertText logs. A dropped
// apostrophe ("walkin'") survives the replacement, and a whole abbreviation such as "e.g." is
// replaced. At the end of the text the answer is ERR_NOT_FOUND with no log.
TEST(BlockReplaceWord, AtStartEndAndBufferLimit) {
  struct Case {
    const char* text;
    int moves;            // BlockNextWord calls before the replacement
    const char* newWord;
    uint32_t size;        // 0: roomy
    int16_t rc;
    const char* result;
    uint32_t cursorAfter;
  } cases[] = {
      {"teh cat", 0, "the", 0, 0, "the cat", 0},
      {"the cta", 1, "cat", 0, 0, "the cat", 4},
      {"the cta.", 1, "cattle", 0, 0, "the cattle.", 4},
      {"the cat", 1, "", 0, 0, "the ", 4},
      {"walkin' on", 0, "walking", 0, 0, "walking' on", 0},
      {"e.g. x", 0, "eg", 0, 0, "eg x", 0},
      {"a cat", 1, "dog", 6, 0, "a dog", 2},     // 5 bytes in a buffer of 6
      {"a cat", 1, "dogs", 6, ERR_BUFFER_TOO_SMALL, "a cat", 2},  // would reach the size
      {"a cat", 1, "horse", 6, ERR_BUFFER_TOO_SMALL, "a cat", 2},
      {"a cat", 1, "cow", 5, ERR_BUFFER_TOO_SMALL, "a cat", 2},  // opened full
      {"a cat", 1, "ox", 5, 0, "a ox", 2},
      {"a cat ", 2, "dog", 0, ERR_NOT_FOUND, "a cat ", 6},
  };
  for (const Case& c : cases) {
    LogCapture log;
    TestBlock block(c.text, c.size);
    for (int i = 0; i < c.moves; ++i) BlockNextWord(block.get());
    EXPECT_EQ(BlockReplaceWord(block.get(), c.newWord), c.rc) << c.text << " <- " << c.newWord;
    EXPECT_EQ(block.Text(), c.result) << c.text << " <- " << c.newWord;
    EXPECT_EQ(block->cursor, c.cursorAfter) << c.text << " <- " << c.newWord;
    std::vector<std::string> expectedLog;
    if (c.rc == ERR_BUFFER_TOO_SMALL) expectedLog.push_back("BlockInsertText: buffer too small");
    EXPECT_EQ(log.Lines(), expectedLog) << c.text;
  }
}

// With the cursor on the white space at 1, the replacement moves forward to the next word at 3.
TEST(BlockReplaceWord, FromBeforeTheWordMovesToIt) {
  TestBlock block("a  cat");
  BlockSetCursor(block.get(), 1);
  EXPECT_EQ(BlockReplaceWord(block.get(), "dog"), 0);
  EXPECT_EQ(block.Text(), "a  dog");
  EXPECT_EQ(block->cursor, 3u);
}

// Only the first 63-byte piece of the 70-byte word is replaced: "z" followed by 7 x's.
TEST(BlockReplaceWord, LongWordIsReplacedSixtyThreeBytesAtATime) {
  TestBlock block(std::string(70, 'x') + " y");
  EXPECT_EQ(BlockReplaceWord(block.get(), "z"), 0);
  EXPECT_EQ(block.Text(), "z" + std::string(7, 'x') + " y");
}

// The white space before the word is deleted with it. The return is where the deletion began, and
// the cursor moves to the following word. A word at the very start has no white space before it,
// so "Hello" alone goes, and the cursor lands on "world" at 1. Trailing punctuation and
// hyphen-joined parts stay behind. When nothing is found, out is untouched and the cursor is at
// length.
TEST(BlockDeleteWord, TakesTheWhiteSpaceBefore) {
  struct Case {
    const char* text;
    int moves;
    int32_t rc;
    const char* deleted;
    const char* result;
    uint32_t cursorAfter;
  } cases[] = {
      {"Hello big world", 1, 5, " big", "Hello world", 6},
      {"Hello world", 0, 0, "Hello", " world", 1},
      {"Hello world", 1, 5, " world", "Hello", 5},
      {"Hello world.", 1, 5, " world", "Hello.", 6},
      {"a \t\r\nb c", 1, 1, " \t\r\nb", "a c", 2},
      {"a mother-in-law", 1, 1, " mother", "a-in-law", 2},  // a hyphen ends the deleted word
      {"x dogs' y", 1, 1, " dogs'", "x y", 2},
      {"x don\x92t", 1, 1, " don\x92t", "x", 1},
      {"x ", 1, ERR_NOT_FOUND, "<untouched>", "x ", 1},  // the cursor stays where the search began
      {"", 0, ERR_NOT_FOUND, "<untouched>", "", 0},
  };
  for (const Case& c : cases) {
    TestBlock block(c.text);
    for (int i = 0; i < c.moves; ++i) BlockNextWord(block.get());
    char out[64] = "<untouched>";
    EXPECT_EQ(BlockDeleteWord(block.get(), out, sizeof out), c.rc) << c.text;
    EXPECT_STREQ(out, c.deleted) << c.text;
    EXPECT_EQ(block.Text(), c.result) << c.text;
    EXPECT_EQ(block->cursor, c.cursorAfter) << c.text;
  }
}

// The output is cut to what fits, 2 bytes plus a terminator. A null output skips copying, but the
// word is still deleted.
TEST(BlockDeleteWord, OutputIsCutOrSkipped) {
  TestBlock block("Hello big world");
  BlockNextWord(block.get());
  char out[3] = {'x', 'x', 'x'};
  EXPECT_EQ(BlockDeleteWord(block.get(), out, sizeof out), 5);
  EXPECT_STREQ(out, " b");
  EXPECT_EQ(BlockDeleteWord(block.get(), nullptr, 64), 5);
  EXPECT_EQ(block.Text(), "Hello");
}

// All 100 bytes of the word are deleted, although the output holds only " " and 62 q's.
TEST(BlockDeleteWord, RemovesAWholeLongWord) {
  TestBlock block("a " + std::string(100, 'q') + " b");
  BlockNextWord(block.get());
  char out[64];
  EXPECT_EQ(BlockDeleteWord(block.get(), out, sizeof out), 1);
  EXPECT_EQ(std::string(out), " " + std::string(62, 'q'));
  EXPECT_EQ(block.Text(), "a b");
}

// DeleteChars refuses more bytes than follow the cursor. InsertText needs the result to stay below
// size: 6 bytes in 6 are refused, 5 bytes fit.
TEST(BlockEdits, CharsAndTextAtTheLimits) {
  LogCapture log;
  TestBlock block("abc", 6);
  BlockSetCursor(block.get(), 1);
  EXPECT_EQ(BlockDeleteChars(block.get(), 3), ERR_BUFFER_TOO_SMALL) << "only two bytes follow";
  EXPECT_EQ(BlockDeleteChars(block.get(), 2), 0);
  EXPECT_EQ(block.Text(), "a");
  EXPECT_EQ(BlockInsertText(block.get(), "12345"), ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(block.Text(), "a");
  EXPECT_EQ(BlockInsertText(block.get(), "1234"), 0) << "five bytes in a buffer of six";
  EXPECT_EQ(block.Text(), "a1234");
  EXPECT_EQ(block->cursor, 1u) << "the cursor stays at the start of the insertion";
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"BlockInsertText: buffer too small"});
}

}  // namespace
