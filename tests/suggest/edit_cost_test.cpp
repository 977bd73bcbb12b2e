// The typing-error cost of the ranking by usage: each kind of edit at its
// weight, the rows of shared leading bytes reused exactly, and the bound.
#include "suggest/edit_cost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "suggest/keyboard.h"

namespace {

// Weights that tell every kind of edit apart; no letter-pair credit.
constexpr UsageWeights kDistinct = {
    .substitute = 700,
    .neighbourKey = 450,
    .letterPairCredit = 0,
    .changeOfCase = 150,
    .changeOfAccent = 160,
    .extraLetter = 650,
    .extraNeighbourKey = 455,
    .doubledLetter = 300,
    .missingLetter = 640,
    .undoubledLetter = 310,
    .transposition = 400,
    .separator = 250,
    .firstLetter = 1000,
    .samePhoneticCode = 0,
    .usagePerBucket = 10,
    .unlistedBucket = 0,
    .unknownBucket = 0,
    .splitWord = 0,
    .compoundWord = 0,
    .pointsPerScore = 30,
};

int32_t CostOf(const std::string& word, const std::string& candidate, int32_t bound = INT32_MAX - 1,
               const UsageWeights& weights = kDistinct) {
  auto edits = std::make_unique<EditCost>();
  edits->Begin(word.c_str(), weights);
  return edits->Cost(candidate.c_str(), static_cast<uint32_t>(candidate.size()), 0, bound);
}

TEST(EditCost, EachKindOfEditAtItsWeight) {
  const struct {
    const char* word;
    const char* candidate;
    int32_t cost;
  } cases[] = {
      {"the", "the", 0},
      {"teh", "the", 400},                 // two letters swapped
      {"hte", "the", 400 + 1000},          // ... at the first letter
      {"usualy", "usually", 310},          // the second of a double letter missing
      {"usualy", "usual", 650},            // a letter too many
      {"begginning", "beginning", 300},    // a letter doubled
      {"thw", "the", 450},                 // a neighbouring key
      {"thx", "the", 700},                 // any other letter
      {"Apple", "apple", 150},             // case only, even at the first letter
      {"apple", "Apple", 150},
      {"cafe", "caf\xE9", 160},            // accent only
      {"caf\xC9", "cafe", 150 + 160},      // both
      {"inthe", "in the", 250},            // a space missing
      {"dont", "don't", 250},              // an apostrophe missing
      {"well-known", "well known", 250},   // one separator for another
      {"thje", "the", 455},                // a letter too many beside its neighbouring key
      {"xthe", "the", 650 + 1000},         // a letter too many at the start
      {"th", "the", 640},
      {"", "ab", 640 + 1000 + 640},
      {"ab", "", 650 + 1000 + 650},
  };
  for (const auto& c : cases) EXPECT_EQ(CostOf(c.word, c.candidate), c.cost) << c.word << " / " << c.candidate;
}

TEST(EditCost, LetterPairCreditLowersASubstitution) {
  UsageWeights weights = kDistinct;
  weights.letterPairCredit = 500;
  // m for n earns 60 in the letter-pair table: 700 - 60 * 500 / 100.
  EXPECT_EQ(CostOf("thim", "thin", INT32_MAX - 1, weights), 400);
  // b for n earns 20, and they are neighbours: the cheaper of 600 and 450.
  EXPECT_EQ(CostOf("thib", "thin", INT32_MAX - 1, weights), 450);
}

TEST(EditCost, ABoundStopsEarlyButNeverWrongly) {
  EXPECT_EQ(CostOf("usualy", "usually", 310), 310);
  EXPECT_EQ(CostOf("usualy", "usually", 309), kEditCostAbove);
  EXPECT_EQ(CostOf("a", "abcdefgh", 1000), kEditCostAbove) << "length alone";
  EXPECT_EQ(CostOf("the", "the", -1), kEditCostAbove);
}

// Candidates that arrive sorted reuse the rows of the bytes they share with
// the one before, and are ruled out early by what their letters alone must
// cost: the costs are exactly those of a fresh start, whatever the bounds
// that cut earlier candidates short, bounds right at the cost included.
TEST(EditCost, SharedRowsAndEarlyCutsGiveTheSameCostsAsAFreshStart) {
  const struct {
    const char* letters;
    const UsageWeights* weights;
  } cases[] = {
      {"aeinst'-", &kDistinct},
      {"aeinst'-", &kUsageWeights},
      // Case, accents, a letter without a base letter, digits, separators.
      {"aAe\xE9" "\xC9" "Es\xDF" "t\xF0" "\xD0" "19 -'\x92", &kDistinct},
      {"aAe\xE9" "\xC9" "Es\xDF" "t\xF0" "\xD0" "19 -'\x92", &kUsageWeights},
      {"qwertyasdfgzxcvbnm", &kUsageWeights},
  };
  std::mt19937 random(7);
  for (const auto& c : cases) {
    const std::string letters = c.letters;
    auto randomWord = [&](std::size_t most) {
      std::string w;
      std::size_t length = 1 + random() % most;
      for (std::size_t i = 0; i < length; ++i) w += letters[random() % letters.size()];
      return w;
    };
    for (int round = 0; round < 40; ++round) {
      std::string word = randomWord(10);
      std::vector<std::string> candidates;
      for (int i = 0; i < 300; ++i) candidates.push_back(randomWord(12));
      std::sort(candidates.begin(), candidates.end());
      auto edits = std::make_unique<EditCost>();
      edits->Begin(word.c_str(), *c.weights);
      std::string previous;
      for (const std::string& candidate : candidates) {
        uint32_t shared = 0;
        while (shared < previous.size() && shared < candidate.size() && previous[shared] == candidate[shared]) ++shared;
        int32_t fresh = CostOf(word, candidate, INT32_MAX - 1, *c.weights);
        int32_t bound = static_cast<int32_t>(random() % 4000);
        if (random() % 3 == 0) bound = fresh - static_cast<int32_t>(random() % 2);  // at the cost or just below
        int32_t reused = edits->Cost(candidate.c_str(), static_cast<uint32_t>(candidate.size()), shared, bound);
        if (fresh <= bound) {
          EXPECT_EQ(reused, fresh) << word << " / " << candidate;
        } else {
          EXPECT_EQ(reused, kEditCostAbove) << word << " / " << candidate;
        }
        if (round % 2 == 0 && random() % 3 == 0) edits->Pass(shared);  // a candidate passed over
        previous = candidate;
      }
    }
  }
}

TEST(Keyboard, NeighbouringKeys) {
  const struct {
    char a;
    char b;
    bool neighbours;
  } cases[] = {
      {'q', 'w', true}, {'q', 'a', true},  {'s', 'w', true},  {'s', 'e', true},  {'s', 'z', true},
      {'s', 'x', true}, {'s', 'a', true},  {'s', 'd', true},  {'g', 'b', true},  {'m', 'n', true},
      {'m', 'k', true}, {'p', 'l', true},  {'p', 'o', true},  {'s', 'q', false}, {'s', 'c', false},
      {'a', 'z', true}, {'q', 'z', false}, {'a', 'a', false}, {'a', '1', false}, {'e', 'i', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreNeighbourKeys(QwertyKeyboard(), c.a, c.b), c.neighbours) << c.a << c.b;
    EXPECT_EQ(AreNeighbourKeys(QwertyKeyboard(), c.b, c.a), c.neighbours) << c.b << c.a;
  }
}

}  // namespace
