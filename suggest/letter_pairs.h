// How easily one letter is typed for another: the credit that the
// typographical similarity gives a position where the base letters differ.
#pragma once

#include <array>
#include <cstdint>

namespace letter_pairs {

inline constexpr int kLetters = 26;

// Row: the base letter typed in the misspelled word; column: the base letter
// the candidate has there. Letters that are easily confused earn most. The
// table is symmetric except in five pairs, on purpose:
// (c, t) 0 / (t, c) 20, (d, t) 20 / (t, d) 5, (e, t) 5 / (t, e) 10,
// (g, t) 10 / (t, g) 0, (l, o) 5 / (o, l) 0. The diagonal is never read:
// equal base letters are scored before the table is consulted.
inline constexpr std::array<std::array<int8_t, kLetters>, kLetters> kLetterPairs = {{
    //         a    b    c    d    e    f    g    h    i    j    k    l    m    n    o    p    q    r    s    t    u    v    w    x    y    z
    /* a */ {100,   0,   5,  15,  40,   0,   0,   0,  20,   0,   0,   0,   0,   0,  40,   0,  40,   0,  20,   0,  20,   0,  20,   0,   0,   0},
    /* b */ {  0, 100,   0,  15,   0,   5,  10,  15,   0,   0,   0,   5,   0,  20,  10,  20,   5,   0,   0,  10,   0,  20,   0,   0,   0,   0},
    /* c */ {  5,   0, 100,  20,  20,  10,   0,   0,   0,   0,  20,   0,   0,   0,  10,   0,  20,   0,  10,   0,   0,  20,   0,  20,   0,  20},
    /* d */ { 15,  15,  20, 100,  10,  20,   0,   0,   0,   0,   0,   5,   0,   0,   5,   5,   5,   5,  20,  20,   0,   0,   5,  10,   0,   0},
    /* e */ { 40,   0,  20,  10, 100,   0,   0,   0,  20,   0,   0,   0,   0,   0,  40,   0,   0,  20,  10,   5,  20,   0,  20,   0,   5,   0},
    /* f */ {  0,   5,  10,  20,   0, 100,  20,   0,   5,   0,   0,   0,   0,   0,   0,   5,   0,  10,  10,  10,   0,  30,   0,   0,   0,   0},
    /* g */ {  0,  10,   0,   0,   0,  20, 100,  20,   0,  20,   0,   0,   0,   0,   0,   0,   5,   5,   0,  10,   0,  10,   0,   0,   5,   0},
    /* h */ {  0,  15,   0,   0,   0,   0,  20, 100,   0,  20,  20,  10,   0,  10,   0,   0,   0,   0,   0,   0,   5,   0,   0,   0,  10,   0},
    /* i */ { 20,   0,   0,   0,  20,   5,   0,   0, 100,  25,  10,  25,   0,   0,  40,   0,   0,   0,   0,   5,  40,   0,   0,   0,   0,   0},
    /* j */ {  0,   0,   0,   0,   0,   0,  20,  20,  25, 100,  20,   0,  10,  10,   0,   0,   0,   0,   0,   0,  10,   0,   0,   0,   0,   0},
    /* k */ {  0,   0,  20,   0,   0,   0,   0,  20,  10,  20, 100,  30,  10,   0,   5,   0,  20,   0,   0,   0,   0,   0,   0,   0,   0,   0},
    /* l */ {  0,   5,   0,   5,   0,   0,   0,  10,  25,   0,  30, 100,   0,   0,   5,   0,   0,   5,   0,  20,   0,   0,   0,   0,   0,   0},
    /* m */ {  0,   0,   0,   0,   0,   0,   0,   0,   0,  10,  10,   0, 100,  60,   0,   0,   0,   0,   0,   0,   0,   0,  10,   0,   0,   0},
    /* n */ {  0,  20,   0,   0,   0,   0,   0,  10,   0,  10,   0,   0,  60, 100,   0,   0,   0,   0,   0,   0,  20,   0,   0,   0,   0,   0},
    /* o */ { 40,  10,  10,   5,  40,   0,   0,   0,  40,   0,   5,   0,   0,   0, 100,  30,  20,   0,   0,   0,  20,   0,  10,   0,   0,   0},
    /* p */ {  0,  20,   0,   5,   0,   5,   0,   0,   0,   0,   0,   0,   0,   0,  30, 100,  20,   0,   0,  20,   0,   0,   0,   0,   0,   0},
    /* q */ { 40,   5,  20,   5,   0,   0,   5,   0,   0,   0,  20,   0,   0,   0,  20,  20, 100,   0,   0,   0,   0,   0,  20,   0,   0,   0},
    /* r */ {  0,   0,   0,   5,  20,  10,   5,   0,   0,   0,   0,   5,   0,   0,   0,   0,   0, 100,   0,  20,   0,   0,   0,   0,   0,   0},
    /* s */ { 20,   0,  10,  20,  10,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 100,   0,   0,   0,  10,  20,   0,  25},
    /* t */ {  0,  10,  20,   5,  10,  10,   0,   0,   5,   0,   0,  20,   0,   0,   0,  20,   0,  20,   0, 100,   0,   0,   0,   0,  20,   0},
    /* u */ { 20,   0,   0,   0,  20,   0,   0,   5,  40,  10,   0,   0,   0,  20,  20,   0,   0,   0,   0,   0, 100,  20,  10,   0,  20,   0},
    /* v */ {  0,  20,  20,   0,   0,  30,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  20, 100,  20,   0,  10,   0},
    /* w */ { 20,   0,   0,   5,  20,   0,   0,   0,   0,   0,   0,   0,  10,   0,  10,   0,  20,   0,  10,   0,  10,  20, 100,   0,   0,   0},
    /* x */ {  0,   0,  20,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  20,   0,   0,   0,   0, 100,   0,  20},
    /* y */ {  0,   0,   0,   0,   5,   0,   5,  10,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  20,  20,  10,   0,   0, 100,   0},
    /* z */ {  0,   0,  20,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  25,   0,   0,   0,   0,  20,   0, 100},
}};

}  // namespace letter_pairs

// The credit for typing the base letter misspelledBase where the candidate has
// candidateBase (both lower-case a to z, as given by the base-letter table).
// A byte outside a to z, in particular 0 for a letter without a base letter,
// earns 0: the table has no row or column for it.
// In this header, so that the similarity measures, which ask for it at nearly
// every position of every candidate, have it inline.
inline int LetterPairCredit(uint8_t misspelledBase, uint8_t candidateBase) {
  // Eth and thorn (0xD0, 0xDE, 0xF0, 0xFE) are letters without a base letter;
  // no slip between them and a to z is common enough to reward, so they earn
  // nothing, like most pairs of the table.
  unsigned row = misspelledBase - unsigned{'a'};
  unsigned column = candidateBase - unsigned{'a'};
  if (row >= letter_pairs::kLetters || column >= letter_pairs::kLetters) return 0;
  return letter_pairs::kLetterPairs[row][column];
}
