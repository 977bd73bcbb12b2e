// Letters counted as a bag, for floors under a weighted edit distance that
// need no table: each byte is counted under a class (its base letter, one
// class for every separator, or else the byte in lower case), and a byte of
// one class can become one of another only by an edit across classes.
#pragma once

#include <array>
#include <cstdint>

#include "engine/char_class.h"

// A space, a hyphen or an apostrophe: what joins or parts words.
inline bool IsWordSeparator(uint8_t c) { return c == ' ' || c == '-' || IsApostrophe(c); }

// The class of each byte value. Case, accents and separators stay inside a
// class: the edits between them are the cheapest.
const std::array<uint8_t, 256>& LetterBagClasses();

// A 32-bit set standing for the classes of the bytes of a text: the letters a
// to z each have a bit of their own, and the other classes share the rest.
// A bit that a word's set lacks thus stands only for classes the word lacks.
uint32_t LetterBagBits(const char* text, uint32_t length);

// How many bits of bits are set: the classes of a text whose bits the word's
// set lacks are at least this many of the text's bytes that the word's bag
// lacks.
inline uint32_t LetterBagCount(uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x55555555u);
  bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
  return (bits * 0x01010101u) >> 24;
}
