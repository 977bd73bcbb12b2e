// The memo of recent word checks: a remembered check is never used after the
// options or lexicons changed. A check with a whole word buffer for the other
// word goes through the memo; one with a larger buffer is made afresh every
// time, and both must always agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/word_memo.h"
#include "platform/processor.h"
#include "tests/support/guard_page.h"
#include "tests/support/lexicon_files.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::TempDir;

struct Checked {
  int16_t result;
  std::string otherWord;
  bool operator==(const Checked&) const = default;
};

void PrintTo(const Checked& checked, std::ostream* out) {
  *out << "{" << checked.result << ", " << testing::PrintToString(checked.otherWord) << "}";
}

// A session with the temporary lexicon in slot 0 and a compressed lexicon
// holding zebra, horse and Paris in slot 1.
class WordMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = TALV_OpenSession();
    ASSERT_GE(session, 0);
    clexPath = dir.File("animals.clx");
    tirvak_test::WriteClexFile(clexPath, {"zebra", "horse", "Paris"}, 0x616d);
    ASSERT_EQ(TALV_CreateLex(session, nullptr, 0x7878), kTemp);
    ASSERT_EQ(TALV_OpenLex(session, clexPath.c_str(), 0), kAnimals);
  }
  void TearDown() override { TALV_CloseSession(session); }

  // Through the memo: the other word in a whole word buffer.
  Checked Remembered(const std::string& word) {
    char other[64] = "untouched";
    int16_t result = TALV_CheckWord(session, word.c_str(), other, sizeof other);
    return {result, other};
  }
  // Afresh: a larger buffer is never served from the memo.
  Checked Afresh(const std::string& word) {
    char other[65] = "untouched";
    int16_t result = TALV_CheckWord(session, word.c_str(), other, sizeof other);
    return {result, other};
  }

  static constexpr int16_t kTemp = 0;
  static constexpr int16_t kAnimals = 1;
  TempDir dir;
  std::string clexPath;
  int16_t session = -1;
};

TEST_F(WordMemoTest, EveryChangeOfOptionsOrLexiconsIsSeen) {
  struct Step {
    const char* change;
    std::function<void()> make;
    const char* word;
    Checked expected;
  };
  const Step steps[] = {
      {"nothing yet", [] {}, "zebar", {CHECK_MISSPELLED, "zebar"}},
      {"a word added", [&] { TALV_AddToLex(session, kTemp, "zebar", TALV_ACTION_IGNORE, nullptr, 0); }, "zebar",
       {0, "zebar"}},
      {"an entry replaced",
       [&] { TALV_AddToLex(session, kTemp, "zebar", TALV_ACTION_AUTO_CHANGE, "zebra", 0); }, "zebar",
       {CHECK_AUTO_CHANGE, "zebra"}},
      {"the temporary lexicon emptied", [&] { TALV_ClearLex(session, kTemp); }, "zebar",
       {CHECK_MISSPELLED, "zebar"}},
      {"a word excluded", [&] { TALV_AddToLex(session, kTemp, "horse", TALV_ACTION_EXCLUDE, nullptr, 0); },
       "horse", {CHECK_MISSPELLED, "horse"}},
      {"a lexicon closed", [&] { TALV_CloseLex(session, kTemp); }, "horse", {0, "horse"}},
      {"a lexicon created", [&] { TALV_CreateLex(session, nullptr, 0x7878); }, "horse", {0, "horse"}},
      {"an option set", [&] { TALV_SetOption(session, TALV_REPORT_UNCAPPED_OPT, 1); }, "paris",
       {CHECK_MISSPELLED | CHECK_UNCAPPED, "Paris"}},
      {"case sensitivity off", [&] { TALV_SetOption(session, TALV_CASE_SENSITIVE_OPT, 0); }, "paris",
       {0, "paris"}},
      {"the compressed lexicon closed", [&] { TALV_CloseLex(session, kAnimals); }, "paris",
       {CHECK_MISSPELLED, "paris"}},
      {"a lexicon opened", [&] { TALV_OpenLex(session, clexPath.c_str(), 0); }, "paris", {0, "paris"}},
      {"spelling not reported", [&] { TALV_SetOption(session, TALV_REPORT_SPELLING_OPT, 0); }, "zebar",
       {0, "zebar"}},
  };
  std::vector<std::string> words;
  for (const Step& step : steps) words.push_back(step.word);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    // Every word is remembered before the change...
    for (const std::string& word : words) Remembered(word);
    step.make();
    // ...and checked afresh after it.
    EXPECT_EQ(Remembered(step.word), step.expected);
    EXPECT_EQ(Remembered(step.word), step.expected) << "remembered";
    for (const std::string& word : words) EXPECT_EQ(Remembered(word), Afresh(word)) << word;
  }
}

TEST_F(WordMemoTest, AWordThatCouldNotBeLookedUpIsNotRemembered) {
  const std::string held = tirvak_test::ReadFile(clexPath);
  // The lexicon file is emptied before the part that holds zebra is read.
  tirvak_test::WriteFile(clexPath, "");
  EXPECT_EQ(Remembered("zebra").result, CHECK_MISSPELLED);
  tirvak_test::WriteFile(clexPath, held);
  EXPECT_EQ(Remembered("zebra").result, 0);
}

// Random words, random changes and the two kinds of check side by side.
TEST_F(WordMemoTest, RememberedChecksAgreeWithFreshOnes) {
  std::mt19937 random(7);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto word = [&] {
    static const char* const kWords[] = {"zebra", "Zebra", "ZEBRA", "zebar", "horse", "horses", "Paris", "paris",
                                         "PARIS", "hOrse", "zebra-horse", "horse's", "zebra2", "a", "x",
                                         "zebra-horse-Paris", "ZEBRA-HORSE-PARIS", "horses-zebras-horses",
                                         "Zebrahorsezebra", "zebra-horse-paris-zebra'"};
    std::string w = kWords[below(sizeof kWords / sizeof kWords[0])];
    if (below(8) == 0) w += static_cast<char>('a' + below(3));
    if (below(20) == 0) w = std::string(static_cast<std::size_t>(20 + below(30)), 'z');
    return w;
  };
  const int16_t actions[] = {TALV_ACTION_IGNORE, TALV_ACTION_EXCLUDE, TALV_ACTION_AUTO_CHANGE,
                             TALV_ACTION_AUTO_CHANGE_LOWER, TALV_ACTION_COND_CHANGE, TALV_ACTION_COND_CHANGE_LOWER};
  const uint32_t options[] = {TALV_CASE_SENSITIVE_OPT,     TALV_REPORT_UNCAPPED_OPT, TALV_REPORT_MIXED_CASE_OPT,
                              TALV_SPLIT_HYPHENATED_WORDS_OPT, TALV_STRIP_POSSESSIVES_OPT, TALV_IGNORE_MIXED_DIGITS_OPT,
                              TALV_SPLIT_WORDS_OPT,        TALV_IGNORE_CAPPED_WORD_OPT};
  for (int step = 0; step < 20000; ++step) {
    const int what = below(100);
    if (what < 4) {
      const std::string other = below(4) == 0 ? std::string(30, 'o') : word();
      TALV_AddToLex(session, kTemp, word().c_str(), actions[below(6)], other.c_str(), 0);
    } else if (what < 5) {
      TALV_ClearLex(session, kTemp);
    } else if (what < 8) {
      TALV_SetOption(session, options[below(8)], below(2));
    } else {
      const std::string w = word();
      const Checked fresh = Afresh(w);
      ASSERT_EQ(Remembered(w), fresh) << w << " at step " << step;
      ASSERT_EQ(Remembered(w), fresh) << w << " again at step " << step;
    }
  }
}

// Words whose hashes name the same first set: twice as many as a set holds
// are all remembered, each with its own result and with the word itself as
// the other word. When both of a word's sets are full of current checks,
// the one used longest ago in its first set gives way, and only that one.
TEST(WordMemoSets, AWordGoesToItsSecondSetWhenTheFirstIsFull) {
  constexpr uint64_t kGeneration = 1;
  constexpr uint32_t kWays = word_memo_limits::kWays;
  std::unique_ptr<WordMemo, void (*)(WordMemo*)> memo(WordMemoNew(), WordMemoDelete);
  ASSERT_NE(memo, nullptr);
  auto keyOf = [](const std::string& word) {
    WordMemoKey key{};
    EXPECT_TRUE(WordMemoKeyOf(word.c_str(), 0, 0, &key));
    return key;
  };
  // count words whose first set is set and whose second is another.
  int next = 0;
  auto wordsIn = [&](uint32_t set, std::size_t count) {
    std::vector<std::string> words;
    while (words.size() < count) {
      std::string word = "w" + std::to_string(next++);
      const WordMemoKey key = keyOf(word);
      if (WordMemoSetOf(key, 0) == set && WordMemoSetOf(key, 1) != set) words.push_back(word);
    }
    return words;
  };
  int16_t nextResult = 0;
  std::vector<std::pair<std::string, int16_t>> kept;
  auto keep = [&](const std::string& word) {
    char other[64] = {};
    word.copy(other, sizeof other - 1);
    WordMemoKeep(memo.get(), kGeneration, keyOf(word), nextResult, true, other, 0);
    kept.emplace_back(word, nextResult++);
  };
  auto found = [&](const std::string& word, int16_t expected) {
    char other[64] = "untouched";
    uint32_t offset = 99;
    int16_t result = -1;
    if (!WordMemoFind(memo.get(), kGeneration, keyOf(word), &result, other, &offset)) return false;
    EXPECT_EQ(result, expected) << word;
    EXPECT_EQ(std::string(other), word);
    EXPECT_EQ(offset, 0u) << word;
    return true;
  };

  const uint32_t shared = WordMemoSetOf(keyOf("w"), 0);
  const std::vector<std::string> sharing = wordsIn(shared, 2 * kWays + 1);
  for (std::size_t i = 0; i < 2 * kWays; ++i) keep(sharing[i]);
  for (const auto& [word, result] : kept) EXPECT_TRUE(found(word, result)) << word;

  // The last word's second set, filled by words that have it first.
  const std::string& last = sharing[2 * kWays];
  for (const std::string& word : wordsIn(WordMemoSetOf(keyOf(last), 1), kWays)) keep(word);
  // The first set, used now from the longest ago: sharing[0] is the one
  // used most recently, the one of sharing[0..3] kept in it least recently.
  for (std::size_t i = kWays; i-- > 0;) EXPECT_TRUE(found(sharing[i], static_cast<int16_t>(i)));
  keep(last);
  EXPECT_FALSE(found(sharing[kWays - 1], static_cast<int16_t>(kWays - 1)));
  for (const auto& [word, result] : kept) {
    if (word != sharing[kWays - 1]) {
      EXPECT_TRUE(found(word, result)) << word;
    }
  }
}

}  // namespace

namespace {

// A word checked under other option words than the session's own (the block
// check's retry of a hyphenated word with its pieces joined) is neither
// served nor kept, short or longer, and leaves every remembered check.
TEST(WordMemoSets, ACheckUnderOtherOptionsKeepsTheRememberedOnes) {
  constexpr uint64_t kGeneration = 1;
  constexpr uint32_t kOptions = 0x10;  // the session's
  constexpr uint32_t kRetry = kOptions | 1;
  std::unique_ptr<WordMemo, void (*)(WordMemo*)> memo(WordMemoNew(), WordMemoDelete);
  ASSERT_NE(memo, nullptr);
  const std::string shortWord = "zebra";
  WordMemoKey shortKey{};
  WordMemoKey shortRetry{};
  ASSERT_TRUE(WordMemoKeyOf(shortWord.c_str(), kOptions, kOptions, &shortKey));
  ASSERT_TRUE(WordMemoKeyOf(shortWord.c_str(), kRetry, kOptions, &shortRetry));
  char shortOther[64] = "zebra";
  WordMemoKeep(memo.get(), kGeneration, shortKey, 4, true, shortOther, 0);
  const char* longWord = "zebras-and-horses";
  WordMemoLongKey longKey{};
  WordMemoLongKey longRetry{};
  ASSERT_TRUE(WordMemoLongKeyOf(longWord, kOptions, kOptions, &longKey));
  ASSERT_TRUE(WordMemoLongKeyOf(longWord, kRetry, kOptions, &longRetry));
  WordMemoKeep(memo.get(), kGeneration, longKey, 5, true, longWord, 6);

  char other[64] = "";
  uint32_t offset = 0;
  int16_t result = -1;
  WordMemoKeep(memo.get(), kGeneration, shortRetry, 9, true, shortOther, 0);
  WordMemoKeep(memo.get(), kGeneration, longRetry, 9, true, longWord, 0);
  EXPECT_FALSE(WordMemoFind(memo.get(), kGeneration, shortRetry, &result, other, &offset));
  EXPECT_FALSE(WordMemoFind(memo.get(), kGeneration, longRetry, &result, other, &offset));
  ASSERT_TRUE(WordMemoFind(memo.get(), kGeneration, longKey, &result, other, &offset));
  EXPECT_EQ(result, 5);
  EXPECT_EQ(std::string(other), longWord);
  EXPECT_EQ(offset, 6u);
  ASSERT_TRUE(WordMemoFind(memo.get(), kGeneration, shortKey, &result, other, &offset));
  EXPECT_EQ(result, 4);
  // A retry first in a new generation does not take the memo over either.
  EXPECT_FALSE(WordMemoFind(memo.get(), kGeneration + 1, shortRetry, &result, other, &offset));
  WordMemoKeep(memo.get(), kGeneration + 1, shortRetry, 9, true, shortOther, 0);
  // The new generation outdates both.
  EXPECT_FALSE(WordMemoFind(memo.get(), kGeneration + 1, shortKey, &result, other, &offset));
  EXPECT_FALSE(WordMemoFind(memo.get(), kGeneration + 1, longKey, &result, other, &offset));
  WordMemoKeep(memo.get(), kGeneration + 1, shortKey, 7, true, shortOther, 0);
  ASSERT_TRUE(WordMemoFind(memo.get(), kGeneration + 1, shortKey, &result, other, &offset));
  EXPECT_EQ(result, 7);
}

}  // namespace

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
// The key read with a masked load is the byte loop's, for every length up
// to the longest remembered and beyond it, with the word's NUL the last
// byte before a page that cannot be read: a read past the NUL would fault.
// A check is kept only when its other word is the word itself: the same
// bytes, then a NUL, whatever the buffer holds after it.
TEST(WordMemoSets, ACheckIsKeptOnlyWhenItsOtherWordIsTheWord) {
  constexpr uint64_t kGeneration = 1;
  struct Case {
    const char* word;
    const char* other;
    bool kept;
  };
  const Case cases[] = {
      {"cat", "cat", true},          {"cat", "cab", false},           {"cat", "cats", false},
      {"cat", "ca", false},          {"eightchr", "eightchr", true},  {"eightchr", "eightchrs", false},
      {"twelve-chars", "twelve-chars", true}, {"twelve-chars", "twelve-charz", false},
      {"twelve-chars", "twelve-chars!", false}, {"ninechars", "ninechar", false}, {"a", "A", false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<WordMemo, void (*)(WordMemo*)> memo(WordMemoNew(), WordMemoDelete);
    ASSERT_NE(memo, nullptr);
    WordMemoKey key{};
    ASSERT_TRUE(WordMemoKeyOf(c.word, 0, 0, &key));
    // Bytes after the other word's NUL are not part of it.
    char other[64];
    std::memset(other, 'x', sizeof other);
    std::memcpy(other, c.other, std::strlen(c.other) + 1);
    WordMemoKeep(memo.get(), kGeneration, key, 3, true, other, 0);
    char found[64] = "";
    uint32_t offset = 0;
    int16_t result = -1;
    EXPECT_EQ(WordMemoFind(memo.get(), kGeneration, key, &result, found, &offset), c.kept)
        << c.word << " / " << c.other;
  }
}

TEST(WordMemoKeys, TheWideKeyIsTheByteLoopsAndReadsNothingPastTheWord) {
  if (!PlatformHasWideVectors()) GTEST_SKIP() << "no AVX-512 on this processor";
  GuardedPage page;
  ASSERT_TRUE(page.ready());
  char* pageEnd = page.end();
  const std::string letters = "abcdefghijklmnop\xE9\xFF";
  for (std::size_t length = 0; length <= word_memo_limits::kMaxWordLength + 2; ++length) {
    char* word = pageEnd - length - 1;
    for (std::size_t i = 0; i < length; ++i) word[i] = letters[(i * 7 + length) % letters.size()];
    word[length] = '\0';
    WordMemoKey byLoop{};
    WordMemoKey wide{};
    const bool loopFits = WordMemoKeyOf(word, 5, 9, &byLoop);
    ASSERT_EQ(WordMemoKeyOfWide(word, 5, 9, &wide), loopFits) << length;
    EXPECT_EQ(loopFits, length <= word_memo_limits::kMaxWordLength) << length;
    if (!loopFits) continue;
    EXPECT_EQ(wide.head, byLoop.head) << length;
    EXPECT_EQ(wide.tail, byLoop.tail) << length;
    EXPECT_EQ(wide.length, byLoop.length) << length;
    EXPECT_EQ(wide.hash, byLoop.hash) << length;
    EXPECT_EQ(wide.options, 5u);
    EXPECT_EQ(wide.sessionOptions, 9u);
  }
}
#endif
