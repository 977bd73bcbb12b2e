// How easily one letter is typed for another: the credit that the
// typographical similarity gives a position where the base letters differ.
#pragma once

#include <cstdint>

// The credit for typing the base letter misspelledBase where the candidate has
// candidateBase (both lower-case a to z, as given by the base-letter table).
// A byte outside a to z, in particular 0 for a letter without a base letter,
// earns 0: the table has no row or column for it.
int LetterPairCredit(uint8_t misspelledBase, uint8_t candidateBase);
