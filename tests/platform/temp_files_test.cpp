// Temporary files of rewrites: one beside the file, renamed into place or
// given up, and never taken by another process's sweep while its writer
// lives, however close the two run.
#include "platform/temp_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_files.h"

namespace {

using tirvak_test::NamesIn;
using tirvak_test::ReadFile;
using tirvak_test::TempDir;
using tirvak_test::WriteFile;

TEST(PlatformTempFiles, ARewriteEndsInPlaceOrGivenUpWithNothingLeft) {
  TempDir dir;
  std::string path = dir.File("file.txt");
  WriteFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  WriteFile(dir.File("file.txt.tmp-dead01"), "a dead writer's");
  for (bool keep : {false, true}) {
    char tempPath[256];
    PlatformFile temp = PlatformCreateTempBeside(path.c_str(), tempPath, sizeof tempPath);
    ASSERT_NE(temp, kPlatformNoFile);
    EXPECT_TRUE(PlatformIsTempFileName("file.txt", tempPath + dir.path().size() + 1)) << tempPath;
    // The dead writer's file went first.
    EXPECT_EQ(NamesIn(dir.path()),
              (std::set<std::string>{"file.txt", tempPath + dir.path().size() + 1}));
    ASSERT_EQ(PlatformWrite(temp, "new", 3), 3);
    ASSERT_TRUE(PlatformCopyPermissions(path.c_str(), temp));
    if (keep) {
      ASSERT_TRUE(PlatformPutTempInPlace(temp, tempPath, path.c_str()));
    } else {
      PlatformDiscardTemp(temp, tempPath);
    }
    EXPECT_EQ(ReadFile(path), keep ? "new" : "old");
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"file.txt"}));
  }
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(PlatformTempFiles, ARewriteThatCannotStartNamesWhatItTried) {
  TempDir dir;
  std::string path = dir.File("file.txt");
  char small[8];
  EXPECT_EQ(PlatformCreateTempBeside(path.c_str(), small, sizeof small), kPlatformNoFile);
  char tempPath[256];
  std::string missing = dir.File("no/such/file.txt");
  EXPECT_EQ(PlatformCreateTempBeside(missing.c_str(), tempPath, sizeof tempPath), kPlatformNoFile);
  EXPECT_EQ(std::string(tempPath), missing + ".tmp-XXXXXX");
  // A rename that fails leaves no temporary file either.
  PlatformFile temp = PlatformCreateTempBeside(path.c_str(), tempPath, sizeof tempPath);
  ASSERT_NE(temp, kPlatformNoFile);
  EXPECT_FALSE(PlatformPutTempInPlace(temp, tempPath, dir.File("no/such/dir").c_str()));
  EXPECT_TRUE(NamesIn(dir.path()).empty());
}

// Another process sweeps the directory without a pause while this one
// creates temporary files as fast as it can: a sweep that lands between a
// file's creation and its lock must never take it from its writer.
TEST(PlatformTempFiles, ASweepNeverTakesTheFileOfALivingWriter) {
  TempDir dir(tirvak_test::MemoryFileSystem());
  std::string path = dir.File("file.txt");
  pid_t sweeper = fork();
  ASSERT_GE(sweeper, 0);
  if (sweeper == 0) {
    for (;;) PlatformRemoveDeadTempFiles(path.c_str());
  }
  struct StopSweeper {
    pid_t pid;
    ~StopSweeper() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } stop{sweeper};
  std::string tempTemplate = path + ".tmp-XXXXXX";
  int created = 0;
  int lost = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
    std::string tempPath = tempTemplate;
    PlatformFile temp = PlatformCreateTemp(tempPath.data());
    ASSERT_NE(temp, kPlatformNoFile) << "after " << created;
    ++created;
    // Give a sweep that already holds the file the time to remove it.
    usleep(100);
    struct stat opened {};
    struct stat named {};
    if (fstat(temp, &opened) != 0 || lstat(tempPath.c_str(), &named) != 0 ||
        named.st_ino != opened.st_ino) {
      ++lost;
    }
    PlatformDiscardTemp(temp, tempPath.c_str());
  }
  std::printf("%d temporary files created beside a sweeper, %d lost\n", created, lost);
  EXPECT_GT(created, 200);
  EXPECT_EQ(lost, 0);
}

}  // namespace
