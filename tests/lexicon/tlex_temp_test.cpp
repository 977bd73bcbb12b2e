// Temporary files of rewrites: a rewrite removes those that dead writers
// left behind, and nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lexicon/tlex_file.h"
#include "platform/temp_files.h"
#include "tests/lexicon/tlex_support.h"
#include "tests/support/test_files.h"

namespace {

using tirvak_test::NamesIn;
using tirvak_test::ScratchLex;
using tirvak_test::WriteFile;

// A match is the lexicon's own name, ".tmp-", then exactly six letters or digits; a prefix like
// "user" or a longer name like "xuser.tlx" fails.
TEST(TLexTempName, OnlyTheRewritesOwnPatternMatches) {
  struct Row {
    const char* lexName;
    const char* name;
    bool matches;
  } rows[] = {
      {"user.tlx", "user.tlx.tmp-Ab12Cd", true},
      {"user.tlx", "user.tlx.tmp-000000", true},
      {"user.tlx", "user.tlx.tmp-Ab12C", false},    // five characters
      {"user.tlx", "user.tlx.tmp-Ab12Cde", false},  // seven
      {"user.tlx", "user.tlx.tmp-Ab12C_", false},   // not mkstemp's alphabet
      {"user.tlx", "user.tlx.tmp-Ab12C\xe9", false},
      {"user.tlx", "user.tlx.backup", false},  // a person's copy
      {"user.tlx", "user.tlx.Ab12Cd", false},
      {"user.tlx", "user.tlx.lock", false},
      {"user.tlx", "user.tlx", false},
      {"user.tlx", "other.tlx.tmp-Ab12Cd", false},
      {"user.tlx", "xuser.tlx.tmp-Ab12Cd", false},
      {"user", "user.tlx.tmp-Ab12Cd", false},
      {"", ".tmp-Ab12Cd", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PlatformIsTempFileName(row.lexName, row.name), row.matches)
        << row.lexName << " " << row.name;
  }
  char temp[32];
  // The template keeps the directory and appends ".tmp-XXXXXX".
  ASSERT_TRUE(PlatformTempFileTemplate("dir/user.tlx", temp, sizeof temp));
  EXPECT_STREQ(temp, "dir/user.tlx.tmp-XXXXXX");
  // "dir/user.tlx.tmp-XXXXXX" is 23 characters, so a 23-byte buffer leaves no room for the NUL.
  EXPECT_FALSE(PlatformTempFileTemplate("dir/user.tlx", temp, 23));
}

TEST(TLexDeadTemps, ARewriteRemovesOnlyFilesOfDeadWriters) {
  tirvak_test::TempDir dir;
  tirvak_test::TempDir elsewhere;
  std::string path = dir.File("user.tlx");
  ScratchLex s;
  ASSERT_EQ(TLex_Create(path.c_str(), 1, &s.lex), 0);

  std::set<std::string> kept = {"user.tlx", "user.tlx.lock"};
  auto keep = [&](const std::string& name) { kept.insert(name); };
  // Neither file is locked, so both count as left by dead writers and are removed.
  WriteFile(dir.File("user.tlx.tmp-dead01"), "#LID 1\r\nhalf");
  WriteFile(dir.File("user.tlx.tmp-Dead02"), "");
  // A living writer holds its file locked.
  WriteFile(dir.File("user.tlx.tmp-live01"), "#LID 1\r\n");
  int live = open(dir.File("user.tlx.tmp-live01").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  // The exclusive flock stays held through the add, so this file counts as a living writer's.
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  keep("user.tlx.tmp-live01");
  // Not files of this lexicon, or not plain files of this user.
  for (const char* name : {"user.tlx.backup", "user.tlx.tmp-12345", "other.tlx.tmp-dead03"}) {
    WriteFile(dir.File(name), "mine");
    keep(name);
  }
  std::filesystem::create_directory(dir.File("user.tlx.tmp-dir001"));
  keep("user.tlx.tmp-dir001");
  WriteFile(elsewhere.File("target"), "not to be touched");
  // A link to a file elsewhere: it is kept, and its target must not be touched.
  std::filesystem::create_symlink(elsewhere.File("target"), dir.File("user.tlx.tmp-link01"));
  keep("user.tlx.tmp-link01");
  ASSERT_EQ(mkfifo(dir.File("user.tlx.tmp-fifo01").c_str(), 0600), 0);
  keep("user.tlx.tmp-fifo01");
  if (geteuid() == 0) {
    WriteFile(dir.File("user.tlx.tmp-other1"), "another user's");
    // Owned by user 65534, which only root can arrange here.
    ASSERT_EQ(chown(dir.File("user.tlx.tmp-other1").c_str(), 65534, 65534), 0);
    keep("user.tlx.tmp-other1");
  }

  ASSERT_EQ(TLex_Add(&s.lex, "word", 'i', nullptr, 1), 0);
  EXPECT_EQ(NamesIn(dir.path()), kept);
  // The symlink was not followed.
  EXPECT_EQ(tirvak_test::ReadFile(elsewhere.File("target")), "not to be touched");
  EXPECT_EQ(tirvak_test::ReadFile(path), "#LID 1\r\nword\ti\r\n");
  // Closing the descriptor releases the flock.
  close(live);
  // Its writer gone, the last one goes at the next rewrite.
  ASSERT_EQ(TLex_Clear(&s.lex), 0);
  kept.erase("user.tlx.tmp-live01");
  EXPECT_EQ(NamesIn(dir.path()), kept);
}

TEST(TLexDeadTemps, ALexiconNamedWithoutADirectoryIsSweptInTheCurrentOne) {
  tirvak_test::TempDir dir;
  std::filesystem::path before = std::filesystem::current_path();
  // A lexicon named without a directory must be swept in the current directory.
  std::filesystem::current_path(dir.path());
  {
    ScratchLex s;
    ASSERT_EQ(TLex_Create("user.tlx", 1, &s.lex), 0);
    WriteFile("user.tlx.tmp-dead01", "");
    ASSERT_EQ(TLex_Add(&s.lex, "word", 'i', nullptr, 1), 0);
  }
  // Restored after the block, so the lexicon is closed while the current directory is still dir.
  std::filesystem::current_path(before);
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"user.tlx", "user.tlx.lock"}));
}

}  // namespace
