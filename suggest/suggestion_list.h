// The bounded list of suggestions of one search: highest score first, the
// earlier of equal scores first, no text twice.
#pragma once

#include <cstdint>

#include "engine/limits.h"

struct Suggestion {
  char text[talv_limits::kWordBufferSize];  // cut to 63 characters
  int16_t score;
};

struct SuggestionList {
  Suggestion* items;
  int16_t count;
  int16_t capacity;  // fixed when the list is made
};

// Makes an empty list with room for capacity items (a negative capacity
// counts as 0). False when the memory cannot be had.
bool SuggestionListMake(SuggestionList* list, int16_t capacity);
void SuggestionListFree(SuggestionList* list);

// Puts text in after every item scoring at least as much. A text already in
// the list keeps its place and first score; in a full list a score no higher
// than the last item's is refused, and a higher one pushes the last item out.
// An empty text is refused.
void addSuggestion(const char* text, int16_t score, SuggestionList* list);

// Takes out the first item with exactly this text, if there is one.
void removeSuggestion(const char* text, SuggestionList* list);
