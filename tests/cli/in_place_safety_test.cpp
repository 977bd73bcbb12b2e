// tirvak check --fix --in-place never loses a text. Killed with SIGKILL at
// random moments, a hundred times over, it leaves the file exactly as it was
// or exactly fixed, with its permissions, and at most the one temporary file
// of the run just killed, which the next run removes. On a full disk (a file
// size limit, or a small file system of its own) it exits with status 2 and
// one error line, and the file keeps its old bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/temp_files.h"
#include "run_program.h"
#include "support/full_disk.h"
#include "support/lexicon_files.h"
#include "support/test_files.h"

namespace tirvak_test {
namespace {

const std::string kProgram = TIRVAK_PROGRAM;

#ifdef TIRVAK_SANITIZED
// A run under the sanitizers takes many times as long to start.
constexpr int kRounds = 40;
#else
constexpr int kRounds = 100;
#endif

constexpr mode_t kTextMode = 0640;

int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A text with two misspellings on every line that the personal dictionary
// changes automatically, UTF-8 accents among them.
std::string MisspelledText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += "I saw teh cat in the caf\xc3\xa9 of this wrold, line " + std::to_string(i) + ".\n";
  }
  return text;
}

// The small lexicon and the auto-changes beside it; the texts live in a
// directory of their own, on the disk: its flush in every rewrite makes the
// time the temporary file exists long enough for kills to land in it.
class InPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteClexFile(dir.File("small1.CLX"),
                  {"a", "cat", "caf\xe9", "I", "in", "line", "of", "saw", "the", "this", "world"},
                  0x616d);
    WriteFile(dir.File("changes.TLX"), "#LID 30840\r\nteh\tAthe\r\nwrold\tAworld\r\n");
  }
  std::vector<std::string> args(const std::string& file, bool backup) const {
    std::vector<std::string> a = {"-d", dir.File("small1.CLX"), "-p", dir.File("changes.TLX"),
                                  "check", "--fix", "--in-place"};
    if (!backup) a.push_back("--no-backup");
    a.push_back(file);
    return a;
  }
  TempDir dir;
  TempDir texts;
};

TEST_F(InPlaceTest, KilledRunsLeaveTheOldTextOrTheFixedOneAndNoTempFilesToPileUp) {
  std::string path = texts.File("text.txt");
  std::string backup = path + "~";
  const std::string original = MisspelledText(4000);
  WriteFile(path, original);
  ASSERT_EQ(chmod(path.c_str(), kTextMode), 0);

  // The fixed text, and the time a whole run takes: the shortest of a few
  // runs left alone (the first one finds nothing in the caches).
  int runUs = 0;
  for (int run = 0; run < 3; ++run) {
    WriteFile(path, original);
    auto start = std::chrono::steady_clock::now();
    ProgramResult whole = RunProgram(kProgram, args(path, true));
    int took = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
    ASSERT_EQ(whole.status, 0) << whole.err;
    runUs = run == 0 ? took : std::min(runUs, took);
  }
  const std::string fixed = ReadFile(path);
  ASSERT_NE(fixed, original);
  ASSERT_EQ(fixed.find("teh"), std::string::npos);
  ASSERT_EQ(LineCount(fixed), LineCount(original));

  std::mt19937 random(7);
  // Every other kill lands at a random moment of the whole run and beyond,
  // so that some come before the rewrite, some inside it and some after it.
  // The rest wait for the run's temporary file to appear and come a moment
  // later, so that kills inside the rewrite are many on any file system.
  std::uniform_int_distribution<int> delay(0, runUs * 3 / 2);
  std::uniform_int_distribution<int> delayInRewrite(0, 300);
  auto isTemp = [](const std::string& name) {
    return PlatformIsTempFileName("text.txt", name.c_str()) ||
           PlatformIsTempFileName("text.txt~", name.c_str());
  };
  int keptOld = 0, leftFixed = 0, leftTemp = 0, finished = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Each run starts from the misspelled text, else it would have nothing
    // to rewrite.
    if (ReadFile(path) != original) WriteFile(path, original);
    std::set<std::string> before = NamesIn(texts.path());
    pid_t child = StartProgram(kProgram, args(path, true));
    ASSERT_GT(child, 0);
    int status = 0;
    pid_t ended = 0;
    if (round % 2 == 0) {
      usleep(static_cast<useconds_t>(delay(random)));
    } else {
      auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(runUs * 3);
      bool appeared = false;
      while (!appeared && ended == 0 && std::chrono::steady_clock::now() < until) {
        for (const std::string& name : NamesIn(texts.path())) {
          appeared = appeared || (isTemp(name) && before.count(name) == 0);
        }
        ended = waitpid(child, &status, WNOHANG);
      }
      usleep(static_cast<useconds_t>(delayInRewrite(random)));
    }
    kill(child, SIGKILL);
    if (ended == 0) {
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "round " << round;
      ++finished;
    }

    std::string now = ReadFile(path);
    ASSERT_TRUE(now == original || now == fixed)
        << "round " << round << ": the text is neither old nor fixed (" << now.size() << " of "
        << original.size() << " bytes)";
    (now == original ? keptOld : leftFixed)++;
    ASSERT_EQ(ModeOf(path), kTextMode) << "round " << round;
    if (FileExists(backup)) {
      ASSERT_EQ(ReadFile(backup), original) << "round " << round;
    }
    // At most the one file of the run just killed, for each of the two
    // files it writes.
    int temps = TempFilesOf(texts.path(), "text.txt");
    int backupTemps = TempFilesOf(texts.path(), "text.txt~");
    ASSERT_LE(temps, 1) << "round " << round << ": temporary files pile up";
    ASSERT_LE(backupTemps, 1) << "round " << round << ": temporary files pile up";
    leftTemp += temps + backupTemps;
  }

  // One more run to its end, and no temporary file is left.
  WriteFile(path, original);
  ProgramResult last = RunProgram(kProgram, args(path, true));
  ASSERT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(ReadFile(path), fixed);
  EXPECT_EQ(ModeOf(path), kTextMode);
  EXPECT_EQ(TempFilesOf(texts.path(), "text.txt"), 0);
  EXPECT_EQ(TempFilesOf(texts.path(), "text.txt~"), 0);
  std::printf("%d kills (one run: %d us): %d kept the old text, %d left it fixed, %d left a "
              "temporary file; %d runs ended before their kill\n",
              kRounds, runUs, keptOld, leftFixed, leftTemp, finished);
  // Without kills before, inside and after the rewrite the test would prove
  // little.
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(leftTemp, 0);
  EXPECT_GT(leftFixed, 0);
}

// The one line a failed rewrite prints, and what it leaves.
testing::AssertionResult FailedWhole(const ProgramResult& r, const std::string& path) {
  if (r.status != 2) return testing::AssertionFailure() << "status " << r.status << ": " << r.err;
  // "cannot write PATH: why", or "cannot write beside PATH: why" when not
  // even the temporary file could be made.
  if (r.err.rfind("tirvak: cannot write ", 0) != 0 || r.err.find(path + ": ") == std::string::npos ||
      LineCount(r.err) != 1) {
    return testing::AssertionFailure() << "error output: " << r.err;
  }
  return testing::AssertionSuccess();
}

TEST_F(InPlaceTest, AFileSizeLimitFailsTheRunAndKeepsTheText) {
  const std::string original = MisspelledText(2000);
  struct Row {
    const char* name;
    rlim_t limit;  // bytes a file may hold
    bool backup;
    const char* failing;  // the file whose rewrite fails
  } rows[] = {
      {"nothing can be written", 0, false, "text.txt"},
      {"half the fixed text fits", original.size() / 2, false, "text.txt"},
      {"the backup does not fit", 100, true, "text.txt~"},
  };
  for (const Row& row : rows) {
    TempDir here;
    std::string path = here.File("text.txt");
    WriteFile(path, original);
    ASSERT_EQ(chmod(path.c_str(), kTextMode), 0);
    ProgramResult r = RunProgram(kProgram, args(path, row.backup), "", [&] {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
      rlimit size{row.limit, row.limit};
      setrlimit(RLIMIT_FSIZE, &size);
    });
    EXPECT_TRUE(FailedWhole(r, here.File(row.failing))) << row.name;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << row.name << ": " << r.err;
    EXPECT_EQ(ReadFile(path), original) << row.name;
    EXPECT_EQ(ModeOf(path), kTextMode) << row.name;
    EXPECT_EQ(NamesIn(here.path()), (std::set<std::string>{"text.txt"})) << row.name;
  }
}

TEST_F(InPlaceTest, AFullFileSystemFailsTheRunAndKeepsTheText) {
  const std::string original = MisspelledText(200);
  for (const FullFileSystem& row : kFullFileSystems) {
    TempDir here;
    std::string path = here.File("text.txt");
    // The child reports what it saw on its file system as a code.
    enum : int16_t { kFailedWhole = 0, kOtherFailure, kTextChanged, kTempLeft };
    int16_t code = OnSmallFileSystem(
        here.path(), row.options,
        [&] {
          WriteFile(path, original);
          return ReadFile(path) == original && FillFileSystem(here.path(), row.noInodeLeft);
        },
        [&]() -> int16_t {
          ProgramResult r = RunProgram(kProgram, args(path, false));
          if (!FailedWhole(r, path)) {
            std::fprintf(stderr, "%s: %d %s", row.name, r.status, r.err.c_str());
            return kOtherFailure;
          }
          if (ReadFile(path) != original) return kTextChanged;
          if (TempFilesOf(here.path(), "text.txt") != 0) return kTempLeft;
          return kFailedWhole;
        });
    if (code == kNoNamespace) GTEST_SKIP() << "no mount namespace for a small file system here";
    EXPECT_EQ(code, kFailedWhole) << row.name;
  }
}

}  // namespace
}  // namespace tirvak_test
