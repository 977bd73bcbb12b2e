// A dictionary file shared by several processes: no word that any of them
// added is ever lost, and a rewrite that fails changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "lexicon/file_lock.h"
#include "lexicon/tlex_file.h"
#include "platform/fault.h"
#include "tests/lexicon/tlex_support.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::EntriesOf;
using tirvak_test::ReadFile;
using tirvak_test::WriteFile;
using tirvak_test::ScratchLex;

// Directory entries by file name only, as a set, so a comparison ignores the order the directory
// lists them in.
std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    names.insert(item.path().filename().string());
  }
  return names;
}

bool LockIsFree(const std::string& lexPath) {
  // Probes the sidecar "<path>.lock"; whether the probe got the lock is the answer, and it is
  // released at once, so the check does not itself hold the lock.
  PlatformLock probe = PlatformLockFile((lexPath + ".lock").c_str(), 0);
  bool free = probe.held();
  PlatformUnlock(&probe);
  return free;
}

void SetModTime(const std::string& path, time_t seconds, long nanoseconds) {
  // utimensat takes access time then modification time; both are set to the same second and
  // nanosecond.
  timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(TLexSharing, EachAddMergesWhatAnotherListWrote) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("shared.tlx");
  ScratchLex a;
  ScratchLex b;
  ASSERT_EQ(TLex_Create(path.c_str(), 1, &a.lex), 0);
  ASSERT_EQ(TLex_Open(path.c_str(), &b.lex), 0);
  // All within far less than a second.
  ASSERT_EQ(TLex_Add(&a.lex, "alpha", 'i', nullptr, 1), 0);
  ASSERT_EQ(TLex_Add(&b.lex, "beta", 'i', nullptr, 1), 0);
  ASSERT_EQ(TLex_Add(&a.lex, "gamma", 'i', nullptr, 1), 0);
  ASSERT_EQ(TLex_Add(&b.lex, "alpha", 'e', nullptr, 1), 0);
  // b's 'e' for "alpha" replaced a's 'i' because b merged the file before writing, and the lines
  // come out sorted.
  EXPECT_EQ(ReadFile(path), "#LID 1\r\nalpha\te\r\nbeta\ti\r\ngamma\ti\r\n");
  // Lookups do not consult the file: a sees b's change at its next change.
  EXPECT_EQ(TLex_Find(&a.lex, "alpha", 1, nullptr, 0), 'i');
  ASSERT_EQ(TLex_Add(&a.lex, "delta", 'i', nullptr, 1), 0);
  EXPECT_EQ(TLex_Find(&a.lex, "alpha", 1, nullptr, 0), 'e');
  // Four words: alpha, beta, gamma, delta.
  EXPECT_EQ(a.lex.entries.count, 4);
  EXPECT_TRUE(LockIsFree(path));
}

// Versions of the file that whole seconds cannot tell apart.
TEST(TLexSharing, ChangesWithinTheSameSecondAreSeen) {
  struct Row {
    const char* name;
    bool replaceByRename;
    long newNanoseconds;
  } rows[] = {
      {"rewritten in place, same size, same second", false, 200},
      {"replaced by another file, same size, same time", true, 100},
  };
  for (const Row& row : rows) {
    tirvak_test::TempDir dir;
    std::string path = dir.File("lex.tlx");
    WriteFile(path, "#LID 1\r\naaaa\r\n");
    // A fixed whole second for both versions, so only the nanoseconds or the file itself can tell
    // them apart.
    const time_t second = 1700000000;
    SetModTime(path, second, 100);
    ScratchLex lex;
    ASSERT_EQ(TLex_Open(path.c_str(), &lex.lex), 0);

    std::string target = row.replaceByRename ? dir.File("other") : path;
    // "bbbb" has the same length as "aaaa", so size cannot reveal the change either.
    WriteFile(target, "#LID 1\r\nbbbb\r\n");
    SetModTime(target, second, row.newNanoseconds);
    // In the second row the replacement keeps the old time of 100 ns exactly, so only the file's
    // identity differs.
    if (row.replaceByRename) {
      ASSERT_EQ(std::rename(target.c_str(), path.c_str()), 0);
    }

    ASSERT_EQ(TLex_Add(&lex.lex, "cccc", 'i', nullptr, 1), 0) << row.name;
    // "aaaa" is gone, so the list was rebuilt from the file's new contents before "cccc" was
    // added.
    EXPECT_EQ(ReadFile(path), "#LID 1\r\nbbbb\ti\r\ncccc\ti\r\n") << row.name;
  }
}

TEST(TLexSharing, VanishedFileIsNotBroughtBack) {
  tirvak_test::TempDir dir;
  tirvak_test::LogCapture log;
  std::string path = dir.File("lex.tlx");
  ScratchLex s;
  ASSERT_EQ(TLex_Create(path.c_str(), 1, &s.lex), 0);
  ASSERT_EQ(TLex_Add(&s.lex, "kept", 'i', nullptr, 1), 0);
  ASSERT_TRUE(std::filesystem::remove(path));
  auto before = EntriesOf(s.lex);
  // Two rounds of Add and Clear make four failed rewrites, one log line each, as checked below.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(TLex_Add(&s.lex, "new", 'i', nullptr, 1), ERR_WRITE);
    EXPECT_EQ(TLex_Clear(&s.lex), ERR_WRITE);
  }
  EXPECT_EQ(EntriesOf(s.lex), before);
  // The dictionary is not recreated and no temporary file is left; only the lock file stays.
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"lex.tlx.lock"});
  EXPECT_EQ(log.Lines(), std::vector<std::string>(4, "can't remove " + path));
  // Once the file is there again, it is merged and written.
  WriteFile(path, "#LID 1\r\nback\r\n");
  ASSERT_EQ(TLex_Add(&s.lex, "new", 'i', nullptr, 1), 0);
  EXPECT_EQ(ReadFile(path), "#LID 1\r\nback\ti\r\nnew\ti\r\n");
}

// How one rewrite fails, and what it reports.
struct FaultRow {
  const char* name;
  // The platform operation to fail.
  PlatformOp op;
  // Which occurrence of that operation fails, counting from 1.
  int nth;
  int16_t code;
  std::string message;  // with <lex> and <temp> for the paths
};

// writes: how many writes the rewrite makes, the flush to disk last.
std::vector<FaultRow> FaultRows(int writes, const std::string& lockMessage) {
  std::vector<FaultRow> rows = {
      {"temporary file not created", PlatformOp::kCreateTemp, 1, ERR_FILE_CREATE,
       "error opening <lex>.tmp-XXXXXX"},
      {"rename", PlatformOp::kRename, 1, ERR_WRITE, "can't rename <temp> to <lex>"},
      {"lock", PlatformOp::kLock, 1, ERR_WRITE, lockMessage},
  };
  // One row for each write of the rewrite, so every write, up to the flush, fails once in turn.
  for (int nth = 1; nth <= writes; ++nth) {
    rows.push_back({"write", PlatformOp::kWrite, nth, ERR_WRITE, "<temp>: file write err"});
  }
  return rows;
}

// "<temp>" matches "<lex>.tmp-" and six characters.
bool MessageMatches(const std::string& line, std::string pattern, const std::string& lex) {
  // Replaces every "<lex>" (5 characters) with the dictionary path.
  for (size_t at; (at = pattern.find("<lex>")) != std::string::npos;) pattern.replace(at, 5, lex);
  size_t temp = pattern.find("<temp>");
  if (temp == std::string::npos) return line == pattern;
  // For lex "/d/big.tlx" and pattern "<temp>: file write err", before is "/d/big.tlx.tmp-" and
  // after is ": file write err"; the line must be exactly before, six characters, then after.
  std::string before = pattern.substr(0, temp) + lex + ".tmp-";
  std::string after = pattern.substr(temp + 6);
  // rfind(before, 0) == 0 tests for a prefix, and the size check pins the random part to six
  // characters.
  return line.size() == before.size() + 6 + after.size() && line.rfind(before, 0) == 0 &&
         line.compare(line.size() - after.size(), after.size(), after) == 0;
}

class TLexFailedRewrite : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("big.tlx");
    // Large enough for three writes of the line buffer; the flush to disk
    // makes a fourth.
    std::string bytes = "#LID 1\r\n";
    // Each word line is 13 bytes, so the file is 8 + 39000 + 10 = 39018 bytes.
    for (int i = 0; i < 3000; ++i) bytes += "word" + std::to_string(10000 + i) + "\ti\r\n";
    bytes += "teh\tCtea\r\n";
    WriteFile(path_, bytes);
    ASSERT_EQ(TLex_Open(path_.c_str(), &lex_.lex), 0);
    ASSERT_TRUE(LockIsFree(path_));  // the sidecar exists from now on
  }
  // Clears any armed fault so that one test's leftover fault cannot hit the next test.
  void TearDown() override { PlatformFaultClearAll(); }

  // Runs change under each fault and checks that nothing changed.
  template <typename Change>
  void ExpectEachFaultChangesNothing(Change change, const char* what,
                                     const std::vector<FaultRow>& rows) {
    for (const FaultRow& row : rows) {
      // Snapshots of file, list and directory, taken before each row is armed.
      std::string fileBefore = ReadFile(path_);
      auto listBefore = EntriesOf(lex_.lex);
      auto namesBefore = NamesIn(dir_.path());
      tirvak_test::LogCapture log;
      PlatformFaultArm(row.op, row.nth);
      EXPECT_EQ(change(), row.code) << what << ": " << row.name << " " << row.nth;
      // Cleared before the checks so reading the file back cannot hit a fault still armed.
      PlatformFaultClearAll();
      EXPECT_EQ(ReadFile(path_), fileBefore) << what << ": " << row.name;
      EXPECT_EQ(EntriesOf(lex_.lex), listBefore) << what << ": " << row.name;
      EXPECT_EQ(NamesIn(dir_.path()), namesBefore) << what << ": " << row.name;
      std::vector<std::string> lines = log.Lines();
      // Each failure must log exactly one line.
      ASSERT_EQ(lines.size(), 1u) << what << ": " << row.name;
      EXPECT_TRUE(MessageMatches(lines[0], row.message, path_))
          << what << ": " << row.name << ": " << lines[0];
      EXPECT_TRUE(LockIsFree(path_)) << what << ": " << row.name;
    }
  }

  tirvak_test::TempDir dir_;
  std::string path_;
  ScratchLex lex_;
};

TEST_F(TLexFailedRewrite, AddOfANewWordLeavesFileAndListAsTheyWere) {
  ExpectEachFaultChangesNothing([&] { return TLex_Add(&lex_.lex, "new", 'i', nullptr, 1); },
                                "new word", FaultRows(4, "TLex_Add: can't lock <lex>"));
  EXPECT_EQ(TLex_Find(&lex_.lex, "new", 1, nullptr, 0), ERR_NOT_FOUND);
}

TEST_F(TLexFailedRewrite, AddOfAKnownWordKeepsItsEntry) {
  ExpectEachFaultChangesNothing([&] { return TLex_Add(&lex_.lex, "teh", 'A', "the", 1); },
                                "known word", FaultRows(4, "TLex_Add: can't lock <lex>"));
  char other[64];
  // The known word keeps its old action 'C' and its other word "tea" rather than the 'A' it was
  // given.
  EXPECT_EQ(TLex_Find(&lex_.lex, "teh", 1, other, sizeof other), 'C');
  EXPECT_STREQ(other, "tea");
}

TEST_F(TLexFailedRewrite, ClearLeavesFileAndListAsTheyWere) {
  ExpectEachFaultChangesNothing([&] { return TLex_Clear(&lex_.lex); }, "clear",
                               FaultRows(2, "TLex_Clear: can't lock <lex>"));
  // 3000 numbered words plus "teh".
  EXPECT_EQ(lex_.lex.entries.count, 3001);
}

TEST_F(TLexFailedRewrite, TheNextAddSucceedsAfterAFailure) {
  // Only the first rename fails; the second add finds no fault armed.
  PlatformFaultArm(PlatformOp::kRename, 1);
  ASSERT_EQ(TLex_Add(&lex_.lex, "new", 'i', nullptr, 1), ERR_WRITE);
  ASSERT_EQ(TLex_Add(&lex_.lex, "new", 'i', nullptr, 1), 0);
  ScratchLex reread;
  ASSERT_EQ(TLex_Open(path_.c_str(), &reread.lex), 0);
  // The file read anew matches the list in memory, so the failed add left nothing half-done.
  EXPECT_EQ(EntriesOf(reread.lex), EntriesOf(lex_.lex));
}

TEST(TLexCreateFailure, NoFileIsLeftBehind) {
  struct Row {
    PlatformOp op;
    int16_t code;
    const char* message;
  } rows[] = {
      {PlatformOp::kCreate, ERR_FILE_CREATE, "can't create "},
      {PlatformOp::kWrite, ERR_WRITE, ""},  // "<path>: file write err"
  };
  for (const Row& row : rows) {
    tirvak_test::TempDir dir;
    tirvak_test::LogCapture log;
    std::string path = dir.File("new.tlx");
    ScratchLex s;
    PlatformFaultArm(row.op, 1);
    EXPECT_EQ(TLex_Create(path.c_str(), 1, &s.lex), row.code);
    PlatformFaultClearAll();
    // A failed create leaves the lexicon without a table.
    EXPECT_EQ(s.lex.entries.items, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // A failed write logs "<path>: file write err"; a failed create logs the row's message
    // followed by the path.
    std::string expected = row.code == ERR_WRITE ? path + ": file write err" : row.message + path;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{expected});
  }
}

TEST(TLexSharing, ReadErrorIsNotTakenForTheEndOfTheFile) {
  tirvak_test::TempDir dir;
  tirvak_test::LogCapture log;
  std::string path = dir.File("lex.tlx");
  WriteFile(path, "#LID 1\r\nold\r\n");
  ScratchLex s;
  PlatformFaultArm(PlatformOp::kRead, 1);
  // A failed read is reported as ERR_READ, not as a shorter list.
  EXPECT_EQ(TLex_Open(path.c_str(), &s.lex), ERR_READ);
  EXPECT_EQ(s.lex.entries.items, nullptr);
  ASSERT_EQ(TLex_Open(path.c_str(), &s.lex), 0);

  // Another process adds a word; our merge cannot read the file.
  ScratchLex other;
  ASSERT_EQ(TLex_Open(path.c_str(), &other.lex), 0);
  ASSERT_EQ(TLex_Add(&other.lex, "theirs", 'i', nullptr, 1), 0);
  std::string file = ReadFile(path);
  // The merge before our add is the read that fails now.
  PlatformFaultArm(PlatformOp::kRead, 1);
  EXPECT_EQ(TLex_Add(&s.lex, "ours", 'i', nullptr, 1), ERR_READ);
  PlatformFaultClearAll();
  // The failed merge did not rewrite the file.
  EXPECT_EQ(ReadFile(path), file);
  ASSERT_EQ(TLex_Add(&s.lex, "ours", 'i', nullptr, 1), 0);
  // Once the read works, our word is merged with theirs and the lines are written sorted.
  EXPECT_EQ(ReadFile(path), "#LID 1\r\nold\ti\r\nours\ti\r\ntheirs\ti\r\n");
  EXPECT_EQ(log.Lines(), std::vector<std::string>(2, path + ": read error"));
}

TEST(TLexSharing, ChangedFileThatCannotBeOpenedStopsTheAdd) {
  tirvak_test::TempDir dir;
  tirvak_test::LogCapture log;
  std::string path = dir.File("lex.tlx");
  ScratchLex s;
  ASSERT_EQ(TLex_Create(path.c_str(), 1, &s.lex), 0);
  // The file is changed behind s's back, so the next add must merge it first.
  WriteFile(path, "#LID 1\r\ntheirs\r\n");
  PlatformFaultArm(PlatformOp::kOpen, 1);
  EXPECT_EQ(TLex_Add(&s.lex, "ours", 'i', nullptr, 1), ERR_FILE_OPEN);
  PlatformFaultClearAll();
  // Nothing was merged into the list.
  EXPECT_EQ(s.lex.entries.count, 0);
  EXPECT_EQ(ReadFile(path), "#LID 1\r\ntheirs\r\n");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"syncLexFile: file open error; file=" + path});
  EXPECT_TRUE(LockIsFree(path));
}

TEST(TLexSharing, AHolderThatDiesBlocksNobody) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("lex.tlx");
  ScratchLex s;
  ASSERT_EQ(TLex_Create(path.c_str(), 1, &s.lex), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child takes the lock, reports whether it got it through the pipe, then waits until it is
    // killed.
    PlatformLock lock = FileLock(path.c_str());
    char held = lock.held() ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    for (;;) pause();
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  // While the child lives, the lock is not free.
  EXPECT_FALSE(LockIsFree(path));
  // The child never releases the lock itself; the test expects it to be free once the child is
  // gone.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(TLex_Add(&s.lex, "after", 'i', nullptr, 1), 0);
  EXPECT_TRUE(LockIsFree(path));
}

// The promise: eight processes add 200 words each to one dictionary at the
// same time, and every word is in the file and in every process's list.
TEST(TLexSharing, EightProcessesLoseNoWord) {
  constexpr int kProcesses = 8;
  constexpr int kWordsEach = 200;
  tirvak_test::TempDir dir;
  std::string path = dir.File("shared.tlx");
  {
    ScratchLex s;
    // 0x616d is 24941, the number in the header expected below.
    ASSERT_EQ(TLex_Create(path.c_str(), 0x616d, &s.lex), 0);
  }
  auto word = [](int process, int i) {
    char text[32];
    // Three-digit padding, e.g. "p3-w007", so the names sort the same way as their numbers.
    std::snprintf(text, sizeof text, "p%d-w%03d", process, i);
    return std::string(text);
  };
  // Each child writes one byte to done after its words; the parent then writes eight bytes to go,
  // one for each child to read.
  int done[2];
  int go[2];
  ASSERT_EQ(pipe(done), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TLex lex{};
      int status = TLex_Open(path.c_str(), &lex) == 0 ? 0 : 1;
      for (int i = 0; i < kWordsEach && status == 0; ++i) {
        if (TLex_Add(&lex, word(p, i).c_str(), 'i', nullptr, 1) != 0) status = 2;
      }
      char byte = 'd';
      (void)!write(done[1], &byte, 1);
      (void)!read(go[0], &byte, 1);
      // The next change, once every process has written all its words.
      if (status == 0 && TLex_Add(&lex, word(p, 0).c_str(), 'i', nullptr, 1) != 0) status = 3;
      // The extra add repeats a word it already had, so the list must hold exactly 8 × 200 = 1600
      // entries.
      if (status == 0 && lex.entries.count != kProcesses * kWordsEach) status = 4;
      for (int q = 0; q < kProcesses && status == 0; ++q) {
        for (int i = 0; i < kWordsEach; ++i) {
          if (TLex_Find(&lex, word(q, i).c_str(), 1, nullptr, 0) != 'i') status = 5;
        }
      }
      TLex_Close(&lex);
      // _exit ends the child without running atexit handlers or the test framework's exit code.
      _exit(status);
    }
    children.push_back(child);
  }
  for (int p = 0; p < kProcesses; ++p) {
    // Waits until every child has added all its words before releasing any of them.
    char byte;
    ASSERT_EQ(read(done[0], &byte, 1), 1);
  }
  std::string go8(kProcesses, 'g');
  ASSERT_EQ(write(go[1], go8.data(), go8.size()), kProcesses);
  for (pid_t child : children) {
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "child " << child;
  }
  for (int fd : {done[0], done[1], go[0], go[1]}) close(fd);

  std::string expected = "#LID 24941\r\n";
  std::vector<std::string> words;
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kWordsEach; ++i) words.push_back(word(p, i));
  }
  std::sort(words.begin(), words.end());
  for (const std::string& w : words) expected += w + "\ti\r\n";
  EXPECT_EQ(ReadFile(path), expected);
  // No temporary file is left after 1600 concurrent rewrites.
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"shared.tlx", "shared.tlx.lock"}));
}

}  // namespace
