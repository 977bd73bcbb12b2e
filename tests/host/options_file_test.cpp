// TIRVsaveOptions and TIRVloadOptions: the file's exact lines, their order,
// the reading rules, the dictionaries a load reopens, and saves that fail.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "plugin_fixture.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

// The 20 option lines after set-up with the American language lexicon,
// newest first, as a first save writes them.
const char* const kOptionLines =
    "TALV_LANGUAGE_OPT = 24941\r\n"
    "TALV_IGNORE_DOMAIN_NAMES_OPT = 0\r\n"
    "TALV_IGNORE_NON_ALPHA_WORD_OPT = 1\r\n"
    "TALV_STRIP_POSSESSIVES_OPT = 1\r\n"
    "TALV_SUGGEST_TYPOGRAPHICAL_OPT = 1\r\n"
    "TALV_SUGGEST_PHONETIC_OPT = 1\r\n"
    "TALV_SUGGEST_SPLIT_WORDS_OPT = 0\r\n"
    "TALV_SPLIT_WORDS_OPT = 0\r\n"
    "TALV_SPLIT_CONTRACTED_WORDS_OPT = 0\r\n"
    "TALV_SPLIT_HYPHENATED_WORDS_OPT = 1\r\n"
    "TALV_CASE_SENSITIVE_OPT = 1\r\n"
    "TALV_REPORT_DOUBLED_WORD_OPT = 1\r\n"
    "TALV_REPORT_SPELLING_OPT = 1\r\n"
    "TALV_REPORT_MIXED_DIGITS_OPT = 0\r\n"
    "TALV_REPORT_MIXED_CASE_OPT = 0\r\n"
    "TALV_REPORT_UNCAPPED_OPT = 1\r\n"
    "TALV_IGNORE_ALL_CAPS_WORD_OPT = 0\r\n"
    "TALV_IGNORE_MIXED_DIGITS_OPT = 0\r\n"
    "TALV_IGNORE_MIXED_CASE_OPT = 0\r\n"
    "TALV_IGNORE_CAPPED_WORD_OPT = 0\r\n";

// Splits text at each "\r\n" and drops the terminators; bytes after the last "\r\n" are not
// returned, so "A\r\nB\r\nC" gives {"A", "B"} and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

class OptionsFileTest : public PluginTest {
 protected:
  // The language lexicon and two user dictionaries, one.TLX and two.TLX.
  void OpenLexicons() {
    // two.TLX is opened last, so a first save lists it first, as OPEN_USER_DICT2.
    OpenSmallLexicon();
    ASSERT_EQ(host.call("TIRVsetUserLexPath", {dirPrefix()}), 1);
    ASSERT_GE(host.call("TIRVopenUserLex", {"one.TLX"}), 0);
    ASSERT_GE(host.call("TIRVopenUserLex", {"two.TLX"}), 0);
  }
  std::string optionsPath() const { return dir.File("options.ini"); }
};

// Three dictionary lines plus 20 option lines make 23; the language value 24941 is 0x616d, the
// code that OpenSmallLexicon opens small1.CLX with.
TEST_F(OptionsFileTest, FirstSaveWritesTwentyThreeLinesNewestFirst) {
  OpenLexicons();
  ASSERT_EQ(host.call("TIRVsaveOptions", {optionsPath()}), 1);
  EXPECT_EQ(ReadFile(optionsPath()),
            std::string("OPEN_USER_DICT2 = two.TLX\r\n"
                        "OPEN_USER_DICT1 = one.TLX\r\n"
                        "OPEN_LANG_DICT = small1.CLX\r\n") +
                kOptionLines);
}

TEST_F(OptionsFileTest, SavingAgainInTheSameProcessKeepsTheOrder) {
  OpenLexicons();
  ASSERT_EQ(host.call("TIRVsaveOptions", {optionsPath()}), 1);
  std::string first = ReadFile(optionsPath());
  // A load within the same instance leaves the order of the next save unchanged, so the second
  // file matches the first byte for byte.
  ASSERT_EQ(host.call("TIRVloadOptions", {optionsPath()}), 1);
  ASSERT_EQ(host.call("TIRVsaveOptions", {optionsPath()}), 1);
  EXPECT_EQ(ReadFile(optionsPath()), first);
}

TEST_F(OptionsFileTest, LoadInANewProcessReopensEverythingAndReversesTheOrder) {
  OpenLexicons();
  ASSERT_EQ(host.call("TIRVaddUserWord", {-1, "zebra"}), 0);
  ASSERT_EQ(host.call("TIRVsaveOptions", {optionsPath()}), 1);
  std::vector<std::string> saved = Lines(ReadFile(optionsPath()));

  // This second host opens no lexicon itself, so house and zebra below can only be found through
  // what the load reopens.
  ScriptHost fresh;
  ASSERT_TRUE(fresh.load(TIRVAK_PLUGIN_FILE, true));
  fresh.start();
  fresh.call("TIRVsetLangLexPath", {dirPrefix()});
  fresh.call("TIRVsetUserLexPath", {dirPrefix()});
  // The option is set to 0 first, so reading 1 afterwards shows that the load applied the file's
  // value.
  ASSERT_EQ(fresh.call("TIRVsetOption", {TALV_CASE_SENSITIVE_OPT, 0}), 1);
  ASSERT_EQ(fresh.call("TIRVloadOptions", {optionsPath()}), 1);
  EXPECT_EQ(fresh.call("TIRVgetOption", {TALV_CASE_SENSITIVE_OPT}), 1);
  EXPECT_EQ(fresh.call("TIRVcheckWord", {"house", Var("o")}), 0);  // language lexicon
  // zebra was added before the save, so finding it here shows that the user dictionary was
  // reopened from its file.
  EXPECT_EQ(fresh.call("TIRVcheckWord", {"zebra", Var("o")}), 0);  // user dictionary one
  fresh.call("TIRVgetUserLexList", {ArrayParam("open")});
  EXPECT_EQ(fresh.array("open").column(0), (std::vector<std::string>{"one.TLX", "two.TLX"}));

  std::string again = dir.File("again.ini");
  ASSERT_EQ(fresh.call("TIRVsaveOptions", {again}), 1);
  // After a load in this instance, a save writes all 23 lines in the reverse order of the file it
  // read: TALV_IGNORE_CAPPED_WORD_OPT comes first and OPEN_USER_DICT2 last.
  std::vector<std::string> reversed(saved.rbegin(), saved.rend());
  EXPECT_EQ(Lines(ReadFile(again)), reversed);
}

TEST_F(OptionsFileTest, SaveEmptiesKeysOfDictionariesNoLongerOpen) {
  OpenSmallLexicon();
  host.call("TIRVsetUserLexPath", {dirPrefix()});
  WriteFile(optionsPath(),
            "OPEN_USER_DICT3 = c.TLX\r\nOPEN_USER_DICT2 = b.TLX\r\nOPEN_USER_DICT1 = a.TLX\r\n"
            "OPEN_LANG_DICT = small1.CLX\r\nTALV_LANGUAGE_OPT = 24941\r\n");
  // The load opens a.TLX, b.TLX and c.TLX from the dictionary path; a dictionary that is missing
  // is created on load.
  ASSERT_EQ(host.call("TIRVloadOptions", {optionsPath()}), 1);
  // Find the dictionaries' slots through a three-column list; close b.TLX.
  host.array("slots", {"name", "slot", "current"});
  host.call("TIRVgetUserLexList", {ArrayParam("slots")});
  ASSERT_EQ(host.array("slots").column(0), (std::vector<std::string>{"a.TLX", "b.TLX", "c.TLX"}));
  // Row 1 is b.TLX, and column 1 of the three-column list holds the slot number that
  // TIRVcloseUserLex takes.
  ASSERT_EQ(host.call("TIRVcloseUserLex", {host.array("slots").elements[1][1].asNumber()}), 0);
  ASSERT_EQ(host.call("TIRVsaveOptions", {optionsPath()}), 1);
  std::string saved = ReadFile(optionsPath());
  // Open dictionaries are renumbered from 1 in list order. The old file's third key stays, with an
  // empty value, so its stale c.TLX entry cannot open c.TLX a second time.
  EXPECT_NE(saved.find("OPEN_USER_DICT1 = a.TLX\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("OPEN_USER_DICT2 = c.TLX\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("OPEN_USER_DICT3 = \r\n"), std::string::npos) << saved;

  // The next load opens each dictionary once.
  ASSERT_EQ(host.call("TIRVloadOptions", {optionsPath()}), 1);
  host.array("reloaded");
  host.call("TIRVgetUserLexList", {ArrayParam("reloaded")});
  // The emptied OPEN_USER_DICT3 opens nothing, so c.TLX is listed once.
  EXPECT_EQ(host.array("reloaded").column(0), (std::vector<std::string>{"a.TLX", "c.TLX"}));
}

TEST_F(OptionsFileTest, ReadingRules) {
  WriteFile(optionsPath(),
            "TALV_CASE_SENSITIVE_OPT = yes\r\n"  // a text: the option becomes 0
            "TALV_IGNORE_CAPPED_WORD_OPT = +5\r\n"
            "TALV_SPLIT_WORDS_OPT = \r\n"
            "SOME_OTHER_KEY = kept as it is\r\n");
  ASSERT_EQ(host.call("TIRVloadOptions", {optionsPath()}), 1);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_CASE_SENSITIVE_OPT}), 0);
  // A value of +5 reads back as 1, and the empty value of TALV_SPLIT_WORDS_OPT reads back as 0.
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_IGNORE_CAPPED_WORD_OPT}), 1);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_SPLIT_WORDS_OPT}), 0);
  // Missing keys take their load values: the language 0, doubled words 1.
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_LANGUAGE_OPT}), 0);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_REPORT_SPELLING_OPT}), 0);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_REPORT_DOUBLED_WORD_OPT}), 1);
  // Unknown keys survive every later save.
  ASSERT_EQ(host.call("TIRVsaveOptions", {dir.File("out.ini")}), 1);
  EXPECT_NE(ReadFile(dir.File("out.ini")).find("SOME_OTHER_KEY = kept as it is\r\n"),
            std::string::npos);
}

TEST_F(OptionsFileTest, FileOfAnyLengthIsReadWhole) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "FILLER_KEY_" + std::to_string(i) + " = some value\r\n";
  // Each filler line is at least 27 bytes ("FILLER_KEY_0 = some value\r\n"), so the text passes
  // 54000 bytes. The option and LAST_KEY come after all of it, so both are reached only if the
  // whole file is read.
  ASSERT_GT(text.size(), 20000u);
  text += "TALV_IGNORE_CAPPED_WORD_OPT = 1\r\nLAST_KEY = last\r\n";
  WriteFile(optionsPath(), text);
  ASSERT_EQ(host.call("TIRVloadOptions", {optionsPath()}), 1);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_IGNORE_CAPPED_WORD_OPT}), 1);
  ASSERT_EQ(host.call("TIRVsaveOptions", {optionsPath()}), 1);
  EXPECT_NE(ReadFile(optionsPath()).find("LAST_KEY = last\r\n"), std::string::npos);
}

TEST_F(OptionsFileTest, LoadOfAMissingFileClosesTheLexiconsAndReturnsZero) {
  OpenLexicons();
  host.call("TIRVsetErrorHandler", {"onError"});
  // A missing file answers 0 without calling the error handler set just before, as the empty
  // procedure log shows.
  EXPECT_EQ(host.call("TIRVloadOptions", {dir.File("missing.ini")}), 0);
  EXPECT_TRUE(host.procedureLog().empty());
  // The language lexicon and both user dictionaries are closed: house, a word of small1.CLX, is
  // now misspelled, and the open list is empty.
  EXPECT_EQ(host.call("TIRVcheckWord", {"house", Var("o")}), CHECK_MISSPELLED);
  host.call("TIRVgetUserLexList", {ArrayParam("open")});
  EXPECT_EQ(host.array("open").size(), 0u);
  // The temporary lexicon stays.
  EXPECT_EQ(host.call("TIRVclearIgnores"), 0);
}

TEST_F(OptionsFileTest, WithoutAUserLexiconPathNoDictionaryOpens) {
  WriteFile(optionsPath(), "OPEN_USER_DICT1 = one.TLX\r\n");
  // No user dictionary path is ever set here, so the load answers 1 but neither opens nor creates
  // one.TLX.
  ASSERT_EQ(host.call("TIRVloadOptions", {optionsPath()}), 1);
  host.call("TIRVgetUserLexList", {ArrayParam("open")});
  EXPECT_EQ(host.array("open").size(), 0u);
  EXPECT_FALSE(FileExists(dir.File("one.TLX")));
}

TEST_F(OptionsFileTest, MissingDictionaryIsCreatedOnLoad) {
  host.call("TIRVsetUserLexPath", {dirPrefix()});
  WriteFile(optionsPath(), "OPEN_USER_DICT1 = new.TLX\r\nOPEN_USER_DICT2 = 1234\r\n");
  ASSERT_EQ(host.call("TIRVloadOptions", {optionsPath()}), 1);
  EXPECT_TRUE(FileExists(dir.File("new.TLX")));
  EXPECT_FALSE(FileExists(dir.File("1234")));  // a number names nothing
  // Adding a word answers 0, so new.TLX was opened as well as created.
  EXPECT_EQ(host.call("TIRVaddUserWord", {-1, "gnu"}), 0);
}

TEST_F(OptionsFileTest, SaveThatCannotCreateItsFileReturnsZero) {
  // The directories in the path do not exist, so the file cannot be made and the save answers 0.
  // Wrong argument counts answer ERR_PARAM_COUNT instead.
  EXPECT_EQ(host.call("TIRVsaveOptions", {dir.File("no/such/dir/options.ini")}), 0);
  EXPECT_EQ(host.call("TIRVsaveOptions", {}), ERR_PARAM_COUNT);
  EXPECT_EQ(host.call("TIRVloadOptions", {"a", "b"}), ERR_PARAM_COUNT);
}

TEST_F(OptionsFileTest, SaveThatFailsToWriteLeavesTheOldFileWhole) {
  WriteFile(optionsPath(), "OLD_KEY = old value\r\n");
  // A file size limit below what the save writes: the write fails.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // child, so the save itself has to notice the failure.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips the test framework's exit work in the child; the exit status only tells whether
    // the save answered 0.
    _exit(host.call("TIRVsaveOptions", {optionsPath()}) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save must answer 0";
  EXPECT_EQ(ReadFile(optionsPath()), "OLD_KEY = old value\r\n");
  // No temporary file is left beside it.
  int files = 0;
  // Only options.ini may remain in the directory; any temporary file left by the failed save would
  // raise the count above 1.
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tirvak_test
