// A full disk, for real: the rewrite of a user dictionary runs in a child
// process whose file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored) stops
// its writes part way. The operation answers with the documented code, the
// dictionary file keeps its old bytes, and no temporary file is left.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    names.insert(item.path().filename().string());
  }
  return names;
}

// A dictionary of `words` lines in the layout every rewrite gives it.
std::string Dictionary(int words) {
  std::string bytes = "#LID 24941\r\n";
  for (int i = 0; i < words; ++i) bytes += "word" + std::to_string(100000 + i) + "\ti\r\n";
  return bytes;
}

// Runs operation (which returns a result code) in a child process whose
// files may not grow beyond limit bytes, and returns its result.
int16_t UnderFileSizeLimit(rlim_t limit, const std::function<int16_t()>& operation) {
  int result[2];
  if (pipe(result) != 0) return 1;
  pid_t child = fork();
  if (child == 0) {
    close(result[0]);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
    rlimit size{limit, limit};
    int16_t code = setrlimit(RLIMIT_FSIZE, &size) == 0 ? operation() : 1;
    (void)!write(result[1], &code, sizeof code);
    _exit(0);
  }
  close(result[1]);
  int16_t code = 1;
  if (read(result[0], &code, sizeof code) != sizeof code) code = 2;
  close(result[0]);
  waitpid(child, nullptr, 0);
  return code;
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

}  // namespace
