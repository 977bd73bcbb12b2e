/*
 * Tests the helpers that shape a replacement word after the word checked. TransferCase copies its
 * capitalisation, RestorePossessive puts back its possessive ending, IsMixedCase flags capitals
 * after the first character, and NextPiece splits text at hyphens or apostrophes when those
 * options are on.
 */
#include "engine/word_case.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tirvak/talv.h"

namespace {

// Capitals with no lower-case letter raise the other word whole, but a single capital raises only
// its first letter. A word with no capitals leaves the other word as stored.
TEST(TransferCase, FollowsTheCheckedWord) {
  struct Case {
    const char* word;
    const char* other;
    const char* result;
  } cases[] = {
      {"teh", "the", "the"},       {"Teh", "the", "The"},     {"TEH", "the", "THE"},
      {"T", "the", "The"},         // one capital alone only raises the first letter
      {"teh", "The", "The"},       // a lower-case word leaves the other word as stored
      {"Paris", "paris", "Paris"}, // same word folded, capital first: raised
      {"paris", "PARIS", "PARIS"}, // same word folded, lower first: unchanged
      {"TEH2", "the", "THE"},      // digits are not lower-case letters
      {"\xC9T\xC9", "\xE9t\xE9", "\xC9T\xC9"},
      {"", "x", "x"},
  };
  for (const Case& c : cases) {
    char other[64];
    std::strcpy(other, c.other);
    TransferCase(c.word, other);
    EXPECT_STREQ(other, c.result) << c.word << " -> " << c.other;
  }
}

// The ending keeps the checked word's apostrophe byte and case, but an apostrophe alone after a
// letter other than s is dropped. A size of 5 cuts "the's" to "the'".
TEST(RestorePossessive, AppendsTheEndingAsWritten) {
  struct Case {
    const char* word;
    const char* text;
    uint32_t size;
    const char* result;
  } cases[] = {
      {"teh's", "the", 64, "the's"},  {"TEH'S", "THE", 64, "THE'S"},
      {"dog\x92s", "cat", 64, "cat\x92s"}, {"dogs'", "cats", 64, "cats'"},
      {"dogS'", "cats", 64, "cats'"}, {"dog'", "cat", 64, "cat"},  // not restored
      {"s", "x", 64, "x"},            {"'s", "", 64, "'s"},
      {"teh's", "the", 5, "the'"},    // cut at the buffer
      {"plain", "other", 64, "other"},
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, c.text);
    RestorePossessive(c.word, text, c.size);
    EXPECT_STREQ(text, c.result) << c.word;
  }
}

// Only characters after the first count: any lower-case letter together with any capital makes a
// word mixed, as "o'Neil" and "12aB" show.
TEST(IsMixedCase, FirstCharacterNeverCounts) {
  struct Case {
    const char* word;
    bool mixed;
  } cases[] = {
      {"McDonald", true}, {"iPhone", true}, {"heLLo", true}, {"Hello", false},
      {"HELLO", false},   {"hELLO", false}, {"", false},     {"a", false},
      {"x-1y", false},    {"o'Neil", true}, {"12aB", true},  {"A\xE9\xC9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMixedCase(c.word), c.mixed) << c.word;
}

// The return is the offset just past the separator, or the text length when none is on. The piece
// is cut to 63 characters while the return still covers the whole text.
TEST(NextPiece, CutsAtTheSeparatorsThatAreOn) {
  const uint32_t hyphens = TALV_SPLIT_HYPHENATED_WORDS_OPT;
  const uint32_t apostrophes = TALV_SPLIT_CONTRACTED_WORDS_OPT;
  struct Case {
    const char* text;
    uint32_t options;
    const char* piece;
    uint32_t next;
  } cases[] = {
      {"hello-book", hyphens, "hello", 6},
      {"hello-book", apostrophes, "hello-book", 10},
      {"don't", apostrophes, "don", 4},
      {"don\x92t", apostrophes, "don", 4},
      {"don't", hyphens, "don't", 5},
      {"-x", hyphens, "", 1},
      {"x-", hyphens, "x", 2},
      {"", hyphens | apostrophes, "", 0},
  };
  for (const Case& c : cases) {
    char piece[64];
    EXPECT_EQ(NextPiece(c.text, c.options, piece), c.next) << c.text;
    EXPECT_STREQ(piece, c.piece) << c.text;
  }
  std::string longText(100, 'q');
  char piece[64];
  EXPECT_EQ(NextPiece(longText.c_str(), hyphens, piece), 100u);
  EXPECT_EQ(std::strlen(piece), 63u) << "a piece never exceeds 63 characters";
}

}  // namespace
