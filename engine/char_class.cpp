#include "engine/char_class.h"

#include <array>

namespace {

struct ByteRange {
  unsigned first;
  unsigned last;
};

constexpr std::array<uint8_t, 256> BuildCharClass() {
  std::array<uint8_t, 256> table{};
  auto mark = [&table](ByteRange range, uint8_t bits) {
    for (unsigned c = range.first; c <= range.last; ++c) table[c] = bits;
  };
  // White space: tab, line feed, carriage return, space. The vertical tab,
  // the form feed and the no-break space 0xA0 are not white space.
  for (unsigned c : {0x09u, 0x0Au, 0x0Du, 0x20u}) table[c] = CC_SPACE;
  mark({0x30, 0x39}, CC_DIGIT);
  mark({0x41, 0x5A}, CC_LETTER | CC_UPPER);
  mark({0x61, 0x7A}, CC_LETTER | CC_LOWER);
  // 0xDF is upper case here: its lower-case partner is 0xFF.
  mark({0xC0, 0xD6}, CC_LETTER | CC_UPPER);
  mark({0xD8, 0xDF}, CC_LETTER | CC_UPPER);
  mark({0xE0, 0xF6}, CC_LETTER | CC_LOWER);
  mark({0xF8, 0xFF}, CC_LETTER | CC_LOWER);
  // Punctuation and symbols, both apostrophes (0x27, 0x92) among them.
  for (ByteRange range : {ByteRange{0x21, 0x2F}, ByteRange{0x3A, 0x40}, ByteRange{0x5B, 0x60},
                          ByteRange{0x7B, 0x7F}, ByteRange{0x92, 0x9B}, ByteRange{0xA1, 0xBF},
                          ByteRange{0xD7, 0xD7}, ByteRange{0xF7, 0xF7}}) {
    mark(range, CC_PUNCT);
  }
  // The ligature oe is a letter of French words (coeur, soeur, oeuvre written
  // with it): a word holding it is one word, not two pieces around a mark.
  table[0x8C] = CC_LETTER | CC_UPPER;
  table[0x9C] = CC_LETTER | CC_LOWER;
  return table;
}

// Each letter's partner of the other case: 0x20 apart, but for the oe
// ligature (0x8C, 0x9C) and 0xDF, whose partner is 0xFF.
constexpr std::array<uint8_t, 256> BuildCasePartner() {
  std::array<uint8_t, 256> classes = BuildCharClass();
  std::array<uint8_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    if ((classes[c] & CC_UPPER) != 0) {
      table[c] = static_cast<uint8_t>(c + 0x20);
    } else if ((classes[c] & CC_LOWER) != 0) {
      table[c] = static_cast<uint8_t>(c - 0x20);
    } else {
      table[c] = static_cast<uint8_t>(c);
    }
  }
  table[0x8C] = 0x9C;
  table[0x9C] = 0x8C;
  return table;
}

constexpr std::array<uint8_t, 256> BuildBaseLetter() {
  std::array<uint8_t, 256> table{};
  auto mark = [&table](unsigned first, unsigned last, uint8_t base) {
    for (unsigned c = first; c <= last; ++c) table[c] = base;
  };
  for (unsigned c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<uint8_t>(c + 0x20);
  for (unsigned c = 'a'; c <= 'z'; ++c) table[c] = static_cast<uint8_t>(c);
  // The accented letters of both cases share their base letter; 0xD0, 0xDE,
  // 0xF0 and 0xFE (eth and thorn) have none.
  for (unsigned caseOffset : {0x00u, 0x20u}) {
    mark(0xC0 + caseOffset, 0xC6 + caseOffset, 'a');
    mark(0xC7 + caseOffset, 0xC7 + caseOffset, 'c');
    mark(0xC8 + caseOffset, 0xCB + caseOffset, 'e');
    mark(0xCC + caseOffset, 0xCF + caseOffset, 'i');
    mark(0xD1 + caseOffset, 0xD1 + caseOffset, 'n');
    mark(0xD2 + caseOffset, 0xD6 + caseOffset, 'o');
    mark(0xD8 + caseOffset, 0xD8 + caseOffset, 'o');
    mark(0xD9 + caseOffset, 0xDC + caseOffset, 'u');
    mark(0xDD + caseOffset, 0xDD + caseOffset, 'y');
  }
  table[0xFF] = 'y';
  table[0xDF] = 's';
  return table;
}

}  // namespace

constinit const std::array<uint8_t, 256> charClass = BuildCharClass();
constinit const std::array<uint8_t, 256> baseLetter = BuildBaseLetter();
constinit const std::array<uint8_t, 256> casePartner = BuildCasePartner();

static_assert(BuildCharClass()[0xDF] == (CC_LETTER | CC_UPPER));
static_assert(BuildCharClass()[0xD7] == CC_PUNCT && BuildCharClass()[0xF7] == CC_PUNCT);
static_assert(BuildCharClass()[0xA0] == 0 && BuildCharClass()[0x0B] == 0);
static_assert(BuildBaseLetter()[0xDF] == 's' && BuildBaseLetter()[0xFF] == 'y');
static_assert(BuildCasePartner()[0xDF] == 0xFF && BuildCasePartner()[0xFF] == 0xDF);
static_assert(BuildCasePartner()[0x8C] == 0x9C && BuildCasePartner()[0x9C] == 0x8C);
