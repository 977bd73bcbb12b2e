// The tirvak program end to end: each subcommand on small texts, with UTF-8
// accents, characters outside code page 1252 and CR LF lines; the pipe
// protocol; errors; two programs sharing one personal dictionary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>

#include "run_program.h"
#include "support/lexicon_files.h"
#include "support/test_files.h"

namespace tirvak_test {
namespace {

const std::string kProgram = TIRVAK_PROGRAM;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteClexFile(dir.File("small1.CLX"),
                  {"a", "cat", "caf\xe9", "dog", "hello", "house", "I", "is", "London", "na\xefve",
                   "of", "saw", "spelling", "test", "the", "this", "word", "world"},
                  0x616d);
  }
  // Runs tirvak with the small lexicon.
  ProgramResult run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"-d", dir.File("small1.CLX")});
    return RunProgram(kProgram, args, input);
  }
  TempDir dir;
};

TEST_F(CliTest, ListPrintsTheMisspelledWordsInTextOrder) {
  ProgramResult r = run({"list"}, "Hello wrold, this is a tset.\r\nThe cat saw teh dog.\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrold\ntset\nteh\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, ListKeepsEveryCharacterAsItWas) {
  // é and ï are in code page 1252; 日本 and ĉ are not: they only separate.
  // A line that is not valid UTF-8 is read as code page 1252 (as an editor
  // set up for Latin-1 sends it) and answered in it.
  ProgramResult r = run({"list"}, "caf\xc3\xa9 na\xc3\xafve caf\xc3\xab \xe6\x97\xa5\xe6\x9c\xac"
                                  "wrold \xc4\x89test\xc4\x89\n"
                                  "caf\xe9 na\xefve caf\xeb bad\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "caf\xc3\xab\nwrold\ncaf\xeb\nbad\n");
}

TEST_F(CliTest, ListReadsFilesAndStandardInput) {
  WriteFile(dir.File("one.txt"), "frist word\n");
  WriteFile(dir.File("two.txt"), "secnd word");
  ProgramResult r = run({"list", dir.File("one.txt"), dir.File("two.txt")});
  EXPECT_EQ(r.out, "frist\nsecnd\n");
}

// Lines of plain ASCII go to the checker many at once, the others (another
// character set, an address the filter takes out) one by one: every mix of
// the two finds what the lines find one at a time.
TEST_F(CliTest, ListFindsTheSameWordsInEveryMixOfLines) {
  const std::string lines[] = {
      "a tset of teh\n",
      "caf\xc3\xab wrold\n",
      "mail frist@example.org or see http://example.org/wrold secnd\n",
      "a thrid line\r\n",
      "www.example.org fourht\n",
      "caf\xeb latin fivth\n",
      "\n",
  };
  std::map<std::string, std::string> alone;
  for (const std::string& line : lines) alone[line] = run({"list"}, line).out;
  // The addresses' words are not checked; a line in code page 1252 is
  // answered in it.
  ASSERT_EQ(alone[lines[2]].find("frist"), std::string::npos);
  ASSERT_EQ(alone[lines[2]].find("wrold"), std::string::npos);
  ASSERT_EQ(alone[lines[5]].substr(0, 4), "caf\xeb");
  // Every line before and after every other, between plain ones, the text
  // ending with and without a line feed.
  for (const std::string& first : lines) {
    for (const std::string& second : lines) {
      std::string text = lines[0] + first + second + lines[0];
      const std::string expected = alone[lines[0]] + alone[first] + alone[second] + alone[lines[0]];
      EXPECT_EQ(run({"list"}, text).out, expected) << text;
      text.pop_back();
      EXPECT_EQ(run({"list"}, text).out, expected) << text;
    }
  }
}

TEST_F(CliTest, CheckReportsLinesAndColumnsInCharacters) {
  ProgramResult r = run({"check"}, "caf\xc3\xa9 wrold\n\xe6\x97\xa5\xe6\x9c\xac tset\r\nthe the cat\n");
  EXPECT_EQ(r.status, 1) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("<stdin>:1:6: wrold: world", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("<stdin>:2:4: tset: test", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "<stdin>:3:5: the: doubled word");
}

TEST_F(CliTest, CheckSaysWhatKindOfFindingItIs) {
  ProgramResult r = run({"check", "--report-mixed-case"}, "london hOuse\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "<stdin>:1:1: london: should be capitalised: London\n"
            "<stdin>:1:8: hOuse: mixed case: house\n");
}

TEST_F(CliTest, CleanTextGivesNothingAndStatusZero) {
  WriteFile(dir.File("clean.txt"), "I saw the cat.\n");
  ProgramResult r = run({"check", dir.File("clean.txt")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST_F(CliTest, BadInputGivesOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"check", "/no/such/file"}, "tirvak: cannot read /no/such/file"},
      {{"list", "--frobnicate"}, "tirvak: unknown option --frobnicate"},
      {{"spell"}, "tirvak: unknown command 'spell'"},
      {{}, "tirvak: no command given"},
      {{"suggest", "--depth", "abc", "x"}, "tirvak: --depth takes a number"},
      {{"list", "--in-place"}, "tirvak: --in-place and --no-backup go with --fix"},
      {{"check", "--fix", "--in-place"}, "tirvak: --in-place needs a file"},
      {{"dict", "frob", "x"}, "tirvak: usage: tirvak dict"},
      {{"list", "-p"}, "tirvak: -p needs a value"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.error;
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  }
  ProgramResult noDictionary = RunProgram(kProgram, {"-d", "xx_YY", "list"}, "x");
  EXPECT_EQ(noDictionary.status, 2);
  // The English lexicons come first; the other languages the build made follow.
  EXPECT_EQ(noDictionary.err.rfind("tirvak: no dictionary 'xx_YY' (the dictionaries here: en_US, en_GB", 0),
            0u) << noDictionary.err;
  EXPECT_EQ(Lines(noDictionary.err).size(), 1u);
  ProgramResult noLexicon = RunProgram(kProgram, {"-d", dir.File("none1.CLX"), "list"}, "x");
  EXPECT_EQ(noLexicon.status, 2);
  EXPECT_EQ(noLexicon.err, "tirvak: cannot read the lexicon " + dir.File("none1.CLX") + "\n");
  ProgramResult directory = run({"list", dir.path()});
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.err.rfind("tirvak: cannot read " + dir.path(), 0), 0u);
}

class FixTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile(dir.File("changes.TLX"), "#LID 30840\r\nteh\tAthe\r\nwrold\tAworld\r\n");
  }
  ProgramResult fix(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"-p", dir.File("changes.TLX"), "check", "--fix"});
    return run(args, input);
  }
};

TEST_F(FixTest, FixAppliesTheAutoChangesAndKeepsEverythingElse) {
  ProgramResult r = fix({}, "I saw teh cat.\r\n\xe6\x97\xa5 teh \xff wrold\nno newline teh");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "I saw the cat.\r\n\xe6\x97\xa5 the \xff world\nno newline the");
}

TEST_F(FixTest, FixReplacesOnlyThePieceOfAHyphenatedWord) {
  ProgramResult r = fix({}, "a teh-cat, the hello-wrold and wrold-teh-dog\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a the-cat, the hello-world and world-the-dog\n");
}

TEST_F(FixTest, InPlaceWritesThroughALinkAndTheBackupKeepsTheMode) {
  WriteFile(dir.File("target.txt"), "teh cat\n");
  ASSERT_EQ(chmod(dir.File("target.txt").c_str(), 0644), 0);
  ASSERT_EQ(symlink("target.txt", dir.File("link.txt").c_str()), 0);
  ProgramResult r = fix({"--in-place", dir.File("link.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat link {};
  ASSERT_EQ(lstat(dir.File("link.txt").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(ReadFile(dir.File("target.txt")), "the cat\n");
  struct stat backup {};
  ASSERT_EQ(stat(dir.File("link.txt~").c_str(), &backup), 0);
  EXPECT_EQ(backup.st_mode & 0777, 0644u);
  EXPECT_EQ(ReadFile(dir.File("link.txt~")), "teh cat\n");
}

TEST_F(FixTest, InPlaceReplacesTheFileAndKeepsABackup) {
  WriteFile(dir.File("text.txt"), "teh cat\n");
  ProgramResult r = fix({"--in-place", dir.File("text.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.File("text.txt")), "the cat\n");
  EXPECT_EQ(ReadFile(dir.File("text.txt~")), "teh cat\n");

  WriteFile(dir.File("other.txt"), "wrold\n");
  r = fix({"--in-place", "--no-backup", dir.File("other.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.File("other.txt")), "world\n");
  EXPECT_FALSE(FileExists(dir.File("other.txt~")));
}

TEST_F(CliTest, PipeSpeaksTheIspellProtocol) {
  ProgramResult r = run({"-a"},
                        "hello wrold\n"
                        "^wrold\n"
                        "*wrold\n"
                        "wrold\n"
                        "!\n"
                        "the tset zzzzzzzzzz\n"
                        "%\n"
                        "@tset\n"
                        "tset\n"
                        "\n"
                        "caf\xc3\xa9 \xe6\x97\xa5 naive\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  std::vector<std::string> expected = {
      "@(#) International Ispell Version 3.2.06 (but really tirvak 0.1.0)",
      "*",
      "& wrold 1 6: world",
      "",
      "& wrold 1 1: world",
      "",
      "*",  // added to the session
      "",
      "& tset 1 4: test",  // terse: no "*" for "the"
      "# zzzzzzzzzz 9",
      "",
      "*",  // accepted for the session
      "",
      "",   // an empty line answers an empty line
      "*",
      "& naive 1 7: na\xc3\xafve",
      "",
  };
  EXPECT_EQ(lines, expected) << r.out;
}

TEST_F(CliTest, SuggestSaysWhetherEachWordIsRight) {
  ProgramResult r = run({"suggest", "wrold", "house", "zzzzzz"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrold: world\nhouse: correct\nzzzzzz: (no suggestions)\n");
  EXPECT_EQ(run({"suggest"}).status, 2);
  EXPECT_EQ(run({"suggest", "\xe6\x97\xa5"}).status, 2);
}

TEST_F(CliTest, DictAddsListsAndRemovesWords) {
  std::string dict = dir.File("user.TLX");
  EXPECT_EQ(run({"dict", "add", dict, "zebra", "caf\xc3\xa8", "gnu"}).status, 0);
  EXPECT_EQ(run({"dict", "list", dict}).out, "caf\xc3\xa8\ngnu\nzebra\n");
  EXPECT_EQ(run({"dict", "remove", dict, "gnu"}).status, 0);
  EXPECT_EQ(run({"dict", "list", dict}).out, "caf\xc3\xa8\nzebra\n");
  // The words count in a check that names the dictionary.
  EXPECT_EQ(run({"-p", dict, "list"}, "zebra gnu\n").out, "gnu\n");
  EXPECT_EQ(run({"dict", "add", dict}).status, 2);
}

TEST_F(CliTest, DictKeepsEveryEntryWithItsAction) {
  std::string dict = dir.File("entries.TLX");
  EXPECT_EQ(run({"dict", "add", dict, "zebra", "gnu"}).status, 0);
  EXPECT_EQ(run({"dict", "add", dict, "--change", "teh", "the"}).status, 0);
  EXPECT_EQ(run({"dict", "add", dict, "--suggest", "wrold", "world"}).status, 0);
  const std::string listed =
      "gnu\nteh -> the (auto-change)\nwrold -> world (proposed change)\nzebra\n";
  EXPECT_EQ(run({"dict", "list", dict}).out, listed);
  // A remove takes out the named word alone: the changes stay changes.
  EXPECT_EQ(run({"dict", "remove", dict, "gnu"}).status, 0);
  EXPECT_EQ(run({"dict", "list", dict}).out,
            "teh -> the (auto-change)\nwrold -> world (proposed change)\nzebra\n");
  ProgramResult checked = run({"-p", dict, "check"}, "teh zebra wrold\n");
  EXPECT_EQ(checked.out,
            "<stdin>:1:1: teh: will be changed to the\n<stdin>:1:11: wrold: world\n");
  EXPECT_EQ(run({"-p", dict, "check", "--fix"}, "teh zebra\n").out, "the zebra\n");
  ProgramResult absent = run({"dict", "remove", dict, "gnu"});
  EXPECT_EQ(absent.status, 2);
  // Listing a dictionary that is not there creates nothing.
  ProgramResult missing = run({"dict", "list", dir.File("none.TLX")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "tirvak: there is no dictionary " + dir.File("none.TLX") + "\n");
  EXPECT_FALSE(FileExists(dir.File("none.TLX")));
}

TEST_F(CliTest, APersonalDictionaryThatCannotBeOpenedOnlyWarns) {
  ProgramResult r = run({"-p", "/no/such/dir/words", "-a"}, "*tirvakk\ntirvakk wrold\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The added word counts for the session; the warning says why it will
  // not last, at the start and again when it cannot be saved.
  std::vector<std::string> out = Lines(r.out);
  ASSERT_EQ(out.size(), 4u) << r.out;
  EXPECT_EQ(out[1], "*");
  EXPECT_EQ(out[2].rfind("& wrold", 0), 0u);
  const std::string warning =
      "tirvak: warning: cannot open the personal dictionary /no/such/dir/words: No such file or "
      "directory\n";
  EXPECT_EQ(r.err, warning + warning);
}

TEST_F(CliTest, TextEncodings) {
  // Emacs sends ISO-8859-1 unless told otherwise: such a line is read as
  // code page 1252 and answered in it.
  ProgramResult latin = run({"-a"}, "na\xefve caf\xe9 wrold\n");
  EXPECT_EQ(Lines(latin.out)[3].rfind("& wrold 1 11: world", 0), 0u) << latin.out;
  ProgramResult unknown = run({"-a"}, "caf\xeb\n");
  EXPECT_EQ(Lines(unknown.out)[1].rfind("& caf\xeb ", 0), 0u) << unknown.out;
  // -i names the encoding, through iconv both ways.
  ProgramResult named = run({"-i", "ISO-8859-15", "list"}, "caf\xe9 caf\xeb\n");
  EXPECT_EQ(named.out, "caf\xeb\n");
  EXPECT_EQ(run({"-i", "no-such-encoding", "list"}, "x\n").err, "tirvak: unknown encoding no-such-encoding\n");
  // A byte order mark is no character of the first line.
  EXPECT_EQ(run({"check"}, "\xef\xbb\xbfwrold\n").out.rfind("<stdin>:1:1: wrold", 0), 0u);
}

TEST_F(CliTest, ProseFiltersOfTexAndHtml) {
  struct Case {
    const char* format;
    std::string text;
    std::string misspelled;
  } cases[] = {
      {"-t", "\\usepackage[utf8]{inputenc} \\textbf{wrold} \\cite{knuth} \\label{sec:tset}\n", "wrold\n"},
      {"-t", "the $x_{abc} + tset$ a \\[ \\frac{wrold}{2} \\] cat % a commant\n", ""},
      {"-t", "\\begin{equation}\nwrold = tset\n\\end{equation} a tset\n", "tset\n"},
      {"-t", "100\\% of \\emph{teh} cat\n", "teh\n"},
      {"-H", "<p class=\"wrold\">the <b>cat</b></p><!-- tset -->\n", ""},
      {"-H", "<img alt=\"a tset\" title=\"wrold\" src=\"tset.png\">\n", "tset\nwrold\n"},
      {"-H", "<script>var wrold = 1;\n</script> caf&eacute; &lt;tset&gt; na&#239;ve\n", "tset\n"},
      {"", "I saw http://wrold.example/tset, www.tset.example and tset@wrold.example.\n", "and\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"list"};
    if (c.format[0] != '\0') args.insert(args.begin(), c.format);
    EXPECT_EQ(run(args, c.text).out, c.misspelled) << c.format << " " << c.text;
  }
  // In pipe mode + and - switch TeX mode on and off.
  ProgramResult pipe = run({"-a"}, "\\emph{cat}\n+\n\\emph{cat}\n-\n\\emph{cat}\n");
  std::vector<std::string> lines = Lines(pipe.out);
  ASSERT_EQ(lines.size(), 9u) << pipe.out;
  EXPECT_NE(lines[1].find(" emph "), std::string::npos);
  EXPECT_EQ(lines[4], "*");
  EXPECT_EQ(lines[5], "");
  EXPECT_NE(lines[6].find(" emph "), std::string::npos);
}

TEST_F(CliTest, TwoPipesAddingToOnePersonalDictionaryLoseNothing) {
  std::string dict = dir.File("shared.TLX");
  auto words = [](char prefix) {
    std::string input;
    for (int i = 0; i < 40; ++i) input += std::string("*") + prefix + "word" + std::to_string(i) + "\n";
    return input + "#\n";
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ProgramResult r = run({"-a", "-p", dict}, words('x'));
    _exit(r.status);
  }
  ProgramResult mine = run({"-a", "-p", dict}, words('y'));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(mine.status, 0) << mine.err;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> listed = Lines(run({"dict", "list", dict}).out);
  std::set<std::string> present(listed.begin(), listed.end());
  EXPECT_EQ(present.size(), 80u);
  for (char prefix : {'x', 'y'}) {
    for (int i = 0; i < 40; ++i) {
      EXPECT_TRUE(present.count(prefix + std::string("word") + std::to_string(i))) << prefix << i;
    }
  }
}

TEST_F(CliTest, OptionsFileIsLoadedAtStartAndSavedOnRequest) {
  std::string options = dir.File("options.ini");
  ProgramResult first = run({"--options", options, "--save-options", "--ignore-all-caps", "list"},
                            "HOUSEE housee\n");
  EXPECT_EQ(first.out, "housee\n") << first.err;
  EXPECT_NE(ReadFile(options).find("TALV_IGNORE_ALL_CAPS_WORD_OPT = 1\r\n"), std::string::npos);
  // The next run takes the option from the file.
  EXPECT_EQ(run({"--options", options, "list"}, "HOUSEE housee\n").out, "housee\n");
  // '#' in pipe mode saves it too.
  WriteFile(options, "");
  run({"--options", options, "-a"}, "#\n");
  EXPECT_NE(ReadFile(options).find("TALV_LANGUAGE_OPT = 24941\r\n"), std::string::npos);
}

TEST(CliEnglish, ChecksEnglishOutOfTheBox) {
  ProgramResult r = RunProgram(kProgram, {"list"}, "This is a tset of teh speling.\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  std::set<std::string> listed(lines.begin(), lines.end());
  EXPECT_TRUE(listed.count("tset"));
  EXPECT_TRUE(listed.count("speling"));
  EXPECT_FALSE(listed.count("This"));
  ProgramResult gb = RunProgram(kProgram, {"-d", "en_GB", "list"}, "colour color\n");
  EXPECT_EQ(gb.out, "color\n");
}

// Every name of a language lexicon the build makes chooses it: the text's
// words of the other languages are the ones listed.
TEST(CliLanguages, NamesChooseTheLexicon) {
  const std::string text = "casa cassa cora\xC3\xA7\xC3\xA3o maison maisson\n";
  const struct {
    const char* name;
    const char* listed;
  } cases[] = {
      {"es", "cassa\ncora\xC3\xA7\xC3\xA3o\nmaison\nmaisson\n"},
      {"es_ES", "cassa\ncora\xC3\xA7\xC3\xA3o\nmaison\nmaisson\n"},
      {"es-ES", "cassa\ncora\xC3\xA7\xC3\xA3o\nmaison\nmaisson\n"},
      {"castellano8", "cassa\ncora\xC3\xA7\xC3\xA3o\nmaison\nmaisson\n"},
      {"pt", "cassa\nmaison\nmaisson\n"},
      {"portugues", "cassa\nmaison\nmaisson\n"},
      {"pt_BR", "maison\nmaisson\n"},
      {"brasileiro", "maison\nmaisson\n"},
      {"fr", "cora\xC3\xA7\xC3\xA3o\nmaisson\n"},
      {"francais", "cora\xC3\xA7\xC3\xA3o\nmaisson\n"},
      {"FR_fr.UTF-8", "cora\xC3\xA7\xC3\xA3o\nmaisson\n"},
  };
  for (const auto& c : cases) {
    ProgramResult r = RunProgram(kProgram, {"-d", c.name, "list"}, text);
    // A lexicon the build left out (TIRVAK_LANGUAGES) is not tried.
    if (r.err.find("cannot read the lexicon") != std::string::npos) continue;
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.listed) << c.name;
  }
}

// German compounds through the command line, by the names Emacs gives.
TEST(CliLanguages, GermanCompounds) {
  const std::string text = "Haust\xC3\xBCr Kinderzimmerfenster Haust\xC3\xBCrr\n";
  for (const char* name : {"de", "deutsch8", "de_DE"}) {
    ProgramResult r = RunProgram(kProgram, {"-d", name, "list"}, text);
    if (r.err.find("cannot read the lexicon") != std::string::npos) continue;
    EXPECT_EQ(r.out, "Haust\xC3\xBCrr\n") << name << ": " << r.err;
  }
}

// The oe ligature is a letter: French words holding it are one word, in
// either case, and are found whole.
TEST(CliLanguages, FrenchWordsWithTheOeLigature) {
  const std::string text = "c\xC5\x93ur s\xC5\x93ur \xC5\x93uvre C\xC5\x92UR c\xC5\x93urr\n";
  ProgramResult r = RunProgram(kProgram, {"-d", "fr", "list"}, text);
  if (r.err.find("cannot read the lexicon") != std::string::npos) GTEST_SKIP() << "fr_FR is not built";
  EXPECT_EQ(r.out, "c\xC5\x93urr\n") << r.err;
}

TEST(CliEnglish, PersonalAutoChangesComeBeforeTheCompanions) {
  TempDir dir;
  // "teh" is a conditional change in the English companion lexicon.
  WriteFile(dir.File("fixes.TLX"), "#LID 24941\r\nteh\tAthe\r\n");
  ProgramResult r =
      RunProgram(kProgram, {"-p", dir.File("fixes.TLX"), "check", "--fix"}, "I saw teh cat.\n");
  EXPECT_EQ(r.out, "I saw the cat.\n") << r.err;
}

TEST(CliEnglish, HelpAndVersion) {
  ProgramResult help = RunProgram(kProgram, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Examples:"), std::string::npos);
  ProgramResult version = RunProgram(kProgram, {"-vv"});
  EXPECT_EQ(version.out, "@(#) International Ispell Version 3.2.06 (but really tirvak 0.1.0)\n");
  ProgramResult compile = RunProgram(kProgram, {"compile", "--help"});
  EXPECT_EQ(compile.status, 0);
  EXPECT_EQ(compile.out.rfind("usage: tirvak compile ", 0), 0u) << compile.out;
}

TEST(CliEnglish, DictionaryNamesEditorsUse) {
  struct Case {
    const char* name;
    const char* british;  // what colour gives: nothing in British English
  } cases[] = {{"american", "colour\n"}, {"english", "colour\n"}, {"en", "colour\n"},
               {"en-US", "colour\n"},    {"en_US.UTF-8", "colour\n"}, {"british", ""},
               {"en_GB", ""},             {"en-GB", ""},             {"en_GB-ise", ""}};
  for (const Case& c : cases) {
    ProgramResult r = RunProgram(kProgram, {"-d", c.name, "list"}, "colour\n");
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.british) << c.name;
  }
  // -D lists them as other checkers do, on standard error.
  ProgramResult listed = RunProgram(kProgram, {"-D"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.err.find("AVAILABLE DICTIONARIES (path is not mandatory for -d option):\n"),
            std::string::npos);
  EXPECT_NE(listed.err.find("/en_GB\n"), std::string::npos) << listed.err;
  EXPECT_NE(listed.err.find("LOADED DICTIONARY:\n"), std::string::npos);
}

}  // namespace
}  // namespace tirvak_test
