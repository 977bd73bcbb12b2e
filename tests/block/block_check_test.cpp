// The block check: words of a text checked against a session's lexicons,
// stopping at each word that has something to report.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "block/block.h"
#include "engine/session.h"
#include "tirvak/talv.h"

namespace {

// Each test runs in a fresh session with one lexicon. Blocks are read through the public calls,
// except Text, which reads the stored bytes.
class BlockCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = TALV_OpenSession();
    ASSERT_GE(session_, 0);
    lex_ = TALV_CreateLex(session_, nullptr, 0x7878);
    ASSERT_GE(lex_, 0);
  }
  void TearDown() override { TALV_CloseSession(session_); }

  // Each word is added with type 'i'; a failed add stops the test and names the word.
  void Accept(std::initializer_list<const char*> words) {
    for (const char* w : words) ASSERT_EQ(TALV_AddToLex(session_, lex_, w, 'i', nullptr, 0), 0) << w;
  }
  void Option(uint32_t option, bool on) { TALV_SetOption(session_, option, on ? 1 : 0); }
  // The block's size is the text's length plus room bytes, so replacements have space to grow the
  // text.
  int16_t Open(const std::string& text, uint32_t room = 64) {
    std::string copy = text;
    int16_t block = TALV_OpenBlock(session_, copy.data(), static_cast<uint32_t>(copy.size()),
                                   static_cast<uint32_t>(copy.size()) + room, 1);
    EXPECT_GE(block, 0);
    return block;
  }
  // Both buffers are cleared first, so a result that writes nothing leaves them empty and the
  // string checks stay meaningful.
  int16_t Check(int16_t block) {
    word_[0] = other_[0] = '\0';
    return TALV_CheckBlock(session_, block, word_, sizeof word_, other_, sizeof other_);
  }
  uint32_t Cursor(int16_t block) {
    uint32_t cursor = 0;
    TALV_GetBlockInfo(session_, block, nullptr, nullptr, &cursor, nullptr);
    return cursor;
  }
  std::string Text(int16_t block) {
    // Reads the block's bytes straight from the session table, so the checks see its real length
    // and not a reported word.
    Block* b = sessionTable[session_]->blocks[block];
    return std::string(b->text, b->length);
  }

  int16_t session_ = -1;
  int16_t lex_ = -1;
  char word_[64];
  char other_[64];
};

TEST_F(BlockCheckTest, DoubledWords) {
  Accept({"the", "cat"});
  Option(TALV_REPORT_DOUBLED_WORD_OPT, true);
  struct Case {
    const char* text;
    bool caseSensitive;
    int16_t result;
    uint32_t cursor;
  } cases[] = {
      {"The the cat", false, CHECK_DOUBLED_WORD, 4},
      {"The the cat", true, CHECK_END_OF_BLOCK, 0},
      {"the the cat", true, CHECK_DOUBLED_WORD, 4},
      {"the, the cat", false, CHECK_END_OF_BLOCK, 0},
      {"the. The cat", false, CHECK_END_OF_BLOCK, 0},
      {"cat\tthe  the", false, CHECK_DOUBLED_WORD, 9},
  };
  for (const Case& c : cases) {
    Option(TALV_CASE_SENSITIVE_OPT, c.caseSensitive);
    int16_t block = Open(c.text);
    EXPECT_EQ(Check(block), c.result) << c.text;
    if (c.result == CHECK_DOUBLED_WORD) {
      EXPECT_EQ(Cursor(block), c.cursor) << c.text;
      EXPECT_STREQ(word_, "the");
    }
    TALV_CloseBlock(session_, block);
  }
  Option(TALV_REPORT_DOUBLED_WORD_OPT, false);
  int16_t block = Open("the the cat");
  EXPECT_EQ(Check(block), CHECK_END_OF_BLOCK) << "reported only when asked for";
}

// A check stays on the same misspelled word until the cursor moves on.
TEST_F(BlockCheckTest, ReportsTheSameWordUntilMovedOn) {
  Accept({"cat", "sat"});
  int16_t block = Open("cat xyzzy sat qqq");
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_STREQ(word_, "xyzzy");
  EXPECT_STREQ(other_, "xyzzy");
  EXPECT_EQ(Cursor(block), 4u);
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_EQ(Cursor(block), 4u);
  ASSERT_EQ(TALV_NextBlockWord(session_, block), 0);
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_STREQ(word_, "qqq");
  // The deletion starts at byte 13, the space before "qqq", and takes that space with the word.
  EXPECT_EQ(TALV_DelBlockWord(session_, block, nullptr, 0), 13);
  EXPECT_EQ(Check(block), CHECK_END_OF_BLOCK);
  EXPECT_EQ(Text(block), "cat xyzzy sat");
}

// Counting the words must not move the cursor: the doubled "the" is still reported at byte 8.
TEST_F(BlockCheckTest, CountingWordsBetweenChecksChangesNothing) {
  Accept({"the", "cat"});
  Option(TALV_REPORT_DOUBLED_WORD_OPT, true);
  int16_t block = Open("cat the the cat");
  EXPECT_EQ(Check(block), CHECK_DOUBLED_WORD);
  uint32_t count = 0;
  ASSERT_EQ(TALV_GetBlockInfo(session_, block, nullptr, nullptr, nullptr, &count), 0);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(Check(block), CHECK_DOUBLED_WORD);
  EXPECT_EQ(Cursor(block), 8u);
}

// Only the misspelled piece of a hyphenated word is reported and replaced.
TEST_F(BlockCheckTest, HyphenatedPieceIsReportedWithTheCursorOnIt) {
  Accept({"good", "book", "day"});
  int16_t block = Open("good-bok day");
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_STREQ(word_, "bok");
  EXPECT_EQ(Cursor(block), 5u);
  char word[64];
  // The returned value is the byte after the word read, here the space after "bok".
  EXPECT_EQ(TALV_GetBlockWord(session_, block, word, sizeof word), ' ');
  EXPECT_STREQ(word, "bok");
  ASSERT_EQ(TALV_ReplaceBlockWord(session_, block, "book"), 0);
  EXPECT_EQ(Text(block), "good-book day");
  EXPECT_EQ(Check(block), CHECK_END_OF_BLOCK);
}

TEST_F(BlockCheckTest, PieceOfAWordThatFollowsTheCursor) {
  // A replacement may leave the cursor on white space before the next word:
  // the piece is then found from where that word starts.
  Accept({"good", "day"});
  // After the replacement the text is " good-bok-day day", so "bok" starts at byte 6.
  int16_t block = Open("xx day");
  ASSERT_EQ(TALV_ReplaceBlockWord(session_, block, " good-bok-day"), 0);
  EXPECT_EQ(Cursor(block), 0u);
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_STREQ(word_, "bok");
  EXPECT_EQ(Cursor(block), 6u);
}

// With contracted words split, "don't" is checked piece by piece. In "bad'll", the first piece
// fails, so the whole word is reported.
TEST_F(BlockCheckTest, ContractedPieces) {
  Accept({"don", "day"});
  Option(TALV_SPLIT_CONTRACTED_WORDS_OPT, true);
  int16_t block = Open("day don't");
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_STREQ(word_, "t");
  EXPECT_EQ(Cursor(block), 8u);
  block = Open("day bad'll");
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_STREQ(word_, "bad") << "the first piece failed: the cursor stays at the word";
  EXPECT_EQ(Cursor(block), 4u);
}

// The change listed for "teh" is offered with the case of the text's word, so "Teh" becomes "The".
TEST_F(BlockCheckTest, AutoChangeIsProposedAndApplied) {
  Accept({"I", "saw", "the", "cat"});
  ASSERT_EQ(TALV_AddToLex(session_, lex_, "teh", 'A', "the", 0), 0);
  int16_t block = Open("I saw Teh cat.");
  EXPECT_EQ(Check(block), CHECK_AUTO_CHANGE);
  EXPECT_STREQ(word_, "Teh");
  EXPECT_STREQ(other_, "The");
  ASSERT_EQ(TALV_ReplaceBlockWord(session_, block, other_), 0);
  EXPECT_EQ(Check(block), CHECK_END_OF_BLOCK);
  EXPECT_EQ(Text(block), "I saw The cat.");
}

// A small buffer gets as much of the word as fits with its NUL. Null or zero-size buffers still
// give the same result.
TEST_F(BlockCheckTest, WordBufferSizeDoesNotChangeWhatIsChecked) {
  Accept({"cat"});
  int16_t block = Open("cats");
  char word[4] = "";
  char other[3] = "";
  EXPECT_EQ(TALV_CheckBlock(session_, block, word, sizeof word, other, sizeof other),
            CHECK_MISSPELLED);
  EXPECT_STREQ(word, "cat") << "what fits of the reported word";
  EXPECT_STREQ(other, "ca");
  EXPECT_EQ(TALV_CheckBlock(session_, block, nullptr, 0, nullptr, 0), CHECK_MISSPELLED);
  EXPECT_EQ(TALV_CheckBlock(session_, block, nullptr, 64, nullptr, 64), CHECK_MISSPELLED);
}

// The lexicon is filled after the block is opened, and the check still uses it. The second piece
// starts at 4 + 63 = 67.
TEST_F(BlockCheckTest, LongWordIsCheckedSixtyThreeBytesAtATime) {
  const std::string letters(70, 'q');
  int16_t block = Open("cat " + letters);
  Accept({"cat"});
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_EQ(std::string(word_), letters.substr(0, 63));
  ASSERT_EQ(TALV_NextBlockWord(session_, block), 0);
  EXPECT_EQ(Check(block), CHECK_MISSPELLED);
  EXPECT_EQ(std::string(word_), letters.substr(0, 7));
  EXPECT_EQ(Cursor(block), 67u);
}

// With spelling reports off, even stray high bytes report nothing, and the cursor runs to the end
// of the text.
TEST_F(BlockCheckTest, SpellingOffReportsNothing) {
  Option(TALV_REPORT_SPELLING_OPT, false);
  int16_t block = Open("xyzzy plugh, 0x92\x92 \xA0zork");
  EXPECT_EQ(Check(block), CHECK_END_OF_BLOCK);
  EXPECT_EQ(Cursor(block), Text(block).size());
}

}  // namespace
