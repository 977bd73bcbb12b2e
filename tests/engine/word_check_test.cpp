/*
 * Tests the single-word check, through the public TALV_CheckWord and through the engine's
 * WordCheck, which also reports where the failing piece of a word starts. Each test opens a
 * session with an empty text lexicon in slot 0 and a small compressed lexicon in slot 1, so
 * entries added to slot 0 are looked up before the compressed words. Table rows pair a word and
 * option changes with the exact result bits and, where it matters, the other word written into the
 * caller's buffer. Options changed for one row are put back before the next, so the rows do not
 * depend on their order.
 */
#include "engine/word_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/session.h"
#include "tests/support/lexicon_files.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::TempDir;

// The option bits a fresh session starts with; ExampleLexicon restores exactly these after each
// row, and the WordCheck calls pass them directly as the options to check under.
constexpr uint32_t kNewSessionOptions = TALV_NEW_SESSION_OPTIONS;

// A session with a text lexicon in slot 0 (empty unless a test fills it) and
// a compressed lexicon holding hello, Paris, NASA, note, book and a in slot 1.
class WordCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = TALV_OpenSession();
    ASSERT_GE(session, 0);
    clexPath = dir.File("example.clx");
    tirvak_test::WriteClexFile(clexPath, {"hello", "Paris", "NASA", "note", "book", "a"}, 0x616d);
    // The text lexicon is created first so that it takes slot 0 and the compressed file takes slot
    // 1; LowestSlotDecides depends on this order.
    ASSERT_EQ(TALV_CreateLex(session, nullptr, 0x7878), 0);
    ASSERT_EQ(TALV_OpenLex(session, clexPath.c_str(), 0), 1);
  }
  void TearDown() override { TALV_CloseSession(session); }

  // Clearing runs before setting, so a bit named in both masks ends up set.
  void SetOptions(uint32_t set, uint32_t clear) {
    TALV_SetOption(session, clear, 0);
    TALV_SetOption(session, set, 1);
  }

  TempDir dir;
  std::string clexPath;
  int16_t session = -1;
};

// One table row; result is compared for equality with the whole returned bit set, not just its low
// bit.
struct CheckCase {
  const char* word;
  uint32_t set;    // option bits set over a new session's
  uint32_t clear;  // option bits cleared
  int16_t result;
  const char* otherWord;  // null: not examined
};

TEST_F(WordCheckTest, ExampleLexicon) {
  // Worked rows: "paris" alone gives 0x1 and the word itself as the other word; with uncapped
  // words reported it gives 0x9 and "Paris" from the lexicon; with case sensitivity cleared it
  // passes with 0. The empty word gives 0 and writes nothing.
  const CheckCase cases[] = {
      {"hello", 0, 0, 0, nullptr},
      {"Hello", 0, 0, 0, nullptr},
      {"HELLO", 0, 0, 0, nullptr},
      {"hEllo", 0, 0, 0x1, "hEllo"},
      {"HeLLo", 0, 0, 0x1, nullptr},
      {"paris", 0, 0, 0x1, "paris"},
      {"paris", TALV_REPORT_UNCAPPED_OPT, 0, 0x9, "Paris"},
      {"nasa", TALV_REPORT_UNCAPPED_OPT, 0, 0x9, "NASA"},
      {"Nasa", TALV_REPORT_UNCAPPED_OPT, 0, 0x1, "Nasa"},
      {"paris", TALV_REPORT_UNCAPPED_OPT, TALV_CASE_SENSITIVE_OPT, 0, nullptr},
      {"hEllo", 0, TALV_CASE_SENSITIVE_OPT, 0, nullptr},
      {"Hello\x92s", 0, 0, 0, nullptr},
      {"notebook", 0, 0, 0x1, nullptr},
      {"notebook", TALV_SPLIT_WORDS_OPT, 0, 0, nullptr},
      {"abook", TALV_SPLIT_WORDS_OPT, 0, 0, nullptr},
      {"hello-book", 0, 0, 0, nullptr},
      {"hello-book", 0, TALV_SPLIT_HYPHENATED_WORDS_OPT, 0x1, nullptr},
      {"'s", 0, 0, 0, nullptr},
      {"1234", 0, 0, 0, nullptr},
      {"---", 0, 0, 0, nullptr},
      {"1234", 0, TALV_IGNORE_NON_ALPHA_WORD_OPT, 0x1, nullptr},
      {"---", 0, TALV_IGNORE_NON_ALPHA_WORD_OPT, 0x1, nullptr},
      {"xqk.zzq", TALV_IGNORE_DOMAIN_NAMES_OPT, 0, 0, nullptr},
      {"etc.", TALV_IGNORE_DOMAIN_NAMES_OPT, 0, 0, nullptr},
      {"e.g.", TALV_IGNORE_DOMAIN_NAMES_OPT, 0, 0x1, nullptr},
      {"U.S.A.", TALV_IGNORE_DOMAIN_NAMES_OPT, 0, 0x1, nullptr},
      {"XYZZY", TALV_IGNORE_ALL_CAPS_WORD_OPT, 0, 0, nullptr},
      {"XYZZY'S", TALV_IGNORE_ALL_CAPS_WORD_OPT, 0, 0, nullptr},
      {"XY2", TALV_IGNORE_ALL_CAPS_WORD_OPT, 0, 0x1, nullptr},
      {"Xyzzy", TALV_IGNORE_CAPPED_WORD_OPT, 0, 0, nullptr},
      {"xyZzy", TALV_IGNORE_MIXED_CASE_OPT, 0, 0, nullptr},
      {"xyz2", TALV_IGNORE_MIXED_DIGITS_OPT, 0, 0, nullptr},
      {"abc1", TALV_REPORT_MIXED_DIGITS_OPT, 0, 0x21, nullptr},
      {"McDonald", TALV_REPORT_MIXED_CASE_OPT, 0, 0x11, "Mcdonald"},
      {"heLLo", TALV_REPORT_MIXED_CASE_OPT, 0, 0x11, "hello"},
      {"xqzt", 0, TALV_REPORT_SPELLING_OPT, 0, nullptr},
      {"heLLo", TALV_REPORT_MIXED_CASE_OPT, TALV_REPORT_SPELLING_OPT, 0x10, "hello"},
      {"xqzt's", 0, 0, 0x1, "xqzt's"},  // the ending is not appended twice
      {"", 0, 0, 0, "untouched"},
  };
  for (const CheckCase& c : cases) {
    SetOptions(c.set, c.clear);
    // Prefilled so that the empty-word row can prove the buffer was left unwritten.
    char other[64] = "untouched";
    EXPECT_EQ(TALV_CheckWord(session, c.word, other, sizeof other), c.result) << c.word;
    if (c.otherWord != nullptr) {
      EXPECT_STREQ(other, c.otherWord) << c.word;
    }
    // Clearing every bit and then setting the new-session bits restores the starting options
    // exactly, whatever the row changed.
    TALV_SetOption(session, 0xFFFFFFFFu, 0);
    TALV_SetOption(session, kNewSessionOptions, 1);
  }
}

// WordCheck reports the byte offset of the piece that decided the result.
TEST_F(WordCheckTest, PieceOffsetNamesTheFailingPiece) {
  uint32_t pieceOffset = 99;
  char other[64];
  EXPECT_EQ(WordCheck(sessionTable[session], kNewSessionOptions, "hello-bok", other, sizeof other,
                      &pieceOffset),
            0x1);
  // In "hello-bok" the failing piece "bok" starts after "hello-", at byte 6.
  EXPECT_EQ(pieceOffset, 6u);
  EXPECT_EQ(WordCheck(sessionTable[session], kNewSessionOptions, "hello", other, sizeof other,
                      &pieceOffset),
            0);
  // The offset starts at 99, so 0 shows that it is written even for a word with no pieces.
  EXPECT_EQ(pieceOffset, 0u) << "no piece check ran";
}

// The pieces of a hyphenated or dotted word: a piece whose entry is a
// change decides there, with its own replacement; a piece without a letter
// passes; the curly apostrophe finds what the straight one finds, and the
// proposal keeps the curly one.
TEST_F(WordCheckTest, PiecesAndApostrophes) {
  // 'C' entries carry a replacement, while 'i' entries add an accepted word with no other word.
  ASSERT_EQ(TALV_AddToLex(session, 0, "teh", 'C', "the", 0), 0);
  ASSERT_EQ(TALV_AddToLex(session, 0, "don't", 'i', nullptr, 0), 0);
  ASSERT_EQ(TALV_AddToLex(session, 0, "dont", 'C', "don't", 0), 0);
  // Held with the curly apostrophe, as an older user dictionary may hold it.
  ASSERT_EQ(TALV_AddToLex(session, 0, "ain\x92t", 'i', nullptr, 0), 0);
  struct Case {
    const char* word;
    int16_t result;
    uint32_t pieceOffset;
    const char* other;
  } cases[] = {
      {"teh-book", 0x4, 0, "the"},       {"hello-teh-book", 0x4, 6, "the"},
      {"hello-teh", 0x4, 6, "the"},      {"hello-64", 0, 6, "hello-64"},
      {"hello.book", 0, 6, "hello.book"}, {"hello.bok", 0x1, 6, "hello.bok"},
      {"don\x92t", 0, 0, "don\x92t"},    {"dont", 0x4, 0, "don't"},
      {"Don\x92t", 0, 0, "Don\x92t"},  {"ain\x92t", 0, 0, "ain\x92t"},
      {"ain't", 0x1, 0, "ain't"},
  };
  // With the entry "teh" as a change, "teh-book" reports offset 0 and "hello-teh-book" reports
  // offset 6, because the piece holding the entry decides; its replacement "the" alone becomes the
  // other word.
  for (const Case& c : cases) {
    uint32_t pieceOffset = 99;
    // Starts empty, so each expected other word is what the check itself wrote, such as the whole
    // "hello-64" for a passing word.
    char other[64] = "";
    EXPECT_EQ(WordCheck(sessionTable[session], kNewSessionOptions, c.word, other, sizeof other, &pieceOffset),
              c.result)
        << c.word;
    EXPECT_EQ(pieceOffset, c.pieceOffset) << c.word;
    EXPECT_STREQ(other, c.other) << c.word;
  }
}

TEST_F(WordCheckTest, EnglishOrdinalsInDigits) {
  // Teen numbers take "th" ("11th" to "13th") even though their last digit would call for "st",
  // "nd" or "rd"; "101ST" shows that an uppercase suffix is accepted too.
  for (const char* word : {"1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "101ST", "111th"}) {
    char other[64];
    EXPECT_EQ(TALV_CheckWord(session, word, other, sizeof other), 0) << word;
  }
  for (const char* word : {"11st", "2th", "1nd", "st", "12"}) {
    char other[64];
    // With this option cleared, digit-only words are checked rather than passed, so "12" fails
    // like the other malformed ordinals.
    TALV_SetOption(session, TALV_IGNORE_NON_ALPHA_WORD_OPT, 0);
    // Only the low bit is compared, since other bits may come with it.
    EXPECT_EQ(TALV_CheckWord(session, word, other, sizeof other) & 0x1, 0x1) << word;
  }
}

// Uppercase actions carry the checked word's case onto the replacement ("Teh" to "The", "TEH" to
// "THE"), while lowercase ones hand the stored form over as is ("TEH" to "the"). A trailing "'s"
// is carried onto the replacement in both cases.
TEST_F(WordCheckTest, TextLexiconChanges) {
  struct Case {
    char action;
    const char* stored;
    const char* word;
    int16_t result;
    const char* other;
  } cases[] = {
      {'A', "the", "teh", 0x2, "the"},     {'A', "the", "Teh", 0x2, "The"},
      {'A', "the", "TEH", 0x2, "THE"},     {'A', "the", "teh's", 0x2, "the's"},
      {'a', "The", "teh", 0x2, "The"},     {'a', "the", "TEH", 0x2, "the"},
      {'C', "the", "Teh", 0x4, "The"},     {'c', "the", "Teh", 0x4, "the"},
      {'A', "the", "TEH'S", 0x2, "THE'S"},
  };
  for (const Case& c : cases) {
    // Each row adds "teh" again; the results show that the new entry replaces the earlier one
    // rather than adding a second one.
    ASSERT_EQ(TALV_AddToLex(session, 0, "teh", c.action, c.stored, 0), 0);
    char other[64] = "";
    EXPECT_EQ(TALV_CheckWord(session, c.word, other, sizeof other), c.result) << c.action << c.word;
    EXPECT_STREQ(other, c.other) << c.action << " " << c.word;
  }
}

// Entries of a user dictionary carry no other word: they leave the proposal
// as the check makes it. An entry that carries one still hands it over.
TEST_F(WordCheckTest, EntriesWithoutAnOtherWordLeaveItAlone) {
  ASSERT_EQ(TALV_AddToLex(session, 0, "McDonald", 'i', nullptr, 0), 0);
  ASSERT_EQ(TALV_AddToLex(session, 0, "hello", 'i', nullptr, 0), 0);
  // An exclusion with no other word fails the word and leaves it as its own other word.
  ASSERT_EQ(TALV_AddToLex(session, 0, "wrod", 'e', nullptr, 0), 0);
  // An exclusion that carries "word" hands it over, with the ending added: "wrdo's" gives
  // "word's".
  ASSERT_EQ(TALV_AddToLex(session, 0, "wrdo", 'e', "word", 0), 0);
  // Set without a reset, so it holds for every row below: McDonald, accepted by its entry, still
  // gets 0x10 and the check's own "Mcdonald".
  TALV_SetOption(session, TALV_REPORT_MIXED_CASE_OPT, 1);
  const CheckCase cases[] = {
      {"McDonald", 0, 0, 0x10, "Mcdonald"},   {"McDonald's", 0, 0, 0x10, "Mcdonald's"},
      {"hello-bokk", 0, 0, 0x1, "hello-bokk"}, {"wrod", 0, 0, 0x1, "wrod"},
      {"wrod's", 0, 0, 0x1, "wrod's"},         {"wrdo", 0, 0, 0x1, "word"},
      {"wrdo's", 0, 0, 0x1, "word's"},
  };
  for (const CheckCase& c : cases) {
    char other[64] = "untouched";
    EXPECT_EQ(TALV_CheckWord(session, c.word, other, sizeof other), c.result) << c.word;
    EXPECT_STREQ(other, c.otherWord) << c.word;
  }
}

TEST_F(WordCheckTest, LowestSlotDecides) {
  ASSERT_EQ(TALV_AddToLex(session, 0, "hello", 'e', nullptr, 0), 0);
  char other[64];
  // The exclusion in slot 0 is found before the compressed lexicon's "hello", so the word fails.
  EXPECT_EQ(TALV_CheckWord(session, "hello", other, sizeof other), 0x1);

  // The same exclusion behind the compressed lexicon no longer decides.
  ASSERT_EQ(TALV_CloseLex(session, 0), 0);
  ASSERT_EQ(TALV_CloseLex(session, 1), 0);
  // Opened first after both are closed, the compressed file now takes slot 0 and the new text
  // lexicon takes slot 1.
  ASSERT_EQ(TALV_OpenLex(session, clexPath.c_str(), 0), 0);
  ASSERT_EQ(TALV_CreateLex(session, nullptr, 0x7878), 1);
  ASSERT_EQ(TALV_AddToLex(session, 1, "hello", 'e', nullptr, 0), 0);
  EXPECT_EQ(TALV_CheckWord(session, "hello", other, sizeof other), 0);
}

TEST_F(WordCheckTest, OtherWordBuffersOfAnySize) {
  // A null buffer gets no other word, but the result bits are still returned.
  EXPECT_EQ(TALV_CheckWord(session, "paris", nullptr, 0), 0x1);
  EXPECT_EQ(TALV_CheckWord(session, "paris", nullptr, 64), 0x1) << "a missing buffer has no size";
  char tiny[3] = {'#', '#', '#'};
  // A 3-byte buffer gets two bytes and a NUL, so "Paris" is cut to "pa".
  EXPECT_EQ(TALV_CheckWord(session, "paris", tiny, 3), 0x1);
  EXPECT_STREQ(tiny, "pa");
  ASSERT_EQ(TALV_AddToLex(session, 0, "teh", 'A', "the", 0), 0);
  char two[2];
  // "Teh's" becomes "The's" before it is cut; a 2-byte buffer keeps only "T".
  EXPECT_EQ(TALV_CheckWord(session, "Teh's", two, sizeof two), 0x2);
  EXPECT_STREQ(two, "T");
  std::string longWord(200, 'q');
  char other[64];
  EXPECT_EQ(TALV_CheckWord(session, longWord.c_str(), other, sizeof other), 0x1);
  // The 200-byte word fills the 64-byte buffer with 63 bytes plus the NUL.
  EXPECT_EQ(std::strlen(other), 63u);
  // A null word is not treated as an error; it returns 0.
  EXPECT_EQ(TALV_CheckWord(session, nullptr, other, sizeof other), 0);
}

TEST_F(WordCheckTest, BadSessionIsRefused) {
  tirvak_test::LogCapture log;
  char other[64] = "x";
  // Id 16 is refused with ERR_BAD_SESSION, logged as one line naming the call and the id, and the
  // buffer keeps its "x".
  EXPECT_EQ(TALV_CheckWord(16, "hello", other, sizeof other), ERR_BAD_SESSION);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"TALV_CheckWord: bad session id 16"});
  EXPECT_STREQ(other, "x");
}

}  // namespace
