// Letters counted as a bag, for floors under a weighted edit distance that
// need no table: each byte is counted under a class (its base letter, one
// class for every separator, or else the byte in lower case), and a byte of
// one class can become one of another only by an edit across classes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/char_class.h"

// A space, a hyphen or an apostrophe: what joins or parts words.
inline bool IsWordSeparator(uint8_t c) { return c == ' ' || c == '-' || IsApostrophe(c); }

// The class of each byte value. Case, accents and separators stay inside a
// class: the edits between them are the cheapest.
const std::array<uint8_t, 256>& LetterBagClasses();

// Two 32-bit sets standing for the classes of the bytes of a text: the bits
// of the classes met at least once, and of those met at least twice. The
// letters a to z each have a bit of their own, and the other classes share
// the rest; a bit stands for all the bytes of its classes.
struct LetterBagBits {
  uint32_t once = 0;
  uint32_t twice = 0;
};

LetterBagBits LetterBagBitsOf(const char* text, uint32_t length);

// The sets a word lacks: the bits it does not meet once, and twice.
inline LetterBagBits LetterBagLacks(LetterBagBits word) { return {~word.once, ~word.twice}; }

// At least how many bytes of a text (its bits) the bag of a word (the bits
// it lacks) lacks: a bit the word lacks once counts once where the text has
// it, and a bit the word lacks twice once more where the text has it twice.
// Over the bytes of a bit's classes, a text with c of them and a word with w
// differ thus by no more than max(0, c - w), and so do their classes by
// more.
//
// std::popcount is one instruction in code built for a processor that has
// one, and a call to a library routine otherwise: callers that run it for
// every word of a walk have a copy built for such a processor.
inline uint32_t LetterBagLacked(LetterBagBits text, LetterBagBits lacks) {
  uint64_t bits = uint64_t{text.once & lacks.once} | uint64_t{text.twice & lacks.twice} << 32;
  return static_cast<uint32_t>(std::popcount(bits));
}
