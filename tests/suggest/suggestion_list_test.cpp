/*
 * Tests SuggestionList, a list of texts with scores of a fixed capacity, filled by addSuggestion,
 * emptied one item at a time by removeSuggestion, and read through its count and items fields.
 * Items are kept in descending order of score, with the earlier one first among equal scores. A
 * text that is already present is ignored, and case counts when texts are compared. A full list
 * turns away a newcomer with an equal score but lets a higher one push out the lowest. Each test
 * calls Make first and TearDown frees the list, so a test that makes it again frees it first.
 */
#include "suggest/suggestion_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Copies the first count items into pairs so that the whole contents can be compared in one
// EXPECT_EQ.
Items Contents(const SuggestionList& list) {
  Items items;
  for (int i = 0; i < list.count; ++i) items.emplace_back(list.items[i].text, list.items[i].score);
  return items;
}

class SuggestionListTest : public ::testing::Test {
 protected:
  void Make(int16_t capacity) { ASSERT_TRUE(SuggestionListMake(&list, capacity)); }
  void TearDown() override { SuggestionListFree(&list); }
  SuggestionList list{};
};

TEST_F(SuggestionListTest, OrderedByScoreEarlierFirstAmongEquals) {
  Make(5);
  addSuggestion("b", 80, &list);
  addSuggestion("a", 90, &list);
  addSuggestion("c", 80, &list);
  addSuggestion("d", 95, &list);
  EXPECT_EQ(Contents(list), (Items{{"d", 95}, {"a", 90}, {"b", 80}, {"c", 80}}));
}

TEST_F(SuggestionListTest, RepeatedTextKeepsItsFirstScore) {
  Make(5);
  addSuggestion("word", 70, &list);
  addSuggestion("word", 90, &list);
  addSuggestion("Word", 90, &list);  // case counts
  EXPECT_EQ(Contents(list), (Items{{"Word", 90}, {"word", 70}}));
}

TEST_F(SuggestionListTest, FullListRefusesEqualAndTakesHigher) {
  Make(2);
  addSuggestion("a", 90, &list);
  addSuggestion("b", 60, &list);
  addSuggestion("c", 60, &list);
  EXPECT_EQ(Contents(list), (Items{{"a", 90}, {"b", 60}}));
  addSuggestion("d", 61, &list);
  EXPECT_EQ(Contents(list), (Items{{"a", 90}, {"d", 61}}));
  // "e" at 99 goes to the front and "d", the lowest, drops out, so the capacity of 2 holds.
  addSuggestion("e", 99, &list);
  EXPECT_EQ(Contents(list), (Items{{"e", 99}, {"a", 90}}));
}

TEST_F(SuggestionListTest, CapacityZeroHoldsNothing) {
  Make(0);
  addSuggestion("a", 90, &list);
  EXPECT_EQ(list.count, 0);
  SuggestionListFree(&list);
  // A negative capacity is still accepted by Make and, like 0, holds nothing.
  Make(-4);
  addSuggestion("a", 90, &list);
  EXPECT_EQ(list.count, 0);
}

TEST_F(SuggestionListTest, RemoveTakesOutTheOneItem) {
  Make(3);
  addSuggestion("only", 50, &list);
  removeSuggestion("only", &list);
  EXPECT_TRUE(Contents(list).empty());
  addSuggestion("a", 90, &list);
  addSuggestion("b", 80, &list);
  addSuggestion("c", 70, &list);
  removeSuggestion("B", &list);  // not the same text
  removeSuggestion("b", &list);
  EXPECT_EQ(Contents(list), (Items{{"a", 90}, {"c", 70}}));
}

TEST_F(SuggestionListTest, LongTextsAreCutTo63) {
  Make(2);
  std::string longText(80, 'x');
  addSuggestion(longText.c_str(), 50, &list);
  // The 81-character text and the 80-character one match once both are cut to 63, so the second
  // counts as a repeat and is not added.
  addSuggestion((longText + "y").c_str(), 50, &list);  // the same once cut
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(std::string(list.items[0].text), std::string(63, 'x'));
}

}  // namespace
