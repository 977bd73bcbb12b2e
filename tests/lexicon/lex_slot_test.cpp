/*
 * Tests the session lexicon calls: opening, creating and closing lexicon slots, kind detection,
 * adding, clearing and listing entries, and id checks, by their return codes and the log lines
 * each call writes. Each test gets a fresh session and a compressed lexicon file holding two
 * words. A LogCapture records log lines only from its construction on, so tests create it just
 * before the calls whose messages they check.
 */
#include "lexicon/lex_slot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/session.h"
#include "tests/support/lexicon_files.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::LogCapture;
using tirvak_test::ReadFile;
using tirvak_test::TempDir;
using tirvak_test::WriteFile;
using Lines = std::vector<std::string>;

class LexSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = TALV_OpenSession();
    ASSERT_GE(session, 0);
    clexPath = dir.File("words.clx");
    // This compressed file, with language 0x6272, is what OpenRecognisesTheKind expects to be
    // reported as kind 0.
    tirvak_test::WriteClexFile(clexPath, {"alpha", "beta"}, 0x6272);
  }
  void TearDown() override {
    // ClosingTheSessionClosesItsLexicons closes the session itself, so the table entry is checked
    // to avoid a second close, which would fail with ERR_BAD_SESSION.
    if (sessionTable[session] != nullptr) TALV_CloseSession(session);
  }
  TempDir dir;
  std::string clexPath;
  int16_t session = -1;
};

// A session holds 32 lexicon slots, ids 0 to 31. When they are all full, both open and create are
// refused. Closing id 7 frees the only free slot, so the next open gets id 7.
TEST_F(LexSlotTest, ThirtyThirdLexiconIsRefusedAndAFreedIdReused) {
  // A null path makes a memory-only lexicon, and the ids are handed out in order 0, 1, 2 and so
  // on.
  for (int16_t i = 0; i < 32; ++i) ASSERT_EQ(TALV_CreateLex(session, nullptr, 0x7878), i);
  // The capture starts after the slots are filled, so only the refusals and what follows are
  // logged.
  LogCapture log;
  EXPECT_EQ(TALV_OpenLex(session, clexPath.c_str(), 0), ERR_TOO_MANY_LEXICONS);
  EXPECT_EQ(TALV_CreateLex(session, nullptr, 0x7878), ERR_TOO_MANY_LEXICONS);
  EXPECT_EQ(TALV_CloseLex(session, 7), 0);
  EXPECT_EQ(TALV_OpenLex(session, clexPath.c_str(), 0), 7);
  EXPECT_EQ(log.Lines(), (Lines{"TALV_OpenLex: too many lexicons",
                                "TALV_CreateLex: too many lexicons", "TALV_CloseLex: 7 closed",
                                "TALV_OpenLex: " + clexPath + " opened; id=7"}));
}

TEST_F(LexSlotTest, OpenRecognisesTheKind) {
  std::string textPath = dir.File("plain.txt");
  WriteFile(textPath, "apple\r\npear\r\n");
  int16_t text = TALV_OpenLex(session, textPath.c_str(), 0);
  int16_t compressed = TALV_OpenLex(session, clexPath.c_str(), 0);
  // Slots are taken in order of opening, so the text file gets 0 and the compressed file gets 1.
  ASSERT_EQ(text, 0);
  ASSERT_EQ(compressed, 1);
  struct Expect {
    int16_t id;
    int16_t kind;
    int16_t language;
    const char* name;
  } expects[] = {{text, 1, 0x616d, "plain.txt"}, {compressed, 0, 0x6272, "words.clx"}};
  for (const Expect& e : expects) {
    // Preset values show whether GetLexInfo really writes each field.
    uint32_t size = 99;
    int16_t kind = -1;
    int16_t language = 0;
    char name[516];
    EXPECT_EQ(TALV_GetLexInfo(session, e.id, &size, &kind, &language, name), 0);
    EXPECT_EQ(kind, e.kind);
    EXPECT_EQ(language, e.language);
    EXPECT_STREQ(name, e.name);
    // A text lexicon's size is its entries laid out as word, TAB, action, NUL, plus a final NUL:
    // "apple\ti\0" (8) + "pear\ti\0" (7) + "\0" (1) = 16. A compressed lexicon reports 0.
    EXPECT_EQ(size, e.kind == 1 ? std::string("apple\ti\0pear\ti\0\0", 16).size() : 0u);
  }
  // Every out pointer may be null.
  EXPECT_EQ(TALV_GetLexInfo(session, text, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(LexSlotTest, FailedOpenLeavesNoSlotTaken) {
  EXPECT_EQ(TALV_OpenLex(session, dir.File("missing").c_str(), 0), ERR_FILE_OPEN);
  EXPECT_EQ(TALV_OpenLex(session, nullptr, 0), ERR_FILE_OPEN);
  // Neither failure, a missing file or a null path, leaves any slot occupied.
  for (LexSlot* slot : sessionTable[session]->lexicons) EXPECT_EQ(slot, nullptr);
}

TEST_F(LexSlotTest, CreateMemoryOnlyAndOnFiles) {
  LogCapture log;
  int16_t temp = TALV_CreateLex(session, nullptr, 0x7878);
  ASSERT_EQ(temp, 0);
  EXPECT_EQ(log.Lines(), Lines{"TALV_CreateLex: temp. lex created; id=0"});
  uint32_t size = 0;
  // The name is preset to "x" to show that an empty name is actually written.
  char name[516] = "x";
  ASSERT_EQ(TALV_GetLexInfo(session, temp, &size, nullptr, nullptr, name), 0);
  // An empty lexicon's size is 1, the final NUL alone.
  EXPECT_EQ(size, 1u);
  EXPECT_STREQ(name, "");

  std::string existing = dir.File("user.dic");
  WriteFile(existing, "keep me\r\n");
  // Create refuses a path that exists, leaves its bytes alone and takes no slot.
  EXPECT_EQ(TALV_CreateLex(session, existing.c_str(), 0x7878), ERR_FILE_EXISTS);
  EXPECT_EQ(ReadFile(existing), "keep me\r\n");
  EXPECT_EQ(sessionTable[session]->lexicons[1], nullptr);
}

TEST_F(LexSlotTest, TextOperationsOnACompressedLexiconAreRefused) {
  int16_t id = TALV_OpenLex(session, clexPath.c_str(), 0);
  LogCapture log;
  char buffer[64];
  // A compressed lexicon is read-only: add and clear give ERR_READ_ONLY_LEXICON, while listing
  // gives ERR_UNSUPPORTED.
  EXPECT_EQ(TALV_AddToLex(session, id, "word", 'i', nullptr, 0), ERR_READ_ONLY_LEXICON);
  EXPECT_EQ(TALV_ClearLex(session, id), ERR_READ_ONLY_LEXICON);
  EXPECT_EQ(TALV_GetLex(session, id, buffer, sizeof buffer), ERR_UNSUPPORTED);
  EXPECT_EQ(log.Lines(), (Lines{"TALV_AddToLex: read only lex", "TALV_ClearLex: read only lex",
                                "TALV_GetLex: unsupported action"}));
}

TEST_F(LexSlotTest, AddNormalisesAndChecksTheAction) {
  int16_t id = TALV_CreateLex(session, nullptr, 0x7878);
  LogCapture log;
  // 'x' is not an accepted action, and the log prints its code, 120.
  EXPECT_EQ(TALV_AddToLex(session, id, "word", 'x', nullptr, 0), ERR_UNKNOWN_ACTION);
  EXPECT_EQ(log.Lines(), Lines{"TALV_AddToLex: unknown action 120"});
  std::string seventy(70, 'w');
  // Words are cut to 63 characters, so the 70 w's come back as 63.
  ASSERT_EQ(TALV_AddToLex(session, id, seventy.c_str(), 'i', nullptr, 0), 0);
  // The trailing "'s" is removed, so "dog's" is stored as "dog".
  ASSERT_EQ(TALV_AddToLex(session, id, "dog's", 'A', "cat", 0), 0);
  char buffer[256];
  // GetLex returns the entry count and writes NUL-terminated entries in sorted order. "dog\tAcat"
  // plus its NUL takes 9 bytes, so the second entry starts at buffer + 9.
  ASSERT_EQ(TALV_GetLex(session, id, buffer, sizeof buffer), 2);
  EXPECT_EQ(std::string(buffer), "dog\tAcat");
  EXPECT_EQ(std::string(buffer + 9), std::string(63, 'w') + "\ti");
  EXPECT_EQ(TALV_GetLex(session, id, buffer, 5), ERR_BUFFER_TOO_SMALL);
}

TEST_F(LexSlotTest, AddRefusesWhatTheFileCannotHoldAndEmptyWords) {
  std::string path = dir.File("shared.dic");
  int16_t onFile = TALV_CreateLex(session, path.c_str(), 0x7878);
  int16_t inMemory = TALV_CreateLex(session, nullptr, 0x7878);
  // "kept" is written to the file before the snapshot, so `before` holds it.
  ASSERT_EQ(TALV_AddToLex(session, onFile, "kept", 'i', nullptr, 1), 0);
  const std::string before = ReadFile(path);
  struct Case {
    const char* word;
    const char* other;
  } refused[] = {{"#tag", nullptr}, {"x\ty", nullptr}, {"a\rb", nullptr}, {"a\nb", nullptr},
                 {"the", "the\r\nfoo\tAbar"}};
  for (const Case& c : refused) {
    LogCapture log;
    EXPECT_EQ(TALV_AddToLex(session, onFile, c.word, 'A', c.other, 1), ERR_UNSUPPORTED) << c.word;
    EXPECT_EQ(log.Lines(), Lines{"TLex_Add: word cannot be stored in " + path}) << c.word;
    // The memory-only lexicon accepts the same entries, so the limit comes from the file alone.
    EXPECT_EQ(TALV_AddToLex(session, inMemory, c.word, 'A', c.other, 0), 0) << "no file, no limit";
  }
  EXPECT_EQ(ReadFile(path), before);
  char buffer[64];
  // The refused adds left the list holding just "kept", not only the file unchanged.
  EXPECT_EQ(TALV_GetLex(session, onFile, buffer, sizeof buffer), 1);
  // Once the trailing 's is removed, "'s" is empty just like "", and both are refused even without
  // a file.
  for (const char* empty : {"", "'s"}) {
    LogCapture log;
    EXPECT_EQ(TALV_AddToLex(session, inMemory, empty, 'i', nullptr, 0), ERR_UNSUPPORTED);
    EXPECT_EQ(log.Lines(), Lines{"TALV_AddToLex: empty word"});
  }
}

TEST_F(LexSlotTest, AddWithUpdateFileWritesTheFileAndClearEmptiesIt) {
  std::string path = dir.File("user.dic");
  int16_t id = TALV_CreateLex(session, path.c_str(), 0x7878);
  ASSERT_EQ(id, 0);
  ASSERT_EQ(TALV_AddToLex(session, id, "zebra", 'i', nullptr, 1), 0);
  // 0x100 has a low byte of 0, so "memory" enters the list but is not written to the file.
  ASSERT_EQ(TALV_AddToLex(session, id, "memory", 'i', nullptr, 0x100), 0)
      << "only the low byte of updateFile counts";
  // The header shows the language 0x7878 in decimal, 30840, and every line ends in CR LF.
  EXPECT_EQ(ReadFile(path), "#LID 30840\r\nzebra\ti\r\n");
  ASSERT_EQ(TALV_ClearLex(session, id), 0);
  // Clear rewrites the file, leaving only the header.
  EXPECT_EQ(ReadFile(path), "#LID 30840\r\n");
}

TEST_F(LexSlotTest, BadIdsChangeNothing) {
  int16_t id = TALV_CreateLex(session, nullptr, 0x7878);
  ASSERT_EQ(TALV_AddToLex(session, id, "kept", 'i', nullptr, 0), 0);
  char buffer[64];
  struct Operation {
    const char* name;
    // Every operation takes a session and a lexicon id, so the same bad ids can be run through all
    // five.
    std::function<int32_t(int16_t, int16_t)> call;
  } operations[] = {
      {"TALV_CloseLex", [](int16_t s, int16_t l) { return TALV_CloseLex(s, l); }},
      {"TALV_ClearLex", [](int16_t s, int16_t l) { return TALV_ClearLex(s, l); }},
      {"TALV_AddToLex", [](int16_t s, int16_t l) { return TALV_AddToLex(s, l, "w", 'i', nullptr, 0); }},
      {"TALV_GetLex", [&buffer](int16_t s, int16_t l) { return TALV_GetLex(s, l, buffer, sizeof buffer); }},
      {"TALV_GetLexInfo",
       [](int16_t s, int16_t l) { return TALV_GetLexInfo(s, l, nullptr, nullptr, nullptr, nullptr); }},
  };
  for (const Operation& op : operations) {
    for (int16_t badSession : {int16_t{16}, int16_t{-1}}) {
      LogCapture log;
      EXPECT_EQ(op.call(badSession, id), ERR_BAD_SESSION) << op.name;
      EXPECT_EQ(log.Lines(), Lines{std::string(op.name) + ": bad session id " + std::to_string(badSession)});
    }
    // 32 is one past the last slot, -1 is below the first, and 1 is in range but empty, since only
    // slot 0 is taken.
    for (int16_t badLex : {int16_t{32}, int16_t{-1}, int16_t{1}}) {
      LogCapture log;
      EXPECT_EQ(op.call(session, badLex), ERR_BAD_LEXICON) << op.name;
      EXPECT_EQ(log.Lines(), Lines{std::string(op.name) + ": bad lex id " + std::to_string(badLex)});
    }
  }
  // The unary + turns each captureless lambda into a function pointer, so both fit in one list.
  // These two calls take no lexicon id, so only the session check applies.
  for (auto* open : {+[](int16_t s) { return TALV_OpenLex(s, "x", 0); },
                     +[](int16_t s) { return TALV_CreateLex(s, nullptr, 0); }}) {
    EXPECT_EQ(open(16), ERR_BAD_SESSION);
  }
  EXPECT_EQ(TALV_GetLex(session, id, buffer, sizeof buffer), 1) << "the lexicon is untouched";
}

TEST_F(LexSlotTest, ClosingTheSessionClosesItsLexicons) {
  ASSERT_EQ(TALV_CreateLex(session, nullptr, 0x7878), 0);
  ASSERT_EQ(TALV_OpenLex(session, clexPath.c_str(), 0), 1);
  LogCapture log;
  // Closing a session first closes its open lexicons in id order, each logged, then the session
  // itself. After that the id is bad.
  EXPECT_EQ(TALV_CloseSession(session), 0);
  EXPECT_EQ(log.Lines(), (Lines{"TALV_CloseLex: 0 closed", "TALV_CloseLex: 1 closed",
                                "TALV_CloseSession: Session " + std::to_string(session) + " closed"}));
  EXPECT_EQ(TALV_CloseSession(session), ERR_BAD_SESSION);
}

}  // namespace
