// The lexicon commands through the plug-in: the language lexicon and its
// companion, user dictionaries, their lists and their words as text.
#include <sys/stat.h>

#include "plugin_fixture.h"
#include "support/lexicon_files.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

// Each test first points the user dictionary path at the temporary directory, where
// TIRVsetUserLexPath answers 1.
class LexiconCommandsTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_EQ(host.call("TIRVsetUserLexPath", {dirPrefix()}), 1);
  }
  std::vector<std::string> openList() {
    // The array is emptied first, so no rows from an earlier call remain. The first column then
    // holds only the names of the dictionaries open now.
    host.array("open").elements.clear();
    host.call("TIRVgetUserLexList", {ArrayParam("open")});
    return host.array("open").column(0);
  }
  // Adds the word to the current dictionary (slot -1), then checks it. Callers read the files
  // afterwards to learn which dictionary took the word.
  int32_t currentIs(const char* word) {
    host.call("TIRVaddUserWord", {-1, word});
    return host.call("TIRVcheckWord", {word, Var("o")});
  }
};

TEST_F(LexiconCommandsTest, LanguageLexiconOpensWithItsCompanion) {
  WriteClexFile(dir.File("small1.CLX"), SmallLexiconWords(), 0x616d);
  // The companion of "small1.CLX" is "small.TLX", the last five characters replaced. Its
  // tab-separated line makes "hte" a conditional change, and the replacement "the" is written to
  // "o".
  WriteFile(dir.File("small.TLX"), "#LID 24941\r\nhte\tCthe\r\n");
  host.call("TIRVsetLangLexPath", {dirPrefix()});
  EXPECT_GE(host.call("TIRVsetLangLex", {"small1.CLX", 0x616d}), 0);
  EXPECT_EQ(host.call("TIRVcheckWord", {"house", Var("o")}), 0);
  EXPECT_EQ(host.call("TIRVcheckWord", {"hte", Var("o")}), CHECK_CONDITIONAL_CHANGE);
  EXPECT_EQ(host.text("o"), "the");
  // Fixed lexicons are not user dictionaries.
  EXPECT_TRUE(openList().empty());
}

TEST_F(LexiconCommandsTest, LanguageDecidesPhoneticSuggestions) {
  WriteClexFile(dir.File("small1.CLX"), SmallLexiconWords(), 0x616d);
  host.call("TIRVsetLangLexPath", {dirPrefix()});
  host.call("TIRVsetOption", {TALV_SUGGEST_PHONETIC_OPT, 1});
  // The phonetic option was just set to 1, yet setting the language lexicon with "de" turns it
  // off, and "br" turns it on again.
  EXPECT_GE(host.call("TIRVsetLangLex", {"small1.CLX", 0x6465}), 0);  // "de"
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_SUGGEST_PHONETIC_OPT}), 0);
  EXPECT_GE(host.call("TIRVsetLangLex", {"small1.CLX", 0x6272}), 0);  // "br"
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_SUGGEST_PHONETIC_OPT}), 1);
}

TEST_F(LexiconCommandsTest, MissingLanguageLexiconFailsButTheLanguageIsSet) {
  host.call("TIRVsetLangLexPath", {dirPrefix()});
  EXPECT_EQ(host.call("TIRVsetLangLex", {"none1.CLX", 0x6272}), ERR_FILE_OPEN);
  // The language is stored before the file fails to open, so it keeps the new value.
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_LANGUAGE_OPT}), 0x6272);
  // Wrong counts answer 0 and change nothing.
  EXPECT_EQ(host.call("TIRVsetLangLex", {"none1.CLX"}), 0);
  EXPECT_EQ(host.call("TIRVsetLangLexPath", {}), 0);
  EXPECT_EQ(host.call("TIRVsetUserLexPath", {"a", "b"}), 0);
}

TEST_F(LexiconCommandsTest, OpenUserLexCreatesMissingFilesAndKeepsTheFirstCurrent) {
  int32_t first = host.call("TIRVopenUserLex", {"first.TLX"});
  int32_t second = host.call("TIRVopenUserLex", {"second.TLX"});
  ASSERT_GE(first, 0);
  // Each opening gets a higher slot. The first stays current, so "gnu" lands in first.TLX only.
  ASSERT_GT(second, first);
  EXPECT_TRUE(FileExists(dir.File("first.TLX")));
  EXPECT_EQ(currentIs("gnu"), 0);
  EXPECT_NE(ReadFile(dir.File("first.TLX")).find("gnu"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.File("second.TLX")).find("gnu"), std::string::npos);
  EXPECT_EQ(host.call("TIRVopenUserLex", {}), ERR_PARAM_COUNT);
}

// A host may shut the plug-in down and set it up again without unloading
// it: the lexicons of the first run are closed, and the second run's own
// must not be taken for them.
TEST_F(LexiconCommandsTest, SetUpAfterShutDownKeepsNothingOfTheLexiconsBefore) {
  OpenSmallLexicon();
  ASSERT_GE(host.call("TIRVopenUserLex", {"first.TLX"}), 0);
  host.stop();
  host.start();
  ASSERT_EQ(host.call("TIRVsetUserLexPath", {dirPrefix()}), 1);
  // Nothing is current until a dictionary is opened in this run.
  EXPECT_EQ(host.call("TIRVaddUserWord", {-1, "gnu"}), ERR_BAD_LEXICON);
  int32_t second = host.call("TIRVopenUserLex", {"second.TLX"});
  ASSERT_GE(second, 0);
  // The language lexicon is opened only after the new dictionary. The list shows only second.TLX:
  // first.TLX from the earlier run is neither listed nor current.
  OpenSmallLexicon();
  EXPECT_EQ(openList(), std::vector<std::string>({"second.TLX"}));
  EXPECT_EQ(currentIs("gnu"), 0);
  EXPECT_NE(ReadFile(dir.File("second.TLX")).find("gnu"), std::string::npos);
}

// A script may close the plug-in's own lexicons with TIRVcloseUserLex. A
// dictionary opened afterwards takes the freed slot; it must never be taken
// for the lexicon that had it.
TEST_F(LexiconCommandsTest, ADictionaryInTheSlotOfAClosedFixedLexiconKeepsItsWords) {
  // The temporary lexicon is the first one set-up makes.
  ASSERT_EQ(host.call("TIRVcloseUserLex", {0}), 0);
  int32_t user = host.call("TIRVopenUserLex", {"user.TLX"});
  // The freed slot 0 is given to the new dictionary.
  ASSERT_EQ(user, 0);
  ASSERT_EQ(host.call("TIRVaddUserWord", {user, "gnu"}), 0);
  EXPECT_EQ(host.call("TIRVclearIgnores"), 0);
  // Clearing the ignores leaves the dictionary now in slot 0 whole: "gnu" is still accepted and is
  // written to user.TLX.
  EXPECT_EQ(host.call("TIRVcheckWord", {"gnu", Var("o")}), 0);
  EXPECT_NE(ReadFile(dir.File("user.TLX")).find("gnu"), std::string::npos);

  // The language lexicon's slot, taken by a dictionary, then a new language
  // lexicon: the dictionary stays open.
  WriteClexFile(dir.File("small1.CLX"), SmallLexiconWords(), 0x616d);
  ASSERT_EQ(host.call("TIRVsetLangLexPath", {dirPrefix()}), 1);
  int32_t language = host.call("TIRVsetLangLex", {"small1.CLX", 0x616d});
  ASSERT_GE(language, 0);
  ASSERT_EQ(host.call("TIRVcloseUserLex", {language}), 0);
  int32_t second = host.call("TIRVopenUserLex", {"second.TLX"});
  // The new dictionary takes the language lexicon's freed slot. Setting the language lexicon again
  // must leave it open beside user.TLX.
  ASSERT_EQ(second, language);
  ASSERT_GE(host.call("TIRVsetLangLex", {"small1.CLX", 0x616d}), 0);
  EXPECT_EQ(openList(), (std::vector<std::string>{"user.TLX", "second.TLX"}));
}

TEST_F(LexiconCommandsTest, ALexiconTextLongerThanATextBlockIsRefused) {
  int32_t id = host.call("TIRVopenUserLex", {"words.TLX"});
  ASSERT_GE(id, 0);
  ASSERT_EQ(host.call("TIRVsetLexText", {id, "alpha\r\nbeta"}), 0);
  // One byte more than ten million. The call is refused with ERR_OUT_OF_MEMORY, and the words set
  // before stay, each ending in a CR.
  std::string huge(10000001, 'a');
  EXPECT_EQ(host.call("TIRVsetLexText", {id, huge}), ERR_OUT_OF_MEMORY);
  host.call("TIRVgetLexText", {id, Var("text")});
  EXPECT_EQ(host.text("text"), "alpha\rbeta\r");
}

TEST_F(LexiconCommandsTest, FileThatIsNoLexiconIsLeftUntouched) {
  // A directory with the dictionary suffix is neither opened nor made into a file: the call
  // answers ERR_FILE_EXISTS.
  mkdir(dir.File("adir.TLX").c_str(), 0755);
  EXPECT_EQ(host.call("TIRVopenUserLex", {"adir.TLX"}), ERR_FILE_EXISTS);
}

TEST_F(LexiconCommandsTest, MemoryOnlyDictionaryTakesWordsUpToTheFirstEmptyOne) {
  ScriptArray& words = host.array("words");
  words.resize(3);
  words.elements[0][0] = Value::Text("alpha");
  words.elements[1][0] = Value::Text("");
  words.elements[2][0] = Value::Text("gamma");
  // An empty name with an array gives a dictionary in memory only. Reading stops at the empty
  // second element, so "gamma" is never added.
  int32_t id = host.call("TIRVopenUserLex", {"", ArrayParam("words")});
  ASSERT_GE(id, 0);
  EXPECT_EQ(host.call("TIRVcheckWord", {"alpha", Var("o")}), 0);
  EXPECT_EQ(host.call("TIRVcheckWord", {"gamma", Var("o")}), CHECK_MISSPELLED);
  EXPECT_EQ(host.call("TIRVgetLexText", {id, Var("text")}), 0);
  EXPECT_EQ(host.text("text"), "alpha\r");
  // No file name: not listed.
  EXPECT_TRUE(openList().empty());
}

TEST_F(LexiconCommandsTest, AddUserWordToNoCurrentDictionaryIsRefused) {
  // Slot -1 means the current dictionary, and none is open yet. Without the word, the count is
  // wrong.
  EXPECT_EQ(host.call("TIRVaddUserWord", {-1, "word"}), ERR_BAD_LEXICON);
  EXPECT_EQ(host.call("TIRVaddUserWord", {-1}), ERR_PARAM_COUNT);
}

TEST_F(LexiconCommandsTest, ClosingTheCurrentDictionaryMakesTheLowestOpenOneCurrent) {
  int32_t a = host.call("TIRVopenUserLex", {"a.TLX"});
  int32_t b = host.call("TIRVopenUserLex", {"b.TLX"});
  int32_t c = host.call("TIRVopenUserLex", {"c.TLX"});
  ASSERT_EQ(host.call("TIRVsetCurUserLex", {c}), 0);
  // c was current. Closing it makes a current, the lowest open slot, not b.
  EXPECT_EQ(host.call("TIRVcloseUserLex", {c}), 0);
  EXPECT_EQ(currentIs("first"), 0);
  EXPECT_NE(ReadFile(dir.File("a.TLX")).find("first"), std::string::npos);
  EXPECT_EQ(host.call("TIRVcloseUserLex", {a}), 0);
  EXPECT_EQ(currentIs("second"), 0);
  EXPECT_NE(ReadFile(dir.File("b.TLX")).find("second"), std::string::npos);
  EXPECT_EQ(host.call("TIRVcloseUserLex", {b}), 0);
  // With all three closed, nothing is current. A slot already closed can be neither closed nor
  // selected again.
  EXPECT_EQ(host.call("TIRVaddUserWord", {-1, "third"}), ERR_BAD_LEXICON);
  EXPECT_EQ(host.call("TIRVcloseUserLex", {b}), ERR_BAD_LEXICON);
  EXPECT_EQ(host.call("TIRVsetCurUserLex", {b}), ERR_BAD_LEXICON);
}

TEST_F(LexiconCommandsTest, OpenListMarksTheCurrentDictionary) {
  host.call("TIRVopenUserLex", {"a.TLX"});
  int32_t b = host.call("TIRVopenUserLex", {"b.TLX"});
  host.call("TIRVsetCurUserLex", {b});
  // Three columns: name, slot, current.
  host.array("three", {"name", "slot", "current"});
  EXPECT_EQ(host.call("TIRVgetUserLexList", {ArrayParam("three")}), 0);
  ScriptArray& three = host.array("three");
  // One row per open dictionary. Column 1 holds the slot, and column 2 holds 1 only on the current
  // row.
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three.elements[1][0].asText(), "b.TLX");
  EXPECT_EQ(three.elements[1][1].asNumber(), b);
  EXPECT_EQ(three.elements[0][2].asNumber(), 0);
  EXPECT_EQ(three.elements[1][2].asNumber(), 1);
  // One column: the current line through the array's properties.
  EXPECT_EQ(openList(), (std::vector<std::string>{"a.TLX", "b.TLX"}));
  EXPECT_EQ(host.array("open").properties["#L"], 2);
  // "#L" is the row count. "#LSEL" is 1, the index in elements of b's row, the current one.
  EXPECT_EQ(host.array("open").properties["#LSEL"], 1);
  EXPECT_EQ(host.call("TIRVgetUserLexList", {}), ERR_PARAM_COUNT);
}

TEST_F(LexiconCommandsTest, ClosedListNamesLexiconFilesThatAreNotOpen) {
  host.call("TIRVopenUserLex", {"open.TLX"});
  WriteFile(dir.File("closed.TLX"), "#LID 30840\r\n");
  WriteFile(dir.File("lang1.CLX"), "x");
  WriteFile(dir.File("lower.tlx"), "x");
  WriteFile(dir.File("notes.txt"), "x");
  WriteFile(dir.File("TLX"), "x");
  mkdir(dir.File("folder.TLX").c_str(), 0755);
  host.array("closed").resize(4);
  // The closed array starts with four rows, yet only two names come back. Those names end in
  // ".TLX" or ".CLX", are regular files and are not open. "lower.tlx", "notes.txt", a file named
  // "TLX" and the directory folder.TLX are left out. The sort makes the check independent of
  // directory order.
  EXPECT_EQ(host.call("TIRVgetUserLexList", {ArrayParam("open"), ArrayParam("closed")}), 0);
  std::vector<std::string> closed = host.array("closed").column(0);
  std::sort(closed.begin(), closed.end());
  EXPECT_EQ(closed, (std::vector<std::string>{"closed.TLX", "lang1.CLX"}));
  EXPECT_EQ(host.array("open").column(0), std::vector<std::string>{"open.TLX"});
}

TEST_F(LexiconCommandsTest, LexiconTextRoundTrip) {
  int32_t id = host.call("TIRVopenUserLex", {"words.TLX"});
  ASSERT_GE(id, 0);
  host.call("TIRVaddUserWord", {id, "beta"});
  host.call("TIRVaddUserWord", {id, "alpha"});
  EXPECT_EQ(host.call("TIRVgetLexText", {id, Var("text")}), 0);
  // Words come back sorted, each ended by a CR, not in the order they were added.
  EXPECT_EQ(host.text("text"), "alpha\rbeta\r");
  // Slot 31 holds no lexicon.
  EXPECT_EQ(host.call("TIRVgetLexText", {31, Var("text")}), ERR_BAD_LEXICON);
  EXPECT_EQ(host.call("TIRVgetLexText", {id}), ERR_PARAM_COUNT);
}

TEST_F(LexiconCommandsTest, SetLexTextTakesEveryKindOfLineEnd) {
  int32_t id = host.call("TIRVopenUserLex", {"words.TLX"});
  ASSERT_GE(id, 0);
  struct Case {
    const char* text;
    const char* words;
  } cases[] = {
      {"one\rtwo\r", "one\rtwo\r"},
      {"one\r\ntwo\r\n", "one\rtwo\r"},
      {"one\ntwo\nthree", "one\rthree\rtwo\r"},
      {"\r\n\r\n", ""},
      {"", ""},
      {"solo", "solo\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host.call("TIRVsetLexText", {id, c.text}), 0) << c.text;
    EXPECT_EQ(host.call("TIRVgetLexText", {id, Var("text")}), 0);
    EXPECT_EQ(host.text("text"), c.words) << c.text;
  }
  // The file holds the words too.
  host.call("TIRVsetLexText", {id, "x1\r\nx2\r\n"});
  std::string file = ReadFile(dir.File("words.TLX"));
  EXPECT_NE(file.find("x1"), std::string::npos);
  EXPECT_NE(file.find("x2"), std::string::npos);
  // The file has no empty lines between words.
  EXPECT_EQ(file.find("\n\n"), std::string::npos);
  EXPECT_EQ(host.call("TIRVsetLexText", {30, "a"}), ERR_BAD_LEXICON);
}

TEST_F(LexiconCommandsTest, CompressedLexiconsAreReadOnlyAndHaveNoText) {
  WriteClexFile(dir.File("small1.CLX"), SmallLexiconWords(), 0x616d);
  host.call("TIRVsetLangLexPath", {dirPrefix()});
  int32_t lang = host.call("TIRVsetLangLex", {"small1.CLX", 0x616d});
  ASSERT_GE(lang, 0);
  // A compressed lexicon gives no text and answers ERR_OUT_OF_MEMORY. Clearing it or adding to it
  // answers ERR_READ_ONLY_LEXICON.
  EXPECT_EQ(host.call("TIRVgetLexText", {lang, Var("text")}), ERR_OUT_OF_MEMORY);
  EXPECT_EQ(host.call("TIRVclearUserLex", {lang}), ERR_READ_ONLY_LEXICON);
  EXPECT_EQ(host.call("TIRVaddUserWord", {lang, "x"}), ERR_READ_ONLY_LEXICON);
  // Any open slot may become current, fixed lexicons too.
  EXPECT_EQ(host.call("TIRVsetCurUserLex", {lang}), 0);
}

TEST_F(LexiconCommandsTest, ClearIgnoresAnswersZeroEvenWhenItFails) {
  EXPECT_EQ(host.call("TIRVclearIgnores"), 0);
  // Closing the lexicon in slot 0 takes away the one the ignores live in, yet the next call still
  // answers 0.
  host.call("TIRVcloseUserLex", {0});  // the temporary lexicon
  EXPECT_EQ(host.call("TIRVclearIgnores"), 0);
}

TEST_F(LexiconCommandsTest, ClearUserLexEmptiesTheDictionary) {
  int32_t id = host.call("TIRVopenUserLex", {"words.TLX"});
  host.call("TIRVaddUserWord", {id, "gnu"});
  EXPECT_EQ(host.call("TIRVclearUserLex", {id}), 0);
  // After clearing, the word added before is misspelled again.
  EXPECT_EQ(host.call("TIRVcheckWord", {"gnu", Var("o")}), CHECK_MISSPELLED);
  EXPECT_EQ(host.call("TIRVclearUserLex", {}), ERR_PARAM_COUNT);
}

}  // namespace
}  // namespace tirvak_test
