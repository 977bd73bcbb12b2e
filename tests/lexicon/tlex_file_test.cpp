/*
 * Tests the text lexicon file layer directly, through TLex_Probe, Open, Create, Add, Find and
 * Clear on a TLex held by ScratchLex. It covers parsing of each header and line form, the layout a
 * rewrite writes, refusals on create and open, plain lists, line length limits, permissions, and a
 * randomised write and read-back round. Expected entries are written as word, TAB, action letter
 * and other word, in bytewise sorted order. Several tests write a file, open it, change it with an
 * add that has updateFile set, and then check the bytes or reopen.
 */
#include "lexicon/tlex_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/lexicon/tlex_support.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::EntriesOf;
using tirvak_test::ReadFile;
using tirvak_test::WriteFile;
using Entries = std::vector<std::string>;
using tirvak_test::ScratchLex;

// One read case: a label for failure messages, the file bytes, and the language, layout flag and
// sorted entries expected after opening.
struct ReadRow {
  const char* name;
  std::string bytes;
  int16_t language;
  int16_t plainList;
  Entries entries;
};

std::vector<ReadRow> ReadRows() {
  // x128 and o63 sit exactly at the 128-character line limit and the 63-character other-word
  // limit, with extra characters appended in the rows.
  std::string x128(128, 'x');
  std::string o63(63, 'o');
  // A file whose first byte is '#' takes the header layout (plainList 0). Its second
  // whitespace-separated token gives the language, read as digits up to the first non-digit, with
  // sign, and cut to 16 bits (70000 - 65536 = 4464). The first token holds at most nine
  // characters, so "#LIDxxxxx99" splits into "#LIDxxxxx" and "99". The numbers 1033, 2057 and 1053
  // are mapped to other ids, while 24941 is kept as it is.
  return {
      {"header and two entries", "#LID 1033\r\nteh\tAthe\r\nfoo\r\n", 0x616d, 0,
       {"foo\ti", "teh\tAthe"}},
      {"language id itself", "#LID 24941\r\n", 0x616d, 0, {}},
      {"locale 2057", "#LID 2057\r\n", 0x6272, 0, {}},
      {"locale 1053", "#LID 1053\r\n", 0x7377, 0, {}},
      {"header without number", "#LID\r\n", 0, 0, {}},
      {"header of other words", "# my words\r\n", 0, 0, {}},
      {"negative number", "#LID -1\r\n", -1, 0, {}},
      {"number cut to 16 bits", "#LID 70000\r\n", 70000 - 65536, 0, {}},
      {"digits up to a letter", "#LID 12ab\r\n", 12, 0, {}},
      {"white space between tokens", "#LID \t 2057\tx\r\n", 0x6272, 0, {}},
      {"the second token decides", "# LID 2057\r\n", 0, 0, {}},
      {"a token holds nine characters", "#LIDxxxxx99 1033\r\n", 99, 0, {}},
      {"plain list", "apple\r\nbanana split\r\n", 0x616d, 1, {"apple\ti", "banana split\ti"}},
      {"empty file", "", 0x616d, 1, {}},
      {"comments and empty lines", "#LID 1033\r\n# note\r\n\r\nfoo\r\n\r\n#bar\r\n", 0x616d, 0,
       {"foo\ti"}},
      {"no final line end", "#LID 1033\r\nlast one", 0x616d, 0, {"last one\ti"}},
      {"second TAB stays in the other word", "#LID 1\r\na\tCb\tc\r\n", 1, 0, {"a\tCb\tc"}},
      {"nothing after the TAB", "#LID 1\r\nbare\t\r\n", 1, 0, {"bare\t"}},
      {"empty word", "#LID 1\r\n\tAx\r\n", 1, 0, {"\tAx"}},
      {"line feeds alone", "#LID 1\nfoo\nbar", 1, 0, {"bar\ti", "foo\ti"}},
      {"carriage returns alone", "#LID 1\rfoo\rbar\r", 1, 0, {"bar\ti", "foo\ti"}},
      {"mixed line ends", "a\r\r\nb\n\rc\n\n", 0x616d, 1, {"a\ti", "b\ti", "c\ti"}},
      {"NUL ends a line's text", std::string("#LID 1\r\nab\0cd\tAx\r\nnext\r\n", 24), 1, 0,
       {"ab\ti", "next\ti"}},
      {"NUL first", std::string("\0\0\r\nw\r\n", 7), 0x616d, 1, {"w\ti"}},
      {"long line keeps 128 characters", "#LID 1\r\n" + x128 + "yyyy\r\nz\r\n", 1, 0,
       {x128 + "\ti", "z\ti"}},
      {"long other word cut to 63", "#LID 1\r\nw\tA" + o63 + "pppp\r\n", 1, 0,
       {"w\tA" + o63}},
      {"bytes above seven bits", "#LID 1\r\n\xE9t\xE9\t\xFF\x80\r\n", 1, 0,
       {"\xE9t\xE9\t\xFF\x80"}},
      {"unsorted lines", "b\r\nB\r\na\r\n", 0x616d, 1, {"B\ti", "a\ti", "b\ti"}},
      {"same word twice keeps line order", "#LID 1\r\nx\tAone\r\nw\r\nx\tCtwo\r\n", 1, 0,
       {"w\ti", "x\tAone", "x\tCtwo"}},
  };
}

TEST(TLexFile, ReadsEveryLayoutAndOddLine) {
  tirvak_test::TempDir dir;
  for (const ReadRow& row : ReadRows()) {
    std::string path = dir.File("lex.tlx");
    WriteFile(path, row.bytes);
    int16_t probed = 0x1234;
    // Probe must agree with Open about the language, and the 0x1234 preset catches a probe that
    // writes nothing.
    EXPECT_EQ(TLex_Probe(path.c_str(), &probed), 0) << row.name;
    EXPECT_EQ(probed, row.language) << row.name;
    ScratchLex s;
    ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0) << row.name;
    EXPECT_EQ(s.lex.language, row.language) << row.name;
    EXPECT_EQ(s.lex.plainList, row.plainList) << row.name;
    EXPECT_EQ(EntriesOf(s.lex), row.entries) << row.name;
    EXPECT_STREQ(s.lex.path, path.c_str());
  }
}

TEST(TLexFile, DuplicateWordAnswersWithItsFirstLineAcrossRewrites) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("dup.tlx");
  WriteFile(path, "#LID 1\r\nx\tAone\r\nx\tCtwo\r\n");
  for (int round = 0; round < 3; ++round) {
    ScratchLex s;
    ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);
    // Of two lines for "x", Find answers with the first line's action. Each round's rewrite keeps
    // the two in that order, so the answer stays 'A' after every reopen.
    EXPECT_EQ(TLex_Find(&s.lex, "x", 1, nullptr, 0), 'A') << round;
    std::string extra = "y" + std::to_string(round);
    ASSERT_EQ(TLex_Add(&s.lex, extra.c_str(), 'i', nullptr, 1), 0);
  }
}

TEST(TLexFile, ProbeAndOpenRefuseWhatCannotBeOpened) {
  tirvak_test::TempDir dir;
  tirvak_test::LogCapture log;
  std::string missing = dir.File("missing.tlx");
  int16_t language = 7;
  EXPECT_EQ(TLex_Probe(missing.c_str(), &language), ERR_FILE_OPEN);
  // A failed probe leaves the language untouched, and a failed open allocates no entries. Each
  // logs its own message.
  EXPECT_EQ(language, 7);
  ScratchLex s;
  EXPECT_EQ(TLex_Open(missing.c_str(), &s.lex), ERR_FILE_OPEN);
  EXPECT_EQ(s.lex.entries.items, nullptr);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"open error; file=" + missing,
                                                   "file open error; file=" + missing}));

  // A path the lexicon cannot hold whole is refused rather than cut, which
  // would make later rewrites go to another file.
  std::string longPath = dir.path() + "/" + std::string(600, 'n');
  EXPECT_EQ(TLex_Probe(longPath.c_str(), &language), ERR_FILE_OPEN);
  EXPECT_EQ(TLex_Open(longPath.c_str(), &s.lex), ERR_FILE_OPEN);
  EXPECT_EQ(TLex_Create(longPath.c_str(), 1, &s.lex), ERR_FILE_CREATE);
}

TEST(TLexFile, CreateWritesTheHeaderAndRefusesAnExistingFile) {
  tirvak_test::TempDir dir;
  tirvak_test::LogCapture log;
  std::string path = dir.File("new.tlx");
  {
    ScratchLex s;
    ASSERT_EQ(TLex_Create(path.c_str(), 0x7878, &s.lex), 0);
    EXPECT_EQ(ReadFile(path), "#LID 30840\r\n");
    EXPECT_EQ(s.lex.plainList, 0);
    // A new lexicon starts with room for 24 entries and none in use.
    EXPECT_EQ(s.lex.entries.capacity, 24);
  }
  ScratchLex again;
  // A second create on the same path leaves the file's bytes as they were.
  EXPECT_EQ(TLex_Create(path.c_str(), 0x616d, &again.lex), ERR_FILE_EXISTS);
  EXPECT_EQ(again.lex.entries.items, nullptr);
  EXPECT_EQ(ReadFile(path), "#LID 30840\r\n");
  std::string noDir = dir.File("none/new.tlx");
  // A missing directory gives ERR_FILE_CREATE, not ERR_FILE_EXISTS.
  EXPECT_EQ(TLex_Create(noDir.c_str(), 1, &again.lex), ERR_FILE_CREATE);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"lexicons " + path + " exists",
                                                   "can't create " + noDir}));
}

TEST(TLexFile, MemoryOnlyLexiconNeverTouchesAFile) {
  tirvak_test::TempDir dir;
  // A null path and an empty path both make a memory-only lexicon. Adds and clears succeed without
  // creating any file, so the directory stays empty.
  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    ScratchLex s;
    ASSERT_EQ(TLex_Create(none, 0x7878, &s.lex), 0);
    EXPECT_EQ(s.lex.path[0], '\0');
    EXPECT_EQ(TLex_Add(&s.lex, "w", 'i', nullptr, 1), 0);
    EXPECT_EQ(TLex_Clear(&s.lex), 0);
    EXPECT_EQ(s.lex.entries.count, 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(TLexFile, RewriteWritesTheLanguageIdAndSortedEntries) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("lex.tlx");
  WriteFile(path, "#LID 1033\r\nteh\tAthe\r\n# dropped\r\nfoo\r\n");
  ScratchLex s;
  ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);
  ASSERT_EQ(TLex_Add(&s.lex, "Bar", 'c', "bar", 1), 0);
  // The rewrite always writes a header with the lexicon's language (1033 was read as 0x616d,
  // written as 24941). It drops comment lines, gives "foo" an explicit "\ti" and sorts bytewise,
  // so "Bar" comes first.
  EXPECT_EQ(ReadFile(path), "#LID 24941\r\nBar\tcbar\r\nfoo\ti\r\nteh\tAthe\r\n");
}

TEST(TLexFile, AddWithoutUpdateFileWaitsForTheNextOneThatHasIt) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("lex.tlx");
  ScratchLex s;
  ASSERT_EQ(TLex_Create(path.c_str(), 1, &s.lex), 0);
  ASSERT_EQ(TLex_Add(&s.lex, "one", 'i', nullptr, 0), 0);
  ASSERT_EQ(TLex_Add(&s.lex, "two", 'i', nullptr, 0x100), 0);  // only the low byte counts
  EXPECT_EQ(ReadFile(path), "#LID 1\r\n");
  // Adding "two" again with 'e' replaces its entry rather than adding a second one, so the count
  // stays 2. This add writes the unwritten "one" as well.
  ASSERT_EQ(TLex_Add(&s.lex, "two", 'e', nullptr, 1), 0);
  EXPECT_EQ(ReadFile(path), "#LID 1\r\none\ti\r\ntwo\te\r\n");
  EXPECT_EQ(s.lex.entries.count, 2);
}

TEST(TLexFile, PlainListStaysPlainAndDropsActions) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("plain.tlx");
  WriteFile(path, "zebra\r\n");
  {
    ScratchLex s;
    ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);
    ASSERT_EQ(TLex_Add(&s.lex, "teh", 'A', "the", 1), 0);
    // In memory the entry keeps its action 'A'. The plain file holds only the bare word, so after
    // reopening it reads as 'i'.
    EXPECT_EQ(TLex_Find(&s.lex, "teh", 1, nullptr, 0), 'A');
  }
  // A plain list is rewritten as bare words with no header, even though it was given an action and
  // another word.
  EXPECT_EQ(ReadFile(path), "teh\r\nzebra\r\n");
  ScratchLex s;
  ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);
  EXPECT_EQ(TLex_Find(&s.lex, "teh", 1, nullptr, 0), 'i');
}

TEST(TLexFile, WrittenLinesHoldAtMost128Characters) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("long.tlx");
  std::string w63(63, 'w');
  std::string o63(63, 'o');
  std::string x128(128, 'x');
  WriteFile(path, "#LID 1\r\n" + x128 + "\r\n");
  ScratchLex s;
  ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);
  ASSERT_EQ(TLex_Add(&s.lex, w63.c_str(), 'A', (o63 + "ppp").c_str(), 1), 0);
  // The written line is cut at 128 characters: 63 + TAB + 'A' + 63 = 128, so the other word loses
  // its "ppp".
  EXPECT_EQ(ReadFile(path), "#LID 1\r\n" + w63 + "\tA" + o63 + "\r\n" + x128 + "\r\n");
  ASSERT_EQ(TLex_Add(&s.lex, (x128 + "y").c_str(), 'i', nullptr, 1), 0);
  // The 129-character word is written cut to 128 characters, so the file holds the same x line
  // twice.
  EXPECT_EQ(ReadFile(path), "#LID 1\r\n" + w63 + "\tA" + o63 + "\r\n" + x128 + "\r\n" + x128 +
                                "\r\n");
}

TEST(TLexFile, ClearEmptiesTheListAndTheFile) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("lex.tlx");
  WriteFile(path, "#LID 2057\r\na\r\nb\r\n");
  ScratchLex s;
  ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);
  ASSERT_EQ(TLex_Clear(&s.lex), 0);
  EXPECT_EQ(s.lex.entries.count, 0);
  // Clear keeps the language: 2057 was read as 0x6272, and it is written as 25202.
  EXPECT_EQ(ReadFile(path), "#LID 25202\r\n");
}

TEST(TLexFile, RewriteKeepsTheFilePermissions) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("lex.tlx");
  WriteFile(path, "#LID 1\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ScratchLex s;
  ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);
  ASSERT_EQ(TLex_Add(&s.lex, "w", 'i', nullptr, 1), 0);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // After the rewrite the file still has the mode it had before, 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// What a list entry becomes when written and read back: its line is cut to
// 128 characters, which only words longer than 126 characters feel.
std::string WrittenAndReadBack(const std::string& entry) {
  // The entry here already holds "\t" and the action, so a word of up to 126 characters plus those
  // two fits in 128.
  std::string line = entry.substr(0, 128);
  // When the cut removes the TAB, the line reads back as a bare word with action 'i'. For example,
  // a 130-character word is cut to its first 128 characters and returns as those plus "\ti".
  return line.find('\t') == std::string::npos ? line + "\ti" : line;
}

// Any bytes: opening never fails or overruns, and in the header layout a
// rewrite reads back as the same list.
TEST(TLexFile, AnyBytesOpenAndRewriteStably) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("fuzz.tlx");
  // The explicit length keeps the NUL inside the 12-byte alphabet, so line ends, TABs, '#' and NUL
  // are frequent.
  const std::string alphabet = std::string("ab#\t\r\n \0\xE9\xFFZ", 12);
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    // Even seeds start with a header, so both layouts are exercised.
    std::string bytes = seed % 2 == 0 ? "#LID 1\r\n" : "";
    // Every tenth seed makes a file of up to 20000 bytes instead of 400.
    size_t length = random() % (seed % 10 == 0 ? 20000 : 400);
    for (size_t i = 0; i < length; ++i) {
      bytes += random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
      // Rare runs of up to 299 'L's push lines past the 128-character limit.
      if (random() % 200 == 0) bytes += std::string(random() % 300, 'L');
    }
    WriteFile(path, bytes);
    ScratchLex first;
    ASSERT_EQ(TLex_Open(path.c_str(), &first.lex), 0) << seed;
    // The add forces a rewrite of whatever the random bytes were read as.
    ASSERT_EQ(TLex_Add(&first.lex, "added", 'i', nullptr, 1), 0) << seed;
    ScratchLex second;
    ASSERT_EQ(TLex_Open(path.c_str(), &second.lex), 0) << seed;
    EXPECT_EQ(second.lex.language, first.lex.language) << seed;
    if (first.lex.plainList == 0) {
      std::vector<std::string> expected = EntriesOf(first.lex);
      // The expected list is the first lexicon's entries, each passed through one write and read.
      for (std::string& entry : expected) entry = WrittenAndReadBack(entry);
      EXPECT_EQ(EntriesOf(second.lex), expected) << seed;
    } else {
      // A bare list keeps only words, and an empty word makes an empty line.
      auto words = [](const TLex& lex) {
        std::vector<std::string> kept;
        for (int32_t i = 0; i < lex.entries.count; ++i) {
          // Empty lines are skipped when a file is read, so entries with empty words drop out of
          // the comparison on both sides.
          if (lex.entries.items[i].word[0] != '\0') kept.push_back(lex.entries.items[i].word);
        }
        return kept;
      };
      EXPECT_EQ(words(second.lex), words(first.lex)) << seed;
    }
  }
}

}  // namespace
