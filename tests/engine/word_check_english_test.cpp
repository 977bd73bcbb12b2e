// The word check and the similarity measures over the American English
// lexicon the build compiles: every word of its source list is correct in a
// new session that holds it, and every word is as close as can be to itself.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/word_form.h"
#include "suggest/phonetic.h"
#include "suggest/typo_score.h"
#include "tirvak/talv.h"
#include "tools/lexc/word_list.h"

namespace {

class WordCheckEnglishTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    list_ = new lexc::WordList;
    std::string error;
    ASSERT_TRUE(lexc::ReadWordList(TIRVAK_AMERICAN_LIST, lexc::ListEncoding::kUtf8, list_, &error))
        << error;
    ASSERT_GT(list_->words.size(), 90000u);
  }
  static void TearDownTestSuite() {
    delete list_;
    list_ = nullptr;
  }

  static const std::vector<std::string>& Words() { return list_->words; }

  static lexc::WordList* list_;
};

lexc::WordList* WordCheckEnglishTest::list_ = nullptr;

// The possessive ending comes off before the lookup, so a list word such as
// Kinko's whose list holds no Kinko is misspelled under the options of a new
// session; with the ending kept it is found as it stands.
TEST_F(WordCheckEnglishTest, EveryListWordIsCorrectWithTheOptionsOfANewSession) {
  int16_t session = TALV_OpenSession();
  ASSERT_GE(session, 0);
  std::string path = std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
  ASSERT_EQ(TALV_OpenLex(session, path.c_str(), 0), 0);
  std::set<std::string> listed(Words().begin(), Words().end());
  std::vector<std::string> possessivesWithoutBase;
  std::size_t misses = 0;
  for (const std::string& word : Words()) {
    char other[64];
    int16_t result = TALV_CheckWord(session, word.c_str(), other, sizeof other);
    if (result == 0) continue;
    char base[64];
    uint32_t length = NormalizeWord(word.c_str(), TALV_STRIP_POSSESSIVES_OPT, base);
    if (length < word.size() && listed.count(base) == 0) {
      possessivesWithoutBase.push_back(word);
    } else if (++misses <= 10) {
      ADD_FAILURE() << word << " gives 0x" << std::hex << result;
    }
  }
  EXPECT_EQ(misses, 0u);
  // Five such words in the list this was written against: Kinko's, PJ's,
  // leveller's, pj's, wishlist's.
  EXPECT_LE(possessivesWithoutBase.size(), 20u);
  TALV_SetOption(session, TALV_STRIP_POSSESSIVES_OPT, 0);
  for (const std::string& word : possessivesWithoutBase) {
    char other[64];
    EXPECT_EQ(TALV_CheckWord(session, word.c_str(), other, sizeof other), 0) << word;
  }
  TALV_CloseSession(session);
}

TEST_F(WordCheckEnglishTest, EveryWordScoresHundredAgainstItself) {
  std::size_t misses = 0;
  for (const std::string& word : Words()) {
    int16_t typo = typoScore(word.c_str(), word.c_str());
    int16_t phonetic = phoneticScore(word.c_str(), word.c_str());
    if ((typo != 100 || phonetic != 100) && ++misses <= 10) {
      ADD_FAILURE() << word << ": typo " << typo << ", phonetic " << phonetic;
    }
  }
  EXPECT_EQ(misses, 0u);
}

// Random pairs of list words, and each word against a near miss of itself
// (one letter changed, added or dropped, or its case changed), both ways.
TEST_F(WordCheckEnglishTest, ScoresAreNeverNegative) {
  std::mt19937 random(2718);
  const std::vector<std::string>& words = Words();
  auto pick = [&]() -> const std::string& { return words[random() % words.size()]; };
  std::size_t negatives = 0;
  auto score = [&](const std::string& s, const std::string& t) {
    for (int16_t value : {typoScore(s.c_str(), t.c_str()), phoneticScore(s.c_str(), t.c_str())}) {
      if (value < 0 && ++negatives <= 10) ADD_FAILURE() << s << " / " << t << ": " << value;
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string& a = pick();
    const std::string& b = pick();
    score(a, b);
    score(b, a);
    std::string near = a;
    std::size_t at = random() % near.size();
    char letter = static_cast<char>((random() % 2 == 0 ? 'a' : 'A') + random() % 26);
    switch (random() % 3) {
      case 0:
        near[at] = letter;
        break;
      case 1:
        near.insert(at, 1, letter);
        break;
      default:
        near.erase(at, 1);
    }
    score(a, near);
    score(near, a);
  }
  EXPECT_EQ(negatives, 0u);
}

}  // namespace
