// The English lexicons the build compiles from the word forms of Debian's
// Hunspell dictionaries: every form is found, and words one letter away from
// the forms are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/char_class.h"
#include "lexicon/clex.h"
#include "tirvak/talv.h"
#include "tools/lexc/clex_dump.h"
#include "tools/lexc/word_list.h"

namespace {

// Under the sanitizers a lookup costs some ten times as much, and the three
// lookups of each of the quarter million British forms took most of a
// minute; there every fourth form is looked up. A segment holds some two
// dozen forms, so the sample still reads and decodes every segment.
#ifdef TIRVAK_SANITIZED
constexpr std::size_t kEveryWordStride = 4;
#else
constexpr std::size_t kEveryWordStride = 1;
#endif

struct English {
  const char* lexicon;
  const char* list;
  int16_t language;
};

// Names the case in test output by its lexicon file.
void PrintTo(const English& english, std::ostream* out) { *out << english.lexicon; }

std::string Capitalised(std::string word) {
  word[0] = static_cast<char>(ToUpper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string AllCapitals(std::string word) {
  for (char& c : word) c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
  return word;
}

std::string Folded(std::string word) {
  for (char& c : word) c = static_cast<char>(ToLower(static_cast<unsigned char>(c)));
  return word;
}

class ClexEnglishTest : public ::testing::TestWithParam<English> {
 protected:
  void SetUp() override {
    path_ = std::string(TIRVAK_LEXICON_DIR) + "/" + GetParam().lexicon;
    std::string error;
    ASSERT_TRUE(lexc::ReadWordList(GetParam().list, lexc::ListEncoding::kUtf8, &list_, &error))
        << error;
    ASSERT_GT(list_.words.size(), 150000u);
  }

  std::string path_;
  lexc::WordList list_;
};

TEST_P(ClexEnglishTest, EveryWordIsFoundInEveryCase) {
  int16_t language = 0;
  ASSERT_EQ(CLex_Probe(path_.c_str(), &language), 0);
  EXPECT_EQ(language, GetParam().language);
  CLex lex{};
  ASSERT_EQ(CLex_Open(path_.c_str(), 0, &lex), 0);
  // A list this size fills the simple table and uses the extended one.
  EXPECT_EQ(lex.simpleSuffixCount, 30u);
  EXPECT_GT(lex.extendedSuffixCount, 100u);
  std::size_t misses = 0;
  for (std::size_t i = 0; i < list_.words.size(); i += kEveryWordStride) {
    const std::string& word = list_.words[i];
    bool found = CLex_Find(&lex, word.c_str(), true) == kCLexFound &&
                 CLex_Find(&lex, Capitalised(word).c_str(), false) == kCLexFound &&
                 CLex_Find(&lex, AllCapitals(word).c_str(), false) == kCLexFound;
    if (!found && ++misses <= 10) ADD_FAILURE() << word;
  }
  EXPECT_EQ(misses, 0u);
  CLex_Close(&lex);
}

TEST_P(ClexEnglishTest, DumpGivesTheSortedList) {
  std::vector<std::string> dumped;
  std::string error;
  ASSERT_TRUE(lexc::DumpClex(path_, &dumped, &error)) << error;
  std::vector<std::string> expected = list_.words;
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_TRUE(dumped == expected);
  EXPECT_EQ(dumped.size(), expected.size());
}

TEST_P(ClexEnglishTest, NearMissesAreNotFound) {
  std::vector<std::string> exact = list_.words;
  std::vector<std::string> folded;
  folded.reserve(exact.size());
  for (const std::string& word : list_.words) folded.push_back(Folded(word));
  std::sort(exact.begin(), exact.end());
  std::sort(folded.begin(), folded.end());
  auto holds = [](const std::vector<std::string>& sorted, const std::string& word) {
    return std::binary_search(sorted.begin(), sorted.end(), word);
  };
  CLex lex{};
  ASSERT_EQ(CLex_Open(path_.c_str(), 0, &lex), 0);
  std::mt19937 random(4242);
  int tried = 0;
  int triedFolded = 0;
  while (tried < 10000) {
    std::string word = list_.words[random() % list_.words.size()];
    std::size_t at = random() % (word.size() + 1);
    char letter = static_cast<char>('a' + random() % 26);
    switch (random() % 3) {
      case 0:  // one letter changed
        if (at == word.size()) --at;
        word[at] = letter;
        break;
      case 1:  // one letter added
        word.insert(at, 1, letter);
        break;
      default:  // one letter dropped
        if (word.size() < 2) continue;
        word.erase(std::min(at, word.size() - 1), 1);
    }
    if (holds(exact, word) || word.size() > 63) continue;
    ++tried;
    EXPECT_EQ(CLex_Find(&lex, word.c_str(), true), ERR_NOT_FOUND) << word;
    if (holds(folded, Folded(word))) continue;
    ++triedFolded;
    EXPECT_EQ(CLex_Find(&lex, word.c_str(), false), ERR_NOT_FOUND) << word;
  }
  EXPECT_GT(triedFolded, 9000);
  CLex_Close(&lex);
}

TEST_P(ClexEnglishTest, SmallBudgetFindsTheSameWords) {
  CLex lex{};
  ASSERT_EQ(CLex_Open(path_.c_str(), 64 * 1024, &lex), 0);
  std::size_t misses = 0;
  for (std::size_t i = 0; i < list_.words.size(); i += 3) {
    if (CLex_Find(&lex, list_.words[i].c_str(), true) != kCLexFound) ++misses;
  }
  EXPECT_EQ(misses, 0u);
  uint64_t loaded = 0;
  for (uint32_t i = 0; i < lex.count; ++i) {
    if (lex.segments[i]->data != nullptr) loaded += lex.segments[i]->size;
  }
  EXPECT_LE(loaded, 64u * 1024);
  EXPECT_EQ(lex.freeBudget, 64u * 1024 - loaded);
  CLex_Close(&lex);
}

INSTANTIATE_TEST_SUITE_P(Lexicons, ClexEnglishTest,
                         ::testing::Values(English{"en_US1.CLX", TIRVAK_AMERICAN_LIST, 0x616d},
                                           English{"en_GB1.CLX", TIRVAK_BRITISH_LIST, 0x6272}),
                         [](const auto& info) {
                           return std::string(info.param.language == 0x616d ? "American"
                                                                            : "British");
                         });

}  // namespace
