// Which suggestions of the engine's list TIRVsuggest hands to the script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How far below the first suggestion's score a suggestion may score and
// still be handed over.
inline constexpr int kSuggestionSpread = 20;

// The list holds up to capacity NUL-terminated texts one after another (an
// empty one ends it) within size bytes, with their scores. Taken in order,
// until one scores below 50 or more than 20 below the first; one equal to
// repWord is passed over.
std::vector<const char*> PassingSuggestions(const char* list, std::size_t size,
                                            const int16_t* scores, int capacity,
                                            const char* repWord);
