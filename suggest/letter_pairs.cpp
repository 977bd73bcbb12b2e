// Checks of the letter-pair table (letter_pairs.h), made by the compiler.
#include "suggest/letter_pairs.h"

#include <array>

namespace {

using letter_pairs::kLetterPairs;
using letter_pairs::kLetters;

constexpr int CountAsymmetricPairs() {
  int count = 0;
  for (int row = 0; row < kLetters; ++row) {
    for (int column = row + 1; column < kLetters; ++column) {
      if (kLetterPairs[row][column] != kLetterPairs[column][row]) ++count;
    }
  }
  return count;
}

constexpr bool CreditsAreInRange() {
  for (int row = 0; row < kLetters; ++row) {
    for (int column = 0; column < kLetters; ++column) {
      int credit = kLetterPairs[row][column];
      if (row == column ? credit != 100 : (credit < 0 || credit >= 100)) return false;
    }
  }
  return true;
}

// A slip in transcribing the table shows up here: only the five pairs below
// may differ between the two directions.
static_assert(CountAsymmetricPairs() == 5);
static_assert(CreditsAreInRange());
static_assert(kLetterPairs['c' - 'a']['t' - 'a'] == 0 && kLetterPairs['t' - 'a']['c' - 'a'] == 20);
static_assert(kLetterPairs['d' - 'a']['t' - 'a'] == 20 && kLetterPairs['t' - 'a']['d' - 'a'] == 5);
static_assert(kLetterPairs['e' - 'a']['t' - 'a'] == 5 && kLetterPairs['t' - 'a']['e' - 'a'] == 10);
static_assert(kLetterPairs['g' - 'a']['t' - 'a'] == 10 && kLetterPairs['t' - 'a']['g' - 'a'] == 0);
static_assert(kLetterPairs['l' - 'a']['o' - 'a'] == 5 && kLetterPairs['o' - 'a']['l' - 'a'] == 0);

}  // namespace
