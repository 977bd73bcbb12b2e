// The word check and the similarity measures over the English lexicons the
// build compiles: every word form of the American lexicon is correct in a
// new session that holds it, every word is as close as can be to itself, and
// each language's companion text lexicon turns its common misspellings into
// conditional changes to their corrections.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/char_class.h"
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
    ASSERT_GT(list_->words.size(), 150000u);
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
  // Nine such forms in the American forms this was written against:
  // Archaeozoic's, Crusades's, Kinko's, PJ's, Reichstag's, adrenalin's,
  // cabala's, pj's, wishlist's.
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

// The language lexicon and its companion as the plug-in opens them: the
// compressed lexicon first, then the text lexicon whose name is the
// lexicon's with its last five characters replaced by ".TLX".
struct Language {
  const char* lexicon;
  int16_t language;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.lexicon; }

std::string CompanionName(const std::string& lexicon) {
  return lexicon.substr(0, lexicon.size() - 5) + ".TLX";
}

class CompanionTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    session_ = TALV_OpenSession();
    ASSERT_GE(session_, 0);
    std::string dir = std::string(TIRVAK_LEXICON_DIR) + "/";
    ASSERT_EQ(TALV_OpenLex(session_, (dir + GetParam().lexicon).c_str(), 0), 0);
    companion_ = TALV_OpenLex(session_, (dir + CompanionName(GetParam().lexicon)).c_str(), 0);
    ASSERT_EQ(companion_, 1);
  }
  void TearDown() override { TALV_CloseSession(session_); }

  struct Check {
    int16_t result;
    std::string otherWord;
  };
  Check CheckWord(const std::string& word) {
    char other[64] = "";
    int16_t result = TALV_CheckWord(session_, word.c_str(), other, sizeof other);
    return {result, other};
  }

  int16_t session_ = -1;
  int16_t companion_ = -1;
};

TEST_P(CompanionTest, IsATextLexiconOfTheLanguage) {
  int16_t kind = -1;
  int16_t language = 0;
  ASSERT_EQ(TALV_GetLexInfo(session_, companion_, nullptr, &kind, &language, nullptr), 0);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(language, GetParam().language);
}

TEST_P(CompanionTest, CommonMisspellingsAreConditionalChanges) {
  const struct {
    const char* word;
    int16_t result;
    const char* otherWord;  // when the result has CHECK_CONDITIONAL_CHANGE
  } cases[] = {
      {"recieve", CHECK_CONDITIONAL_CHANGE, "receive"},
      {"Recieve", CHECK_CONDITIONAL_CHANGE, "Receive"},
      {"RECIEVE", CHECK_CONDITIONAL_CHANGE, "RECEIVE"},
      {"accross", CHECK_CONDITIONAL_CHANGE, "across"},
      {"teh", CHECK_CONDITIONAL_CHANGE, "the"},
      {"Amercia", CHECK_CONDITIONAL_CHANGE, "America"},
      {"receive", 0, nullptr},
      {"the", 0, nullptr},
      {"qzxvwk", CHECK_MISSPELLED, nullptr},
  };
  for (const auto& c : cases) {
    Check check = CheckWord(c.word);
    EXPECT_EQ(check.result, c.result) << c.word;
    if (c.otherWord != nullptr) {
      EXPECT_EQ(check.otherWord, c.otherWord) << c.word;
    }
  }
  // Without the companion the language lexicon alone finds the typo
  // misspelled.
  ASSERT_EQ(TALV_CloseLex(session_, companion_), 0);
  EXPECT_EQ(CheckWord("recieve").result, CHECK_MISSPELLED);
}

// Every entry: a conditional change whose typo the check reaches and answers
// with the correction, and whose correction is itself correct.
TEST_P(CompanionTest, EveryEntryIsReachedAndItsCorrectionIsCorrect) {
  uint32_t size = 0;
  ASSERT_EQ(TALV_GetLexInfo(session_, companion_, &size, nullptr, nullptr, nullptr), 0);
  std::vector<char> buffer(size);
  int32_t count = TALV_GetLex(session_, companion_, buffer.data(), size);
  ASSERT_GT(count, 30000);
  std::size_t failures = 0;
  const char* entry = buffer.data();
  for (int32_t i = 0; i < count; ++i, entry += std::strlen(entry) + 1) {
    const char* tab = std::strchr(entry, '\t');
    ASSERT_NE(tab, nullptr) << entry;
    std::string typo(entry, tab);
    std::string correction(tab + 2);
    bool lowerTypo = true;
    for (char c : typo) lowerTypo = lowerTypo && !IsUpper(static_cast<unsigned char>(c));
    Check check = CheckWord(typo);
    bool ok = tab[1] == TALV_ACTION_COND_CHANGE && check.result == CHECK_CONDITIONAL_CHANGE &&
              (!lowerTypo || check.otherWord == correction) && CheckWord(correction).result == 0;
    if (!ok && ++failures <= 10) {
      ADD_FAILURE() << typo << " -> " << correction << ": 0x" << std::hex << check.result << " "
                    << check.otherWord;
    }
  }
  EXPECT_EQ(failures, 0u);
}

INSTANTIATE_TEST_SUITE_P(Lexicons, CompanionTest,
                         ::testing::Values(Language{"en_US1.CLX", 0x616d},
                                           Language{"en_GB1.CLX", 0x6272}),
                         [](const auto& info) {
                           return std::string(info.param.language == 0x616d ? "American"
                                                                            : "British");
                         });

}  // namespace
