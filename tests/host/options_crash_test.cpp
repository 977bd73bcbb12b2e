// The options file survives its writer being killed at any moment: a child
// process saves it again and again through TIRVsaveOptions, each save with
// another language value, and is killed with SIGKILL after a random number
// of saves and a random part of the next one, two hundred times over. After
// every kill the file is exactly the last save that returned or the one
// under way, and at most the one temporary file of the writer just killed
// exists: the next save removes it. A save on a full file system answers 0
// and leaves the old file whole.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "plugin_fixture.h"
#include "support/full_disk.h"
#include "support/killed_writer.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

constexpr int kRounds = 200;
// Saves a writer completes before the one it is killed in, at most.
constexpr int kMostSavesBeforeKill = 3;
// The language values of one round's saves: round * kSavesPerRound + 1 on;
// a writer that is not killed in time stops there, so that the values of
// two rounds never meet, and all stay within a language's 16 bits.
constexpr int kSavesPerRound = 128;
static_assert(kRounds * kSavesPerRound < 32768);

class OptionsCrashTest : public PluginTest {
 protected:
  OptionsCrashTest() : memory(MemoryFileSystem()), path(memory.File("options.ini")) {}

  // Saves with value as the language, and answers the status.
  int save(int value) {
    host.call("TIRVsetOption", {TALV_LANGUAGE_OPT, value});
    return static_cast<int>(host.call("TIRVsaveOptions", {path}));
  }

  // The bytes of a save with the given language value: every save writes
  // the same lines but that one.
  std::string fileOf(int value) const {
    std::string bytes = templateBytes;
    std::size_t at = bytes.find(kMarker);
    return bytes.replace(at, kMarker.size(), "TALV_LANGUAGE_OPT = " + std::to_string(value) + "\r\n");
  }

  // The child: saves one value after another and reports each success as
  // it returns. Never returns.
  [[noreturn]] void saveUntilKilled(int first, int report) {
    (void)!write(report, &kWriterReady, 1);
    for (int value = first; value < first + kSavesPerRound - 1; ++value) {
      char outcome = save(value) == 1 ? kWriterWrote : 'x';
      (void)!write(report, &outcome, 1);
      if (outcome != kWriterWrote) _exit(1);
    }
    for (;;) pause();
  }

  const std::string kMarker = "TALV_LANGUAGE_OPT = 1\r\n";
  TempDir memory;
  std::string path;
  std::string templateBytes;  // a save with the language value 1
};

TEST_F(OptionsCrashTest, KilledSavesNeverBreakTheFileNorLeaveTempFilesToPileUp) {
  ASSERT_EQ(save(1), 1);
  templateBytes = ReadFile(path);
  ASSERT_NE(templateBytes.find(kMarker), std::string::npos) << templateBytes;
  // The time one save takes, so that kills are spread over it.
  constexpr int kTimedSaves = 16;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTimedSaves; ++i) ASSERT_EQ(save(1), 1);
  int saveUs = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count() /
                                kTimedSaves) + 1;

  std::mt19937 random(21);
  std::uniform_int_distribution<int> savesBeforeKill(0, kMostSavesBeforeKill);
  std::uniform_int_distribution<int> delay(0, saveUs * 3 / 2);
  int inFile = 1;  // the value the file holds
  int confirmedSaves = 0;
  int killsLeavingATemp = 0;
  int killsAfterAnUnconfirmedSave = 0;
  for (int round = 0; round < kRounds; ++round) {
    int first = round * kSavesPerRound + 1;
    KilledWriter writer = RunAndKillWriter([&](int report) { saveUntilKilled(first, report); },
                                           savesBeforeKill(random), delay(random));
    ASSERT_TRUE(writer.ok) << "round " << round << ": " << writer.failure;
    const int saved = writer.confirmed;  // saves of this round that returned 1
    confirmedSaves += saved;

    // The last save that returned, or the one under way.
    int confirmed = saved > 0 ? first + saved - 1 : inFile;
    int underWay = first + saved;
    std::string now = ReadFile(path);
    if (now == fileOf(underWay)) {
      inFile = underWay;
      ++killsAfterAnUnconfirmedSave;
    } else {
      ASSERT_EQ(now, fileOf(confirmed)) << "round " << round << ": neither the last save ("
                                        << confirmed << ") nor the one under way (" << underWay
                                        << ")";
      inFile = confirmed;
    }
    int temps = TempFilesOf(memory.path(), "options.ini");
    ASSERT_LE(temps, 1) << "round " << round << ": temporary files pile up";
    killsLeavingATemp += temps;
  }
  // One more save, and no temporary file is left.
  ASSERT_EQ(save(7), 1);
  EXPECT_EQ(ReadFile(path), fileOf(7));
  EXPECT_EQ(TempFilesOf(memory.path(), "options.ini"), 0);
  std::printf("%d kills, %d saves confirmed, %d kills left a temporary file, %d came after a "
              "save had put its file in place but before it returned (one save: %d us)\n",
              kRounds, confirmedSaves, killsLeavingATemp, killsAfterAnUnconfirmedSave, saveUs);
  // Without kills inside saves the test would prove little.
  EXPECT_GT(killsLeavingATemp, 0);
}

TEST_F(OptionsCrashTest, ASaveOnAFullFileSystemAnswersZeroAndKeepsTheOldFile) {
  const std::string old = "OLD_KEY = old value\r\n";
  for (const FullFileSystem& row : kFullFileSystems) {
    TempDir small;
    std::string file = small.File("options.ini");
    // The child reports what it saw on its file system as a code.
    enum : int16_t { kAnsweredZero = 0, kAnsweredOther, kFileChanged, kTempLeft };
    int16_t code = OnSmallFileSystem(
        small.path(), row.options,
        [&] {
          WriteFile(file, old);
          return ReadFile(file) == old && FillFileSystem(small.path(), row.noInodeLeft);
        },
        [&]() -> int16_t {
          if (host.call("TIRVsaveOptions", {file}) != 0) return kAnsweredOther;
          if (ReadFile(file) != old) return kFileChanged;
          if (TempFilesOf(small.path(), "options.ini") != 0) return kTempLeft;
          return kAnsweredZero;
        });
    if (code == kNoNamespace) GTEST_SKIP() << "no mount namespace for a small file system here";
    EXPECT_EQ(code, kAnsweredZero) << row.name;
  }
}

}  // namespace
}  // namespace tirvak_test
