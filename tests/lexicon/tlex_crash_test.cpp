// A user dictionary survives its writer being killed at any moment: a child
// process adds words, the file rewritten at each add, and is killed with
// SIGKILL after a random number of adds and a random part of the next one,
// hundreds of times over. After every kill the
// file is a complete version that holds every word whose add had returned
// success, and at most the one temporary file of the writer just killed
// exists: the next rewrite removes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "lexicon/tlex_file.h"
#include "tests/lexicon/tlex_support.h"
#include "tests/support/killed_writer.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

constexpr int kRounds = 200;
// Adds a writer completes before the one it is killed in, at most.
constexpr int kMostAddsBeforeKill = 3;

std::string WordOf(int round, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "r%03dw%04d", round, i);
  return text;
}

// The child: opens the dictionary and adds words one after another, each
// rewriting the file, and reports each success as it returns. Never
// returns.
[[noreturn]] void AddWordsUntilKilled(const std::string& path, int round, int report) {
  int16_t session = TALV_OpenSession();
  int16_t lex = session >= 0 ? TALV_OpenLex(session, path.c_str(), 0) : -1;
  char ready = lex >= 0 ? tirvak_test::kWriterReady : 'x';
  (void)!write(report, &ready, 1);
  if (lex < 0) _exit(1);
  for (int i = 0;; ++i) {
    if (TALV_AddToLex(session, lex, WordOf(round, i).c_str(), 'i', nullptr, 1) != 0) {
      char failed = 'x';
      (void)!write(report, &failed, 1);
      _exit(1);
    }
    (void)!write(report, &tirvak_test::kWriterWrote, 1);
  }
}

// The words of a complete file in the layout every rewrite gives it, or a
// failure that says what is wrong with it.
testing::AssertionResult ParseComplete(const std::string& bytes, std::vector<std::string>* words) {
  const std::string header = "#LID 24941\r\n";
  if (bytes.compare(0, header.size(), header) != 0) {
    return testing::AssertionFailure() << "no header: " << bytes.substr(0, 40);
  }
  words->clear();
  std::size_t at = header.size();
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return testing::AssertionFailure() << "cut off at " << at;
    std::string line = bytes.substr(at, end - at);
    if (line.size() != 11 || line.compare(9, 2, "\ti") != 0) {
      return testing::AssertionFailure() << "bad line: " << line;
    }
    std::string word = line.substr(0, 9);
    if (!words->empty() && words->back() >= word) {
      return testing::AssertionFailure() << "out of order: " << word;
    }
    words->push_back(word);
    at = end + 2;
  }
  return testing::AssertionSuccess();
}

// The time one add takes on this disk, in microseconds, from a few adds to
// a dictionary of its own: kills are spread over that much time after an add
// returns, so that they land before, inside and after the next rewrite.
int AddTimeUs(const std::string& path) {
  tirvak_test::ScratchLex s;
  if (TLex_Create(path.c_str(), 0x616d, &s.lex) != 0) return 1000;
  constexpr int kAdds = 8;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kAdds; ++i) TLex_Add(&s.lex, WordOf(999, i).c_str(), 'i', nullptr, 1);
  auto took = std::chrono::steady_clock::now() - start;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(took).count() /
                          kAdds) + 1;
}

TEST(TLexCrash, KilledWritersNeverBreakTheDictionaryNorLeaveTempFilesToPileUp) {
  tirvak_test::TempDir dir(tirvak_test::MemoryFileSystem());
  std::string path = dir.File("user.tlx");
  {
    tirvak_test::ScratchLex s;
    ASSERT_EQ(TLex_Create(path.c_str(), 0x616d, &s.lex), 0);
  }
  int addTimeUs = AddTimeUs(dir.File("timing.tlx"));
  std::filesystem::remove(dir.File("timing.tlx"));
  std::filesystem::remove(dir.File("timing.tlx.lock"));
  std::mt19937 random(12);
  std::uniform_int_distribution<int> addsBeforeKill(0, kMostAddsBeforeKill);
  std::uniform_int_distribution<int> delay(0, addTimeUs * 3 / 2);
  std::set<std::string> confirmed;  // every word whose add returned success
  std::set<std::string> previous;   // what the file held after the last kill
  int killsLeavingATemp = 0;
  int confirmedAdds = 0;
  for (int round = 0; round < kRounds; ++round) {
    tirvak_test::KilledWriter writer = tirvak_test::RunAndKillWriter(
        [&](int report) { AddWordsUntilKilled(path, round, report); }, addsBeforeKill(random),
        delay(random));
    ASSERT_TRUE(writer.ok) << "round " << round << ": " << writer.failure;
    // Every confirmed write is one more word whose add returned.
    const int added = writer.confirmed;
    for (int i = 0; i < added; ++i) confirmed.insert(WordOf(round, i));
    confirmedAdds += added;

    std::vector<std::string> words;
    ASSERT_TRUE(ParseComplete(tirvak_test::ReadFile(path), &words)) << "round " << round;
    std::set<std::string> now(words.begin(), words.end());
    ASSERT_TRUE(std::includes(now.begin(), now.end(), confirmed.begin(), confirmed.end()))
        << "round " << round << ": a confirmed word is missing";
    ASSERT_TRUE(std::includes(now.begin(), now.end(), previous.begin(), previous.end()))
        << "round " << round << ": a word of the last version is missing";
    // Beyond those, at most the word whose add was under way.
    ASSERT_LE(now.size(), confirmed.size() + 1) << "round " << round;
    if (now.size() > confirmed.size()) {
      ASSERT_EQ(now.count(WordOf(round, added)), 1u) << "round " << round;
      confirmed.insert(WordOf(round, added));  // in the file: the next writer keeps it
    }
    previous = now;
    int temps = tirvak_test::TempFilesOf(dir.path(), "user.tlx");
    ASSERT_LE(temps, 1) << "round " << round << ": temporary files pile up";
    killsLeavingATemp += temps;
  }
  // One more rewrite, and no temporary file is left.
  tirvak_test::ScratchLex last;
  ASSERT_EQ(TLex_Open(path.c_str(), &last.lex), 0);
  EXPECT_EQ(static_cast<std::size_t>(last.lex.entries.count), confirmed.size());
  ASSERT_EQ(TLex_Add(&last.lex, "zzzz", 'i', nullptr, 1), 0);
  EXPECT_EQ(tirvak_test::TempFilesOf(dir.path(), "user.tlx"), 0);
  std::printf("%d kills, %d adds confirmed, %d kills left a temporary file (one add: %d us)\n",
              kRounds, confirmedAdds, killsLeavingATemp, addTimeUs);
  // Without kills inside rewrites the test would prove little.
  EXPECT_GT(killsLeavingATemp, 0);
}

}  // namespace
