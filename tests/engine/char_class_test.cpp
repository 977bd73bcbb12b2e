/*
 * Checks the byte classification table charClass against a range-by-range copy of it, the ToLower
 * and ToUpper case mapping over all 256 bytes, and the baseLetter table that gives an accented
 * letter's plain lower-case letter or 0.
 */
#include "engine/char_class.h"

#include <gtest/gtest.h>

namespace {

// One expected row: an inclusive byte range first..last whose bytes must all carry exactly these
// class bits.
struct ClassRange {
  unsigned first;
  unsigned last;
  uint8_t bits;
};

// The class table written out by ranges; every byte falls in exactly one row.
const ClassRange kRanges[] = {
    {0x00, 0x08, 0},
    {0x09, 0x0A, CC_SPACE},
    {0x0B, 0x0C, 0},
    {0x0D, 0x0D, CC_SPACE},
    {0x0E, 0x1F, 0},
    {0x20, 0x20, CC_SPACE},
    {0x21, 0x2F, CC_PUNCT},
    {0x30, 0x39, CC_DIGIT},
    {0x3A, 0x40, CC_PUNCT},
    {0x41, 0x5A, CC_LETTER | CC_UPPER},
    {0x5B, 0x60, CC_PUNCT},
    {0x61, 0x7A, CC_LETTER | CC_LOWER},
    {0x7B, 0x7F, CC_PUNCT},
    {0x80, 0x8B, 0},
    {0x8C, 0x8C, CC_LETTER | CC_UPPER},
    {0x8D, 0x91, 0},
    {0x92, 0x9B, CC_PUNCT},
    {0x9C, 0x9C, CC_LETTER | CC_LOWER},
    {0x9D, 0xA0, 0},
    {0xA1, 0xBF, CC_PUNCT},
    {0xC0, 0xD6, CC_LETTER | CC_UPPER},
    {0xD7, 0xD7, CC_PUNCT},
    {0xD8, 0xDF, CC_LETTER | CC_UPPER},
    {0xE0, 0xF6, CC_LETTER | CC_LOWER},
    {0xF7, 0xF7, CC_PUNCT},
    {0xF8, 0xFF, CC_LETTER | CC_LOWER},
};

// next is the byte the row must start at, so a gap or overlap between rows fails the ASSERT; after
// the last row, 0xF8..0xFF, next is 0xFF + 1 = 256.
TEST(CharClass, EveryByteHasTheClassOfItsRange) {
  unsigned next = 0;
  for (const ClassRange& range : kRanges) {
    ASSERT_EQ(range.first, next) << "ranges must cover every byte once";
    for (unsigned c = range.first; c <= range.last; ++c) {
      EXPECT_EQ(charClass[c], range.bits) << "byte 0x" << std::hex << c;
    }
    next = range.last + 1;
  }
  EXPECT_EQ(next, 256u);
}

// The spot cases pin pairs such as 0xDF and 0xFF, while 0xD7 and 0xF7, classed as punctuation, map
// to themselves; the sweep then requires every upper letter to survive a lower-then-upper round
// trip, and every lower letter the reverse.
TEST(CharClass, CaseMappingPairsLettersAndLeavesTheRest) {
  struct Case {
    unsigned char in, lower, upper;
  } cases[] = {
      {'A', 'a', 'A'},   {'z', 'z', 'Z'},   {0xDF, 0xFF, 0xDF}, {0xFF, 0xFF, 0xDF},
      {0xC9, 0xE9, 0xC9}, {0xE9, 0xE9, 0xC9}, {0xD7, 0xD7, 0xD7}, {0xF7, 0xF7, 0xF7},
      {'5', '5', '5'},   {0x92, 0x92, 0x92}, {0x8A, 0x8A, 0x8A}, {0x9A, 0x9A, 0x9A},
      {0x8C, 0x9C, 0x8C}, {0x9C, 0x9C, 0x8C},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToLower(c.in), c.lower) << std::hex << int(c.in);
    EXPECT_EQ(ToUpper(c.in), c.upper) << std::hex << int(c.in);
  }
  for (unsigned c = 0; c < 256; ++c) {
    unsigned char b = static_cast<unsigned char>(c);
    if (IsUpper(b)) {
      EXPECT_EQ(ToUpper(ToLower(b)), b);
    }
    if (IsLower(b)) {
      EXPECT_EQ(ToLower(ToUpper(b)), b);
    }
  }
}

// A base of 0 means none: letters such as 0xD0, 0xDE, 0xF0 and 0xFE map to 0, as do digits and
// punctuation.
TEST(CharClass, BaseLetters) {
  struct Case {
    unsigned char in, base;
  } cases[] = {
      {'Q', 'q'},  {'q', 'q'},  {0xC0, 'a'}, {0xE6, 'a'}, {0xC7, 'c'}, {0xE7, 'c'},
      {0xCB, 'e'}, {0xEC, 'i'}, {0xD1, 'n'}, {0xF1, 'n'}, {0xD8, 'o'}, {0xF6, 'o'},
      {0xDC, 'u'}, {0xFD, 'y'}, {0xFF, 'y'}, {0xDF, 's'}, {0xD0, 0},   {0xD7, 0},
      {0xDE, 0},   {0xF0, 0},   {0xF7, 0},   {0xFE, 0},   {'1', 0},    {0x92, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(baseLetter[c.in], c.base) << std::hex << int(c.in);
}

}  // namespace
