// The words one typing error away from a misspelled word: what a lexicon
// that joins words into compounds must be asked about, since its compounds
// are made at lookup and no word list holds them.
#pragma once

#include <functional>

// Calls visit for every text one edit away from word (at most 63
// characters): a character dropped, two neighbouring characters swapped, a
// character of letters put in anywhere or typed in place of another. letters
// is NUL-terminated; a text may come more than once.
void ForEachOneEdit(const char* word, const char* letters, const std::function<void(const char*)>& visit);
