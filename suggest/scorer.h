// The one signature of the similarity measures, so that the suggestion search
// and the compressed-lexicon walk can be handed either measure as their scorer.
#pragma once

#include <cstdint>

// (misspelled word, candidate) -> similarity, 100 for identical words and 0
// for words with nothing in common; never negative. Both words are
// NUL-terminated code page 1252 strings of any length; neither is changed.
using SuggestScorer = int16_t (*)(const char* misspelled, const char* candidate);
