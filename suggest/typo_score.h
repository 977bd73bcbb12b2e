// Typographical similarity: how likely a candidate word is what the writer
// meant when typing the misspelled word.
#pragma once

#include <cstdint>

// Walks both words position by position: an equal byte earns 100; a
// difference in case alone 95, in accent alone 90 (both at once 185); two
// neighbours swapped 120 over two positions; a letter too many or too few 50;
// other letters the credit of the letter-pair table. The sum is divided by the
// number of positions, so identical words score 100 and the score can exceed
// 100 (at most 185). 0 when the misspelled word or the candidate is empty, or
// when nothing earned anything. Reads each word only up to its NUL.
int16_t typoScore(const char* misspelled, const char* candidate);
