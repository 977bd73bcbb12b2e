// The typing-error cost of the ranking by usage: each kind of edit at its
// weight, the rows of shared leading bytes reused exactly, and the bound.
#include "suggest/edit_cost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/char_class.h"
#include "suggest/keyboard.h"
#include "suggest/letter_pairs.h"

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

// Substitution costs are remembered per thread for the weights and keyboard
// of the last search begun: an earlier search with others still on the go
// keeps to its own, and the later one is not given the earlier one's.
TEST(EditCost, SearchesWithOtherWeightsOnOneThreadKeepTheirOwnCosts) {
  const char* candidates[] = {"deceive", "relieve", "rexieve", "RECIEVE", "recieve"};
  std::vector<int32_t> distinct;
  std::vector<int32_t> usage;
  for (const char* candidate : candidates) {
    distinct.push_back(CostOf("recieve", candidate));
    usage.push_back(CostOf("recieve", candidate, INT32_MAX - 1, kUsageWeights));
  }
  auto first = std::make_unique<EditCost>();
  first->Begin("recieve", kDistinct);
  auto second = std::make_unique<EditCost>();
  second->Begin("recieve", kUsageWeights);
  for (std::size_t k = 0; k < std::size(candidates); ++k) {
    auto length = static_cast<uint32_t>(std::strlen(candidates[k]));
    EXPECT_EQ(first->Cost(candidates[k], length, 0, INT32_MAX - 1), distinct[k]) << candidates[k];
    EXPECT_EQ(second->Cost(candidates[k], length, 0, INT32_MAX - 1), usage[k]) << candidates[k];
  }
}

TEST(EditCost, ABoundStopsEarlyButNeverWrongly) {
  EXPECT_EQ(CostOf("usualy", "usually", 310), 310);
  EXPECT_EQ(CostOf("usualy", "usually", 309), kEditCostAbove);
  EXPECT_EQ(CostOf("a", "abcdefgh", 1000), kEditCostAbove) << "length alone";
  EXPECT_EQ(CostOf("the", "the", -1), kEditCostAbove);
}

// Candidates that arrive sorted reuse the rows of the bytes they share with
// the one before, and are ruled out early by what their letters alone must
// cost (or not, when a screen ahead did that): the costs are exactly those of
// a fresh start, whatever the bounds that cut earlier candidates short,
// bounds right at the cost included.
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
        // A screen ahead may have taken the letters' floors: Cost leaves
        // them out then, and the bag it keeps for the others stays right.
        bool lettersScreened = random() % 2 == 0;
        int32_t reused =
            edits->Cost(candidate.c_str(), static_cast<uint32_t>(candidate.size()), shared, bound, lettersScreened);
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

// The weighted distance written out plainly: one whole table in 64 bits, no
// bound, no rows kept, each edit's cost as usage_weights.h describes it.
int64_t PlainCost(const std::string& word, const std::string& candidate, const UsageWeights& w) {
  auto separator = [](uint8_t c) { return c == ' ' || c == '-' || IsApostrophe(c); };
  auto byteOf = [](const std::string& text, std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const std::size_t m = word.size();
  const std::size_t n = candidate.size();
  // The word's byte j - 1 extra; the candidate's byte i - 1 missing; the
  // candidate's byte i - 1 typed as the word's byte j - 1.
  auto extra = [&](std::size_t j) -> int64_t {
    uint8_t c = byteOf(word, j - 1);
    uint8_t before = j >= 2 ? byteOf(word, j - 2) : 0;
    uint8_t after = j < m ? byteOf(word, j) : 0;
    int64_t cost = w.extraLetter;
    if (separator(c)) {
      cost = w.separator;
    } else if (c == before) {
      cost = w.doubledLetter;
    } else if (AreNeighbourKeys(QwertyKeyboard(), c, before) || AreNeighbourKeys(QwertyKeyboard(), c, after)) {
      cost = w.extraNeighbourKey;
    }
    return cost + (j == 1 ? w.firstLetter : 0);
  };
  auto missing = [&](std::size_t i) -> int64_t {
    uint8_t c = byteOf(candidate, i - 1);
    uint8_t before = i >= 2 ? byteOf(candidate, i - 2) : 0;
    int64_t cost = separator(c) ? w.separator : c == before ? w.undoubledLetter : w.missingLetter;
    return cost + (i == 1 ? w.firstLetter : 0);
  };
  auto substitution = [&](std::size_t i, std::size_t j) -> int64_t {
    uint8_t c = byteOf(candidate, i - 1);
    uint8_t x = byteOf(word, j - 1);
    if (c == x) return 0;
    if (ToLower(c) == ToLower(x)) return w.changeOfCase;
    int64_t caseToo = IsUpper(c) != IsUpper(x) ? w.changeOfCase : 0;
    int64_t cost = w.substitute;
    if (baseLetter[c] != 0 && baseLetter[c] == baseLetter[x]) {
      cost = w.changeOfAccent + caseToo;
    } else if (separator(c) && separator(x)) {
      cost = w.separator;
    } else if (baseLetter[c] != 0 && baseLetter[x] != 0) {
      cost = w.substitute - LetterPairCredit(baseLetter[x], baseLetter[c]) * w.letterPairCredit / 100;
      if (AreNeighbourKeys(QwertyKeyboard(), c, x)) cost = std::min<int64_t>(cost, w.neighbourKey);
      cost += caseToo;
    }
    return cost + (j == 1 ? w.firstLetter : 0);
  };
  std::vector<std::vector<int64_t>> d(n + 1, std::vector<int64_t>(m + 1));
  for (std::size_t j = 1; j <= m; ++j) d[0][j] = d[0][j - 1] + extra(j);
  for (std::size_t i = 1; i <= n; ++i) {
    d[i][0] = d[i - 1][0] + missing(i);
    for (std::size_t j = 1; j <= m; ++j) {
      int64_t cost = std::min({d[i - 1][j - 1] + substitution(i, j), d[i][j - 1] + extra(j), d[i - 1][j] + missing(i)});
      // Two different neighbouring bytes swapped.
      if (i >= 2 && j >= 2 && candidate[i - 1] == word[j - 2] && candidate[i - 2] == word[j - 1] &&
          candidate[i - 1] != candidate[i - 2]) {
        cost = std::min(cost, d[i - 2][j - 2] + w.transposition + (j == 2 ? w.firstLetter : 0));
      }
      d[i][j] = cost;
    }
  }
  return d[n][m];
}

UsageWeights Scaled(const UsageWeights& weights, int32_t factor) {
  UsageWeights w = weights;
  for (int32_t* weight : {&w.substitute, &w.neighbourKey, &w.letterPairCredit, &w.changeOfCase, &w.changeOfAccent,
                          &w.extraLetter, &w.extraNeighbourKey, &w.doubledLetter, &w.missingLetter,
                          &w.undoubledLetter, &w.transposition, &w.separator, &w.firstLetter}) {
    *weight *= factor;
  }
  return w;
}

// The table against the plain distance, for words of 1 to 63 bytes and
// candidates a few edits away, sorted so that rows are kept, at bounds that
// cut the table early, at the cost and just below it, and on either side of
// the largest that 16-bit cells serve (costs that reach it, from weights
// scaled up and from long words, included).
TEST(EditCost, TheTableGivesThePlainDistanceAtEveryBound) {
  UsageWeights credited = kDistinct;
  credited.letterPairCredit = 500;
  // A credit that could bring a substitution below zero: weights the 16-bit
  // cells do not take, so the 32-bit table at every bound.
  UsageWeights overCredited = kDistinct;
  overCredited.letterPairCredit = 900;
  const UsageWeights weightSets[] = {kDistinct, kUsageWeights, credited, overCredited, Scaled(kUsageWeights, 12),
                                     Scaled(kDistinct, 30)};
  const std::string letters = "aeinstrlhoTAE\xE9 -'";
  std::mt19937 random(15);
  auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  // A few random edits of word: a byte dropped, added, doubled or changed,
  // two swapped, a case changed.
  auto mutate = [&](std::string text) {
    std::size_t edits = 1 + pick(4);
    for (std::size_t e = 0; e < edits && !text.empty(); ++e) {
      std::size_t at = pick(text.size());
      switch (pick(6)) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, letters[pick(letters.size())]); break;
        case 2: text.insert(at, 1, text[at]); break;
        case 3: text[at] = letters[pick(letters.size())]; break;
        case 4:
          if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
          break;
        default: text[at] = static_cast<char>(ToUpper(static_cast<uint8_t>(text[at]))); break;
      }
    }
    if (text.empty()) text = "a";
    return text.substr(0, 63);
  };
  const std::size_t lengths[] = {1, 2, 7, 8, 9, 15, 16, 17, 30, 63};
  int checked = 0;
  int narrowLimitCrossed = 0;
  for (const UsageWeights& weights : weightSets) {
    for (std::size_t length : lengths) {
      for (int round = 0; round < 6; ++round) {
        std::string word;
        for (std::size_t i = 0; i < length; ++i) word += letters[pick(letters.size())];
        std::vector<std::string> candidates;
        for (int i = 0; i < 60; ++i) candidates.push_back(mutate(pick(4) == 0 ? mutate(word) : word));
        candidates.push_back(word);
        std::sort(candidates.begin(), candidates.end());
        auto edits = std::make_unique<EditCost>();
        edits->Begin(word.c_str(), weights);
        std::string previous;
        for (const std::string& candidate : candidates) {
          uint32_t shared = 0;
          while (shared < previous.size() && shared < candidate.size() && previous[shared] == candidate[shared]) {
            ++shared;
          }
          previous = candidate;
          const int64_t plain = PlainCost(word, candidate, weights);
          const int64_t nearPlain = std::clamp<int64_t>(plain, 1, INT32_MAX - 1);
          const int64_t bounds[] = {static_cast<int64_t>(random() % 4000), nearPlain, nearPlain - 1,
                                    32766,  32767, 32768, 32700 + static_cast<int64_t>(random() % 140),
                                    INT32_MAX - 1};
          int64_t bound = bounds[pick(std::size(bounds))];
          if (plain >= 32000 && plain <= 33500) ++narrowLimitCrossed;
          int32_t cost = edits->Cost(candidate.c_str(), static_cast<uint32_t>(candidate.size()), shared,
                                     static_cast<int32_t>(bound));
          int64_t expected = plain <= bound ? plain : kEditCostAbove;
          EXPECT_EQ(cost, expected) << word << " / " << candidate << " at " << bound;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(narrowLimitCrossed, 50) << "too few costs near the limit of 16-bit cells";
  EXPECT_GT(checked, 3000);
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
