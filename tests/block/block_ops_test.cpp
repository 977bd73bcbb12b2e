// The engine's block operations: slots, id checks, and the operations that
// hand the block's own work through to a session's caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "block/block.h"
#include "engine/session.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::LogCapture;

// Each test gets a fresh session from TALV_OpenSession in SetUp. TearDown closes every slot of
// sessionTable from 0 to 15 that is still occupied. A test that has already closed its own session
// is therefore not closed a second time, and blocks a test leaves open go away with their session.
class BlockOpsTest : public ::testing::Test {
 protected:
  void SetUp() override { session_ = TALV_OpenSession(); }
  void TearDown() override {
    // The bound of 16 matches the session id that the tests below treat as out of range.
    for (int16_t id = 0; id < 16; ++id) {
      if (sessionTable[id] != nullptr) TALV_CloseSession(id);
    }
  }
  // A block over a copy of text with room to grow.
  int16_t Open(const std::string& text, uint32_t room = 64) {
    // The block is opened with the copy flag set, so it works on its own copy and the local string
    // may die on return. The size is the length plus room: "one two three" with room 3 gives
    // length 13 and size 16.
    std::string copy = text;
    return TALV_OpenBlock(session_, copy.data(), static_cast<uint32_t>(copy.size()),
                          static_cast<uint32_t>(copy.size()) + room, 1);
  }
  // Reads the block record straight from sessionTable, so the block id must be valid and open. The
  // string is built from length, so any bytes of the buffer past length are ignored.
  std::string Text(int16_t block) {
    Block* b = sessionTable[session_]->blocks[block];
    return std::string(b->text, b->length);
  }

  int16_t session_ = -1;
};

// Four opens take slots 0 to 3, and a fifth finds no free slot. Closing slot 2 empties it, and the
// next open reuses 2 rather than failing. Closing it twice gives ERR_BAD_BLOCK. Only the two
// failures are logged; successful opens and closes write nothing.
TEST_F(BlockOpsTest, SlotsAreTakenLowestFirstAndFreedOnClose) {
  LogCapture log;
  for (int16_t expected = 0; expected < 4; ++expected) EXPECT_EQ(Open("x"), expected);
  EXPECT_EQ(Open("x"), ERR_TOO_MANY_BLOCKS);
  EXPECT_EQ(TALV_CloseBlock(session_, 2), 0);
  EXPECT_EQ(sessionTable[session_]->blocks[2], nullptr);
  EXPECT_EQ(Open("x"), 2);
  EXPECT_EQ(TALV_CloseBlock(session_, 2), 0);
  EXPECT_EQ(TALV_CloseBlock(session_, 2), ERR_BAD_BLOCK);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TALV_OpenBlock: too many blocks",
                                                    "TALV_CloseBlock: bad block id 2"}));
}

// Five bytes in a buffer of 4 are refused. A null text with no copy is also refused, even with
// length 0 and size 8, because there is no buffer to edit. The final open with size equal to
// length gets slot 0, which shows that neither failure took a slot.
TEST_F(BlockOpsTest, AFailedOpenLeavesTheSlotEmpty) {
  LogCapture log;
  char text[] = "hello";
  EXPECT_EQ(TALV_OpenBlock(session_, text, 5, 4, 0), ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(sessionTable[session_]->blocks[0], nullptr);
  EXPECT_EQ(TALV_OpenBlock(session_, nullptr, 0, 8, 0), ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(log.Lines(), std::vector<std::string>(2, "BlockOpen: buffer too small"));
  EXPECT_EQ(TALV_OpenBlock(session_, text, 5, 5, 0), 0);
}

// Every block operation is wrapped to one signature so the same bad-id loops run over all of them.
// The bad sessions are -1, 16, and the id after the one open session. The bad blocks are -1, 4
// (past the four slots) and 1, which is in range but was never opened.
TEST_F(BlockOpsTest, BadIdsChangeNothingAndAreLogged) {
  int16_t block = Open("one two");
  ASSERT_EQ(block, 0);
  char word[64] = "<untouched>";
  char other[64] = "<untouched>";
  uint32_t length = 0;
  struct Op {
    const char* name;
    int32_t (*run)(int16_t session, int16_t block, char* word, char* other, uint32_t* length);
  } ops[] = {
      {"TALV_CloseBlock", [](int16_t s, int16_t b, char*, char*, uint32_t*) -> int32_t {
         return TALV_CloseBlock(s, b);
       }},
      {"TALV_GetBlockInfo", [](int16_t s, int16_t b, char*, char*, uint32_t* n) -> int32_t {
         return TALV_GetBlockInfo(s, b, n, nullptr, nullptr, nullptr);
       }},
      {"TALV_GetBlockWord", [](int16_t s, int16_t b, char* w, char*, uint32_t*) -> int32_t {
         return TALV_GetBlockWord(s, b, w, 64);
       }},
      {"TALV_NextBlockWord", [](int16_t s, int16_t b, char*, char*, uint32_t*) -> int32_t {
         return TALV_NextBlockWord(s, b);
       }},
      {"TALV_ReplaceBlockWord", [](int16_t s, int16_t b, char*, char*, uint32_t*) -> int32_t {
         return TALV_ReplaceBlockWord(s, b, "three");
       }},
      {"TALV_DelBlockWord", [](int16_t s, int16_t b, char* w, char*, uint32_t*) -> int32_t {
         return TALV_DelBlockWord(s, b, w, 64);
       }},
      {"TALV_CheckBlock", [](int16_t s, int16_t b, char* w, char* o, uint32_t*) -> int32_t {
         return TALV_CheckBlock(s, b, w, 64, o, 64);
       }},
  };
  for (const Op& op : ops) {
    const std::string name = op.name;
    for (int16_t badSession : {int16_t{-1}, int16_t{16}, int16_t(session_ + 1)}) {
      LogCapture log;
      EXPECT_EQ(op.run(badSession, block, word, other, &length), ERR_BAD_SESSION) << name;
      EXPECT_EQ(log.Lines(), std::vector<std::string>{name + ": bad session id " +
                                                      std::to_string(badSession)});
    }
    for (int16_t badBlock : {int16_t{-1}, int16_t{4}, int16_t{1}}) {
      LogCapture log;
      EXPECT_EQ(op.run(session_, badBlock, word, other, &length), ERR_BAD_BLOCK) << name;
      std::vector<std::string> expected;
      // The block check answers a bad block quietly.
      if (name != "TALV_CheckBlock") expected.push_back(name + ": bad block id " + std::to_string(badBlock));
      EXPECT_EQ(log.Lines(), expected);
    }
  }
  // After every failed call the outputs, length, text and cursor are unchanged, so no operation
  // writes or moves anything when an id is rejected.
  EXPECT_STREQ(word, "<untouched>");
  EXPECT_STREQ(other, "<untouched>");
  EXPECT_EQ(length, 0u);
  // The answer is ERR_BAD_SESSION rather than ERR_BUFFER_TOO_SMALL, so the session is checked
  // ahead of the null text and zero size.
  EXPECT_EQ(TALV_OpenBlock(-1, nullptr, 0, 0, 1), ERR_BAD_SESSION);
  EXPECT_EQ(Text(block), "one two");
  EXPECT_EQ(sessionTable[session_]->blocks[block]->cursor, 0u);
}

// The cursor starts on "Hello", and GetBlockWord returns the byte after it, ' '. DelBlockWord
// returns 5, where the deleted span " big" began, and the cursor goes on to "world". That word is
// then replaced by "earth". A null new word is refused and logged.
TEST_F(BlockOpsTest, OperationsReachTheBlock) {
  LogCapture log;
  int16_t block = Open("Hello big world");
  char word[64];
  EXPECT_EQ(TALV_GetBlockWord(session_, block, word, sizeof word), ' ');
  EXPECT_STREQ(word, "Hello");
  EXPECT_EQ(TALV_NextBlockWord(session_, block), 0);
  char deleted[64] = "";
  EXPECT_EQ(TALV_DelBlockWord(session_, block, deleted, sizeof deleted), 5);
  EXPECT_STREQ(deleted, " big");
  EXPECT_EQ(TALV_ReplaceBlockWord(session_, block, "earth"), 0);
  EXPECT_EQ(Text(block), "Hello earth");
  EXPECT_EQ(TALV_ReplaceBlockWord(session_, block, nullptr), ERR_NOT_FOUND);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"TALV_ReplaceBlockWord: no new word"});
  // The size -5 is taken as no output buffer: " earth" is still deleted, but deleted keeps " big".
  // With the cursor now at the end, every word operation answers ERR_NOT_FOUND.
  EXPECT_EQ(TALV_DelBlockWord(session_, block, deleted, -5), 5) << "a negative size is no buffer";
  EXPECT_STREQ(deleted, " big");
  EXPECT_EQ(Text(block), "Hello");
  EXPECT_EQ(TALV_NextBlockWord(session_, block), ERR_NOT_FOUND);
  EXPECT_EQ(TALV_GetBlockWord(session_, block, word, sizeof word), ERR_NOT_FOUND);
  EXPECT_EQ(TALV_DelBlockWord(session_, block, nullptr, 0), ERR_NOT_FOUND);
  EXPECT_EQ(TALV_ReplaceBlockWord(session_, block, "x"), ERR_NOT_FOUND);
}

// After one NextBlockWord the cursor is at 4, the start of "two", and count covers all 3 words.
// Passing null outputs is accepted, and only the pointers given are written, as cursor going from
// 99 to 4 shows.
TEST_F(BlockOpsTest, InfoFillsThePresentOutputs) {
  int16_t block = Open("one two three", 3);
  TALV_NextBlockWord(session_, block);
  uint32_t length = 0, size = 0, cursor = 0, count = 0;
  EXPECT_EQ(TALV_GetBlockInfo(session_, block, &length, &size, &cursor, &count), 0);
  EXPECT_EQ(length, 13u);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(cursor, 4u);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(TALV_GetBlockInfo(session_, block, nullptr, nullptr, nullptr, nullptr), 0);
  cursor = 99;
  EXPECT_EQ(TALV_GetBlockInfo(session_, block, nullptr, nullptr, &cursor, nullptr), 0);
  EXPECT_EQ(cursor, 4u);
}

// A text with no words leaves the cursor at its length, 11, right after opening. CheckBlock
// answers CHECK_END_OF_BLOCK without writing other.
TEST_F(BlockOpsTest, OnlySpacesAndPunctuation) {
  int16_t block = Open("  ... , ;  ");
  char word[64] = "<untouched>";
  char other[64] = "<untouched>";
  EXPECT_EQ(TALV_CheckBlock(session_, block, word, sizeof word, other, sizeof other),
            CHECK_END_OF_BLOCK);
  EXPECT_STREQ(other, "<untouched>");
  EXPECT_EQ(TALV_GetBlockWord(session_, block, word, sizeof word), ERR_NOT_FOUND);
  uint32_t cursor = 0, count = 99;
  TALV_GetBlockInfo(session_, block, nullptr, nullptr, &cursor, &count);
  EXPECT_EQ(cursor, 11u);
  EXPECT_EQ(count, 0u);
}

// Slots 0 and 2 hold copies, while slot 1 edits the caller's array in place. Slot 0 is closed
// first, so closing the session must skip an empty slot. After the close the session id is invalid
// and the caller's array still holds its text.
TEST_F(BlockOpsTest, ClosingTheSessionClosesItsBlocks) {
  // The sanitizer build sees a leak if the copies are not released; the
  // block over the caller's buffer must leave that buffer alone.
  char callers[16] = "kept as it is";
  ASSERT_EQ(Open("first"), 0);
  ASSERT_EQ(TALV_OpenBlock(session_, callers, 13, sizeof callers, 0), 1);
  ASSERT_EQ(Open("third"), 2);
  ASSERT_EQ(TALV_CloseBlock(session_, 0), 0);
  LogCapture log;
  EXPECT_EQ(TALV_CloseSession(session_), 0);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"TALV_CloseSession: Session " +
                                                  std::to_string(session_) + " closed"});
  EXPECT_STREQ(callers, "kept as it is");
  EXPECT_EQ(TALV_CloseBlock(session_, 1), ERR_BAD_SESSION);
}

}  // namespace
