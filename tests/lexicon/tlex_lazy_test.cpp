// A text lexicon opened with its lines searched in place answers every
// lookup, copy and suggestion walk exactly as the same file read into a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/tlex.h"
#include "lexicon/tlex_file.h"
#include "lexicon/tlex_lines.h"
#include "tests/lexicon/tlex_support.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using namespace std::string_literals;
using tirvak_test::CopiedOut;
using tirvak_test::EntriesOf;
using tirvak_test::ScratchLex;
using tirvak_test::TempDir;
using tirvak_test::WriteFile;

// The test checks, once every probe has run, that the lazily opened lexicon still holds its lines
// exactly where inPlace is true; the empty file, the out-of-order list, the over-long line and
// both NUL cases are the ones marked false.
struct FileCase {
  const char* name;
  std::string bytes;
  bool inPlace;  // whether the lines can be searched where they lie
};

std::vector<FileCase> Files() {
  // The long line is 5 + 140 + 2 = 147 bytes, past 128, so its case is marked false.
  std::string longLine = "long\t" + std::string(140, 'x') + "\r\n";
  // The other word here is "the" plus 80 letters, 83 characters, over 63, yet its case is still
  // marked true.
  std::string longOther = "teh\tAthe" + std::string(80, 'e') + "\r\n";
  return {
      {"written by the rewrite", "#LID 24941\r\nBob\tiBob\r\nteh\tAthe\r\nthe\te\r\nzzz\tCzz\r\n", true},
      {"plain list", "apple\r\nbanana\r\ncherry", true},
      {"plain list starting with an empty line", "\r\napple\r\npear\r\n", true},
      {"empty file", "", false},  // nothing to hold: an empty table
      {"header alone", "#LID 2057", true},
      {"lone LF and lone CR", "#LID 1033\nabc\tCabd\rabd\ni\rxyz\tAxy\n", true},
      {"comments and empty lines", "#LID 1\r\n# note\r\n\r\nadd\tCad\r\n#x\tAy\r\nbee\r\n", true},
      {"the same word twice", "#LID 1\r\nteh\tAthe\r\nteh\tCten\r\nteh\te\r\ntha\tCthat\r\n", true},
      {"an entry line ending at its TAB", "#LID 1\r\nabc\t\r\nabd\tc\r\n", true},
      {"an other word longer than 63", "#LID 1\r\n" + longOther, true},
      {"a second TAB", "#LID 1\r\nab\tCa\tb\r\nac\ti\r\n", true},
      {"an empty word", "#LID 1\r\n\tAnothing\r\nb\r\n", true},
      {"high bytes", "#LID 1\r\ncaf\xe9\tCcafe\r\nzoo\r\n\xe9t\xe9\r\n", true},
      {"case variants", "#LID 1\r\nAPPLE\tCx\r\nApple\tCy\r\nBee\r\nTEH\te\r\napple\tCz\r\nteh\tAthe\r\nx\r\n", true},
      {"out of order", "#LID 1\r\nteh\tAthe\r\nabc\tCabd\r\nmmm\r\n", false},
      {"a line longer than 128", "#LID 1\r\n" + longLine + "zed\r\n", false},
      {"a NUL in a line", "#LID 1\r\nab\0c\tAx\r\nzz\r\n"s, false},
      {"a NUL in the header", "#LID 1\0xx\r\nab\r\n"s, false},
      {"a long header", "#LID 1033" + std::string(200, ' ') + "\r\nab\r\n", true},
      {"no header, tabs", "teh\tAthe\r\nthe\te\r\n", true},
  };
}

// The probes include the empty word, words that appear only inside another entry ("ab\tCa"), and
// upper- and mixed-case forms (0xC9 beside 0xE9), so lookups with 0 as the third argument have
// differences to show.
const std::vector<std::string> kProbes = {
    "",    "Bob", "teh", "the",  "zzz", "apple", "banana", "cherry", "pear", "abc", "abd",
    "i",   "xyz", "add", "bee",  "#x",  "tha",   "long",   "zed",    "ab",   "ac",  "b",
    "ab\tCa", "caf\xe9", "\xe9t\xe9", "zoo", "mmm", "nothing", "x", "BOB", "Teh",
    "TEH", "CAF\xc9", "\xc9T\xc9", "ZZZ", "Bee", "aBC", "A", "X", "PEAR", "aPPLE"};

// Collects, in call order, what one suggestion walk hands to Collect.
struct Visited {
  std::vector<std::string> entries;
};

// Callback for TLex_VisitSuggestEntries: the context must point to a Visited, and each call
// appends "word<TAB>action" in the same form EntriesOf uses, so the two lists compare directly.
void Collect(const char* word, const char* action, void* context) {
  static_cast<Visited*>(context)->entries.push_back(std::string(word) + "\t" + action);
}

// The entries a suggestion walk must see, straight from the table's rules.
std::vector<std::string> Expected(const TLex& lex, const std::string& word) {
  std::vector<std::string> expected;
  for (const std::string& entry : EntriesOf(lex)) {
    std::size_t tab = entry.find('\t');
    // EntriesOf always puts a TAB after the word, so tab is found; an entry with an empty action
    // ends at the TAB and gets '\0'. For "abc\t": size 4, tab 3, and 4 < 4 fails, giving '\0'.
    char action = tab + 1 < entry.size() ? entry[tab + 1] : '\0';
    bool change = action == 'A' || action == 'a' || action == 'C' || action == 'c';
    // An e or i entry is expected for any probe; an A, a, C or c entry is expected only when its
    // word equals the probe. Probe "teh" on the rewrite case keeps "Bob\tiBob", "teh\tAthe" and
    // "the\te" but drops "zzz\tCzz", in table order.
    if (action == 'e' || action == 'i' || (change && entry.substr(0, tab) == word)) expected.push_back(entry);
  }
  return expected;
}

TEST(TLexLazy, AnswersAsTheTableDoes) {
  TempDir dir;
  std::string path = dir.File("words.tlx");
  for (const FileCase& c : Files()) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.bytes);
    ScratchLex table;
    ScratchLex lazy;
    ASSERT_EQ(TLex_Open(path.c_str(), &table.lex), 0);
    ASSERT_EQ(TLex_OpenLazy(path.c_str(), &lazy.lex), 0);
    // Right after opening, a non-empty file is held as lines and not yet as a table.
    EXPECT_EQ(lazy->lines != nullptr, !c.bytes.empty()) << "held as read until a lookup";
    EXPECT_EQ(lazy->language, table->language);
    EXPECT_EQ(lazy->plainList, table->plainList);
    for (const std::string& probe : kProbes) {
      SCOPED_TRACE(probe);
      // Both buffers start as "?", so a lookup that writes nothing leaves the same text in each
      // and EXPECT_STREQ still compares like with like.
      char fromTable[64] = "?";
      char fromLines[64] = "?";
      EXPECT_EQ(TLex_Find(&lazy.lex, probe.c_str(), 1, fromLines, sizeof fromLines),
                TLex_Find(&table.lex, probe.c_str(), 1, fromTable, sizeof fromTable));
      EXPECT_STREQ(fromLines, fromTable);
      // A 4-byte buffer checks that both paths cut an other word off the same way; the return
      // codes were already compared above.
      char small[4] = "?";
      char smallTable[4] = "?";
      TLex_Find(&lazy.lex, probe.c_str(), 1, small, sizeof small);
      TLex_Find(&table.lex, probe.c_str(), 1, smallTable, sizeof smallTable);
      EXPECT_STREQ(small, smallTable);
      char foldedTable[64] = "?";
      char foldedLines[64] = "?";
      // The same lookup with 0 as the third argument instead of 1.
      EXPECT_EQ(TLex_Find(&lazy.lex, probe.c_str(), 0, foldedLines, sizeof foldedLines),
                TLex_Find(&table.lex, probe.c_str(), 0, foldedTable, sizeof foldedTable));
      EXPECT_STREQ(foldedLines, foldedTable);
      Visited visited;
      TLex_VisitSuggestEntries(&lazy.lex, probe.c_str(), Collect, &visited);
      EXPECT_EQ(visited.entries, Expected(table.lex, probe));
      Visited fromTableWalk;
      TLex_VisitSuggestEntries(&table.lex, probe.c_str(), Collect, &fromTableWalk);
      EXPECT_EQ(fromTableWalk.entries, visited.entries);
    }
    EXPECT_EQ(lazy->lines != nullptr, c.inPlace) << "exact lookups and walks keep the lines";
    // Everything else makes the table, the same table.
    EXPECT_EQ(CopiedOut(lazy.lex), CopiedOut(table.lex));
    EXPECT_EQ(lazy->lines, nullptr);
    EXPECT_EQ(EntriesOf(lazy.lex), EntriesOf(table.lex));
  }
}

// Changes and copies need the table; they make it first and then answer as
// the table does.
TEST(TLexLazy, ChangesMakeTheTable) {
  TempDir dir;
  std::string path = dir.File("words.tlx");
  WriteFile(path, "#LID 24941\r\nParis\r\nteh\tAthe\r\nzoo\r\n");
  struct Step {
    const char* name;
    // A plain function pointer, so each step is a captureless lambda and can run once on each
    // lexicon.
    int16_t (*run)(TLex* lex);
  } steps[] = {
      {"insert", [](TLex* lex) { return TLex_Insert(lex, "abc", 'i', nullptr); }},
      {"remove", [](TLex* lex) { return TLex_Remove(lex, "zoo"); }},
      {"add", [](TLex* lex) { return TLex_Add(lex, "mid", 'C', "mad", 0); }},
      {"size", [](TLex* lex) {
         uint32_t size = 0;
         return TLex_GetSize(lex, &size);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ScratchLex table;
    ScratchLex lazy;
    ASSERT_EQ(TLex_Open(path.c_str(), &table.lex), 0);
    ASSERT_EQ(TLex_OpenLazy(path.c_str(), &lazy.lex), 0);
    // The step must start from a lexicon that still holds its lines; otherwise the test would
    // prove nothing about building the table.
    ASSERT_NE(lazy->lines, nullptr);
    EXPECT_EQ(step.run(&lazy.lex), step.run(&table.lex));
    EXPECT_EQ(lazy->lines, nullptr);
    EXPECT_EQ(EntriesOf(lazy.lex), EntriesOf(table.lex));
  }
}

// A change written to the file from a lexicon opened lazily keeps every line.
TEST(TLexLazy, ARewriteKeepsEveryEntry) {
  TempDir dir;
  std::string path = dir.File("words.tlx");
  WriteFile(path, "#LID 24941\r\nabc\r\nteh\tAthe\r\nzoo\r\n");
  ScratchLex lazy;
  ASSERT_EQ(TLex_OpenLazy(path.c_str(), &lazy.lex), 0);
  ASSERT_EQ(TLex_Add(&lazy.lex, "mid", 'C', "mad", 1), 0);
  // The rewrite gives every entry an action, so the plain lines "abc" and "zoo" come back as
  // "abc\ti" and "zoo\ti", and "mid" is placed in order between "abc" and "teh".
  EXPECT_EQ(tirvak_test::ReadFile(path), "#LID 24941\r\nabc\ti\r\nmid\tCmad\r\nteh\tAthe\r\nzoo\ti\r\n");
  ScratchLex cleared;
  ASSERT_EQ(TLex_OpenLazy(path.c_str(), &cleared.lex), 0);
  ASSERT_EQ(TLex_Clear(&cleared.lex), 0);
  // A cleared lexicon is written back as its header alone.
  EXPECT_EQ(tirvak_test::ReadFile(path), "#LID 24941\r\n");
  EXPECT_EQ(EntriesOf(cleared.lex), std::vector<std::string>{});
}

TEST(TLexLazy, OpenFailuresAreThoseOfOpen) {
  TempDir dir;
  ScratchLex lazy;
  EXPECT_EQ(TLex_OpenLazy(dir.File("missing.tlx").c_str(), &lazy.lex), ERR_FILE_OPEN);
  // A failed open leaves no lines held.
  EXPECT_EQ(lazy->lines, nullptr);
}

}  // namespace
