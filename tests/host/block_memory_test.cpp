// Memory that cannot be had, for the block commands: this program has the
// plug-in linked in, so that its platform layer can be made to refuse
// memory. A command that cannot get memory fails with -12 and leaves the
// text as it was.
#include <gtest/gtest.h>

#include "block_fixture.h"
#include "platform/fault.h"
#include "support/lexicon_files.h"
#include "support/test_files.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

// The host comes before the script calls that use it.
struct LinkedHost {
  ScriptHost host;
};

class BlockMemoryTest : public ::testing::Test, protected LinkedHost, public BlockScript {
 protected:
  BlockMemoryTest() : BlockScript(host) {}

  void SetUp() override {
    ASSERT_TRUE(host.attach({TIRVAK, TirvakLoadString, TirvakFindResource, TirvakGlobalAlloc,
                             TirvakGlobalReAlloc, TirvakGlobalFree, TirvakGlobalLock, TirvakGlobalUnlock,
                             TirvakGlobalSize}))
        << host.loadError();
    host.start();
    WriteClexFile(dir.File("small1.CLX"), SmallLexiconWords(), 0x616d);
    ASSERT_EQ(host.call("TIRVsetLangLexPath", {dir.path() + "/"}), 1);
    ASSERT_GE(host.call("TIRVsetLangLex", {"small1.CLX", 0x616d}), 0);
    // Every part of the lexicon is read in now, so that no later check asks
    // for memory.
    for (const std::string& word : SmallLexiconWords()) host.call("TIRVcheckWord", {word, Var("other")});
    LogChanges();
  }

  void TearDown() override {
    PlatformFaultClearAll();
    // The plug-in lives as long as the program: no text stays open.
    host.call("TIRVcloseBlock");
  }

  // Makes the nth heap allocation from now on fail, and the ones after it
  // up to `times` in all.
  static void RefuseMemory(int nth, int times = 1) { PlatformFaultArm(PlatformOp::kAlloc, nth, times); }

  TempDir dir;
};

TEST_F(BlockMemoryTest, OpeningWithoutMemoryLeavesNoTextOpen) {
  for (int nth : {1, 2}) {  // the record, then the block the text comes in
    SCOPED_TRACE(nth);
    RefuseMemory(nth);
    EXPECT_EQ(Open("I saw teh cat."), ERR_OUT_OF_MEMORY);
    PlatformFaultClearAll();
    EXPECT_EQ(host.call("TIRVcloseBlock"), ERR_BAD_BLOCK);
  }
}

TEST_F(BlockMemoryTest, ATextThatCannotGrowStaysAsItWas) {
  const std::string text = "I saw teh cat. A dgo.";
  ASSERT_EQ(Open(text), 0);
  ASSERT_EQ(Check().bad, "teh");
  ASSERT_EQ(Replace("theeeeeeeeeeee"), 0);
  ASSERT_EQ(Ignore(), 0);
  // The block grows with room to spare, or else by just what it needs.
  RefuseMemory(1, 2);
  EXPECT_EQ(Check().status, ERR_OUT_OF_MEMORY);
  EXPECT_TRUE(changes.empty()) << "nothing is reported that is not written";
  EXPECT_EQ(Sentence(), "I saw theeeeeeeeeeee cat. ") << "the sentence stays open";
  RefuseMemory(1, 2);
  EXPECT_EQ(Check().status, ERR_OUT_OF_MEMORY) << "and fails again as long as memory is short";
  RefuseMemory(1, 2);
  EXPECT_EQ(Close().status, ERR_OUT_OF_MEMORY) << "the text is not handed back without it";
  EXPECT_TRUE(changes.empty());

  // The second try of the growth gets the memory.
  RefuseMemory(1);
  EXPECT_EQ(Check(), (Report{CHECK_MISSPELLED, "dgo", "dgo", 2}));
  EXPECT_EQ(changes, (Changes{{7, 9, "heeeeeeeeeeee"}}));
  Closed closed = Close();
  EXPECT_EQ(closed.text, "I saw theeeeeeeeeeee cat. A dgo.");
  EXPECT_EQ(ApplyChanges(text, changes), closed.text);
}

TEST_F(BlockMemoryTest, ClosingWithoutMemoryKeepsTheTextOpen) {
  ASSERT_EQ(Open("I saw teh cat. A dgo."), 0);
  ASSERT_EQ(Check().bad, "teh");
  ASSERT_EQ(Replace("theeeeeeeeeeee"), 0);
  RefuseMemory(1, 2);
  EXPECT_EQ(Close().status, ERR_OUT_OF_MEMORY);
  PlatformFaultClearAll();
  Closed closed = Close();
  EXPECT_EQ(closed.status, 0);
  EXPECT_EQ(closed.text, "I saw theeeeeeeeeeee cat. A dgo.");
  EXPECT_EQ(closed.changed, 1);
}

TEST_F(BlockMemoryTest, SentenceCommandsWithoutMemoryChangeNothing) {
  ASSERT_EQ(Open("I saw teh cat. A dgo."), 0);
  ASSERT_EQ(Check().bad, "teh");
  host.setText("sentence", "untouched");
  RefuseMemory(1);
  EXPECT_EQ(host.call("TIRVgetBlockSentence", {Var("sentence")}), ERR_OUT_OF_MEMORY);
  EXPECT_EQ(host.text("sentence"), "untouched");
  RefuseMemory(1);
  EXPECT_EQ(SetSentence("a dog"), ERR_OUT_OF_MEMORY);
  EXPECT_EQ(Sentence(), "I saw teh cat. ");
  EXPECT_EQ(Check(), (Report{CHECK_MISSPELLED, "teh", "teh", 6}));
}

TEST_F(BlockMemoryTest, AChangeWithNulBytesThatCannotTravelFailsItsCommand) {
  ASSERT_EQ(Open(std::string("I saw teh cat.", 14)), 0);
  ASSERT_EQ(Check().bad, "teh");
  ASSERT_EQ(SetSentence(std::string("a\0dog", 5)), 0);
  ASSERT_EQ(Check().status, 0);
  ASSERT_EQ(changes.size(), 1u);
  RefuseMemory(1);
  host.setText("t", "untouched");
  EXPECT_EQ(host.call("TIRVgetReplaceInfo", {Var("s"), Var("e"), Var("t")}), ERR_OUT_OF_MEMORY);
  EXPECT_EQ(host.text("t"), "untouched");
}

}  // namespace
}  // namespace tirvak_test
