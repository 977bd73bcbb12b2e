// A full disk, for real: the rewrite of a user dictionary runs in a child
// process whose file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored) stops
// its writes part way, or on a small file system of its own (a tmpfs
// mounted in a mount namespace of the child's, where the system lets it)
// that has no byte or no inode left. The operation answers with the
// documented code, the dictionary file keeps its old bytes, and no
// temporary file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/full_disk.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::FillFileSystem;
using tirvak_test::kNoNamespace;
using tirvak_test::NamesIn;
using tirvak_test::OnSmallFileSystem;
using tirvak_test::UnderFileSizeLimit;

// A dictionary of `words` lines in the layout every rewrite gives it.
std::string Dictionary(int words) {
  std::string bytes = "#LID 24941\r\n";
  for (int i = 0; i < words; ++i) bytes += "word" + std::to_string(100000 + i) + "\ti\r\n";
  return bytes;
}

// The lexicon operations of a session of the child's own.
int16_t AddWord(const std::string& path) {
  int16_t session = TALV_OpenSession();
  int16_t lex = TALV_OpenLex(session, path.c_str(), 0);
  if (lex < 0) return 3;
  return TALV_AddToLex(session, lex, "newword", 'i', nullptr, 1);
}

int16_t ClearLexicon(const std::string& path) {
  int16_t session = TALV_OpenSession();
  int16_t lex = TALV_OpenLex(session, path.c_str(), 0);
  if (lex < 0) return 3;
  return TALV_ClearLex(session, lex);
}

TEST(TLexFullDisk, AFailedRewriteAnswersErrWriteAndKeepsTheOldFile) {
  // The rewriter hands the file system 16 KB at a time.
  struct Row {
    const char* name;
    int words;       // in the dictionary before
    rlim_t limit;    // bytes a file may hold
    bool clear;      // else add a word
  } rows[] = {
      {"add, nothing can be written", 10, 0, false},
      {"add, the header alone fits", 10, 12, false},
      {"add, the new file is one line too long", 300, 12 + 300 * 13, false},
      {"add, a large list stops in its second block", 3000, 20000, false},
      {"clear, not even the header fits", 10, 0, true},
  };
  for (const Row& row : rows) {
    tirvak_test::TempDir dir;
    std::string path = dir.File("user.tlx");
    std::string before = Dictionary(row.words);
    tirvak_test::WriteFile(path, before);
    int16_t code = UnderFileSizeLimit(row.limit, [&] {
      return row.clear ? ClearLexicon(path) : AddWord(path);
    });
    EXPECT_EQ(code, ERR_WRITE) << row.name;
    EXPECT_EQ(tirvak_test::ReadFile(path), before) << row.name;
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"user.tlx", "user.tlx.lock"}))
        << row.name;
    // With room again, the same change goes through.
    EXPECT_EQ(UnderFileSizeLimit(RLIM_INFINITY, [&] {
                return row.clear ? ClearLexicon(path) : AddWord(path);
              }),
              0)
        << row.name;
  }
}

TEST(TLexFullDisk, ACreateThatCannotWriteItsHeaderLeavesNoFile) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("new.tlx");
  int16_t code = UnderFileSizeLimit(0, [&] {
    int16_t session = TALV_OpenSession();
    return TALV_CreateLex(session, path.c_str(), 0x7878);
  });
  EXPECT_EQ(code, ERR_WRITE);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(TLexFullDisk, AFullFileSystemAnswersTheDocumentedCode) {
  struct Row {
    const char* name;
    const char* options;  // of the tmpfs
    bool noInodeLeft;     // else no byte left
    bool create;          // create a new dictionary, else add to one
    int16_t code;
  } rows[] = {
      {"add, no byte left", "size=256k", false, false, ERR_WRITE},
      {"add, no inode left for the temporary file", "nr_inodes=64", true, false, ERR_FILE_CREATE},
      {"create, no byte left for the header", "size=256k", false, true, ERR_WRITE},
      {"create, no inode left for the file", "nr_inodes=64", true, true, ERR_FILE_CREATE},
  };
  for (const Row& row : rows) {
    tirvak_test::TempDir dir;
    std::string path = dir.path() + "/user.tlx";
    std::string before = Dictionary(50);
    // Files the child sees on its file system, reported back as a code.
    int16_t code = OnSmallFileSystem(
        dir.path(), row.options,
        [&] {
          if (!row.create) {
            tirvak_test::WriteFile(path, before);
            // The lock's file exists from the first change on.
            if (AddWord(path) != 0) return false;
            before = tirvak_test::ReadFile(path);
          }
          return FillFileSystem(dir.path(), row.noInodeLeft);
        },
        [&]() -> int16_t {
          int16_t result;
          if (row.create) {
            result = TALV_CreateLex(TALV_OpenSession(), path.c_str(), 0x7878);
            if (tirvak_test::FileExists(path)) return 1002;  // a file was left behind
          } else {
            int16_t session = TALV_OpenSession();
            int16_t lex = TALV_OpenLex(session, path.c_str(), 0);
            result = TALV_AddToLex(session, lex, "another", 'i', nullptr, 1);
            if (tirvak_test::ReadFile(path) != before) return 1003;  // the old file changed
          }
          for (const std::string& name : NamesIn(dir.path())) {
            if (name.find(".tmp-") != std::string::npos) return 1004;  // a temporary file stayed
          }
          return result;
        });
    if (code == kNoNamespace) GTEST_SKIP() << "no mount namespace for a small file system here";
    EXPECT_EQ(code, row.code) << row.name;
  }
}

}  // namespace
