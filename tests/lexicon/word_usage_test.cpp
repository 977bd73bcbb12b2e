// Frequency lists for the lexicon compiler: parsing "word count" lines and
// turning counts into buckets.
#include "tools/lexc/word_usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WordUsage, ParsesWordsAndCounts) {
  lexc::UsageList list = lexc::ParseUsageList(
      "\xEF\xBB\xBFthe 1000\r\n\nof\t500.5\nthe 20\nOf 700\nbad\n 12\nword -3\nword 0\nx 1e400\n"
      "two words 8\ncaf\xC3\xA9 40\n",
      lexc::ListEncoding::kUtf8);
  EXPECT_EQ(list.counts.at("the"), 1000) << "the larger of two counts";
  EXPECT_EQ(list.counts.at("of"), 500.5);
  EXPECT_EQ(list.counts.at("Of"), 700);
  EXPECT_EQ(list.foldedCounts.at("of"), 700);
  EXPECT_EQ(list.counts.at("two words"), 8) << "the count is the last field";
  EXPECT_EQ(list.counts.at("caf\xE9"), 40) << "UTF-8 to code page 1252";
  EXPECT_EQ(list.largest, 1000);
  std::vector<std::size_t> rejectedLines;
  for (const lexc::RejectedWord& r : list.rejected) rejectedLines.push_back(r.line);
  EXPECT_EQ(rejectedLines, (std::vector<std::size_t>{6, 7, 8, 9, 10}));
}

TEST(WordUsage, BucketsFallATenthOfANaturalLogAStep) {
  lexc::UsageList list = lexc::ParseUsageList(
      "the 1000000\nhouse 367879.44\nEnglish 50\nenglish 100\nrare 0.000001\n",
      lexc::ListEncoding::kCp1252);
  const struct {
    const char* word;
    int bucket;
  } cases[] = {
      {"the", 255},      // the most common word
      {"The", 255},      // by its lower-case form
      {"house", 245},    // e times rarer: ten steps down
      {"English", 156},  // its own count: 255 + 10 ln(50 / 10^6) = 155.97
      {"ENGLISH", 163},  // the folded form's largest count: 255 + 10 ln(10^-4)
      {"rare", 1},       // far below: the least bucket of a listed word
      {"absent", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lexc::UsageBucket(list, c.word), c.bucket) << c.word;
}

}  // namespace

namespace {

// Ranked lists: a JSON array, the most common word first; rank r counts 1 / r.
TEST(WordUsage, RanksStandInForCounts) {
  lexc::UsageList list = lexc::ParseRankedList(
      "[\"Ich\",\"ist\",\"f\\u00fcr\",\"Stra\xC3\x9F" "e\",\"\\u4e2d\",\"ist\",\"sa\\\"y\"]");
  EXPECT_EQ(list.counts.at("Ich"), 1.0);
  EXPECT_EQ(list.foldedCounts.at("ich"), 1.0);
  EXPECT_EQ(list.counts.at("ist"), 0.5) << "the first rank of a word listed twice";
  EXPECT_EQ(list.counts.at("f\xFC" "r"), 1.0 / 3);
  EXPECT_EQ(list.counts.at("Stra\xDF" "e"), 0.25);
  EXPECT_EQ(list.counts.at("sa\"y"), 1.0 / 7);
  ASSERT_EQ(list.rejected.size(), 1u) << "a character code page 1252 lacks";
  EXPECT_EQ(list.rejected[0].line, 5u);
  EXPECT_EQ(list.largest, 1.0);
  EXPECT_EQ(lexc::UsageBucket(list, "Ich"), 255);
  EXPECT_EQ(lexc::UsageBucket(list, "ich"), 255) << "by its lower-cased form";
  EXPECT_EQ(lexc::UsageBucket(list, "ist"), 248);  // 255 + 10 ln(1/2), rounded
  EXPECT_TRUE(lexc::ParseRankedList("").counts.empty());
  EXPECT_TRUE(lexc::ParseRankedList("[\"unterminated").rejected.size() <= 1);
  lexc::ParseRankedList("[\"\\u12");  // cut inside an escape: nothing read past the end
}

}  // namespace
