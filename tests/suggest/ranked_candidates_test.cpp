// The pieces that turn costs into a list: the bounded set of the cheapest
// candidates, and the score scale.
#include "suggest/ranked_candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "suggest/usage_score.h"

namespace {

std::vector<std::pair<std::string, int32_t>> Items(const RankedCandidates& set) {
  std::vector<std::pair<std::string, int32_t>> out;
  for (int32_t i = 0; i < set.count(); ++i) out.emplace_back(set[i].text, set[i].cost);
  return out;
}

TEST(RankedCandidates, CheapestFirstAndNoTextTwice) {
  RankedCandidates set;
  ASSERT_TRUE(set.Make(3));
  EXPECT_EQ(set.Worst(), INT32_MAX);
  set.Add("b", 20);
  set.Add("a", 10);
  set.Add("c", 20);  // after the earlier of equal costs
  EXPECT_EQ(Items(set), (std::vector<std::pair<std::string, int32_t>>{{"a", 10}, {"b", 20}, {"c", 20}}));
  EXPECT_EQ(set.Worst(), 20);
  set.Add("d", 20);  // full: no cheaper than the last
  set.Add("b", 30);  // already kept more cheaply
  set.Add("c", 5);   // found again more cheaply: moves up
  EXPECT_EQ(Items(set), (std::vector<std::pair<std::string, int32_t>>{{"c", 5}, {"a", 10}, {"b", 20}}));
  set.Add("e", 7);  // the last falls out
  set.Add("", 1);   // an empty text is never kept
  EXPECT_EQ(Items(set), (std::vector<std::pair<std::string, int32_t>>{{"c", 5}, {"e", 7}, {"a", 10}}));
  set.Remove("e");
  set.Remove("zz");
  EXPECT_EQ(Items(set), (std::vector<std::pair<std::string, int32_t>>{{"c", 5}, {"a", 10}}));
  std::string longText(80, 'x');
  set.Add(longText.c_str(), 1);
  EXPECT_EQ(std::string(set[0].text), std::string(63, 'x'));

  RankedCandidates none;
  ASSERT_TRUE(none.Make(0));
  none.Add("a", 1);
  EXPECT_EQ(none.count(), 0);
}

// Texts are told apart however far they run alike: at their ends, past
// eight bytes and up to the 63 kept.
TEST(RankedCandidates, TellsTextsApartWhereverTheyDiffer) {
  const std::string x63(63, 'x');
  const struct {
    std::string first;
    std::string second;
    bool same;
  } cases[] = {
      {"abcdefgh", "abcdefgh", true},    {"abcdefgh", "abcdefghi", false}, {"abcdefghi", "abcdefgh", false},
      {"abcdefg", "abcdefgh", false},    {"abcdefghijklmnop", "abcdefghijklmnoq", false},
      {x63, x63, true},                  {x63, x63 + "yz", true},          {x63, std::string(62, 'x') + "y", false},
      {"separate words", "separate word", false},
  };
  for (const auto& c : cases) {
    RankedCandidates set;
    ASSERT_TRUE(set.Make(4));
    set.Add(c.first.c_str(), 10);
    set.Add(c.second.c_str(), 5);
    EXPECT_EQ(set.count(), c.same ? 1 : 2) << c.first << " / " << c.second;
    EXPECT_EQ(set[0].cost, 5) << c.first << " / " << c.second;
  }
}

TEST(UsageScore, TheBestScoresAsBeforeAndTheRestFallAway) {
  UsageWeights weights{};
  weights.pointsPerScore = 30;
  const struct {
    int16_t best;
    int32_t above;
    int16_t score;
  } cases[] = {
      {80, 0, 80},   {80, 14, 80},   {80, 15, 79},  {80, 600, 60}, {80, 2400, 0},
      {80, 99999999, 0}, {185, 0, 100}, {185, 30, 99}, {0, 0, 1},    {-5, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(UsageScore(c.best, c.above, weights), c.score) << c.best << " " << c.above;
}

}  // namespace
