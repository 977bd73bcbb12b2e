// TIRVcheckWord and TIRVsuggest through the plug-in.
#include "plugin_fixture.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

// The user lexicon holds one auto-change ("teh") and one conditional change ("wrod"), as the
// expected CHECK_ statuses below show.
class WordCommandsTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    OpenSmallLexicon();
    // A user dictionary with an auto-change and a conditional change.
    WriteFile(dir.File("changes.TLX"), "#LID 30840\r\nteh\tAthe\r\nwrod\tCword\r\n");
    // The path is set first, because TIRVopenUserLex is given only a file name.
    host.call("TIRVsetUserLexPath", {dirPrefix()});
    ASSERT_GE(host.call("TIRVopenUserLex", {"changes.TLX"}), 0);
  }
};

// The second parameter is reset to "-" before each call. A plain misspelling writes the checked
// word itself. An auto-change leaves it untouched. A conditional change or an uncapped word writes
// the proposal.
TEST_F(WordCommandsTest, CheckWordWritesTheOtherWordOnlyWhenItIsAProposal) {
  struct Case {
    const char* word;
    int32_t status;
    const char* other;  // what the second parameter holds afterwards
  } cases[] = {
      {"house", 0, "-"},
      {"hosue", CHECK_MISSPELLED, "hosue"},
      {"teh", CHECK_AUTO_CHANGE, "-"},
      {"wrod", CHECK_CONDITIONAL_CHANGE, "word"},
      {"london", CHECK_MISSPELLED | CHECK_UNCAPPED, "London"},
      {"HoUse", CHECK_MISSPELLED, "HoUse"},
  };
  for (const Case& c : cases) {
    host.setText("other", "-");
    EXPECT_EQ(host.call("TIRVcheckWord", {c.word, Var("other")}), c.status) << c.word;
    EXPECT_EQ(host.text("other"), c.other) << c.word;
  }
  // A single parameter is refused, because the other-word variable is required.
  EXPECT_EQ(host.call("TIRVcheckWord", {"house"}), ERR_PARAM_COUNT);
}

TEST_F(WordCommandsTest, CheckWordTakesTextsOfAnyLengthAndBytes) {
  std::string longWord(5000, 'x');
  EXPECT_EQ(host.call("TIRVcheckWord", {longWord, Var("other")}), CHECK_MISSPELLED);
  // The other word is cut to 63 bytes, which matches the 64-byte buffer with room for a NUL.
  EXPECT_EQ(host.text("other"), std::string(63, 'x'));
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  // Every byte from 1 to 255 is accepted without a negative result. An empty word is reported as
  // correct.
  EXPECT_GE(host.call("TIRVcheckWord", {bytes, Var("other")}), 0);
  EXPECT_EQ(host.call("TIRVcheckWord", {"", Var("other")}), 0);
}

TEST_F(WordCommandsTest, SuggestFillsTheArrayWithThePlausibleSuggestions) {
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", 100, ArrayParam("list")}), 0);
  std::vector<std::string> list = host.array("list").column(0);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], "house");
  // Even at depth 100, at most 18 suggestions are kept.
  EXPECT_LE(list.size(), 18u);
}

TEST_F(WordCommandsTest, ReplacementWordComesFirstAndOnlyOnce) {
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", 100, ArrayParam("list")}), 0);
  std::vector<std::string> plain = host.array("list").column(0);
  ASSERT_GE(plain.size(), 1u);
  // A replacement equal to the first suggestion is not added again. Any other replacement goes in
  // front of the plain list.
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", 100, ArrayParam("rep"), plain[0]}), 0);
  EXPECT_EQ(host.array("rep").column(0), plain);
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", 100, ArrayParam("other"), "mansion"}), 0);
  std::vector<std::string> withOther = {"mansion"};
  withOther.insert(withOther.end(), plain.begin(), plain.end());
  EXPECT_EQ(host.array("other").column(0), withOther);
}

// Without suggestions, an array with no replacement keeps its old elements and size. With a
// replacement, the array is cut to that one element.
TEST_F(WordCommandsTest, NothingPassingLeavesTheArrayAloneOrHoldingTheReplacement) {
  ScriptArray& untouched = host.array("untouched");
  untouched.resize(2);
  untouched.elements[0][0] = Value::Text("keep");
  EXPECT_EQ(host.call("TIRVsuggest", {"qqqqqqqqqqqq", 50, ArrayParam("untouched")}), 0);
  EXPECT_EQ(host.array("untouched").column(0), (std::vector<std::string>{"keep", ""}));

  host.array("rep").resize(5);
  EXPECT_EQ(host.call("TIRVsuggest", {"qqqqqqqqqqqq", 50, ArrayParam("rep"), "zq"}), 0);
  EXPECT_EQ(host.array("rep").column(0), std::vector<std::string>{"zq"});
}

TEST_F(WordCommandsTest, SuggestRefusesFewerThanThreeParametersAndBadValues) {
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", 50}), ERR_PARAM_COUNT);
  // Not an array, a depth out of range, a word far too long.
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", 50, "not an array"}), 0);
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", 1e12, ArrayParam("a")}), 0);
  EXPECT_EQ(host.call("TIRVsuggest", {"hosue", -7, ArrayParam("b")}), 0);
  EXPECT_EQ(host.call("TIRVsuggest", {std::string(3000, 'q'), 100, ArrayParam("c")}), 0);
}

}  // namespace
}  // namespace tirvak_test
