#include "suggest/suggestion_list.h"

#include <cstring>
#include <new>

#include "engine/str_helpers.h"

bool SuggestionListMake(SuggestionList* list, int16_t capacity) {
  if (capacity < 0) capacity = 0;
  list->items = new (std::nothrow) Suggestion[capacity > 0 ? capacity : 1];
  list->count = 0;
  list->capacity = list->items != nullptr ? capacity : 0;
  return list->items != nullptr;
}

void SuggestionListFree(SuggestionList* list) {
  delete[] list->items;
  list->items = nullptr;
  list->count = 0;
  list->capacity = 0;
}

void addSuggestion(const char* text, int16_t score, SuggestionList* list) {
  // An empty text is what ends the list handed back to the caller, so one
  // taken in (a change entry with no other word) would hide every suggestion
  // after it.
  if (list->capacity <= 0 || text[0] == '\0') return;
  bool full = list->count >= list->capacity;
  if (full && score <= list->items[list->count - 1].score) return;
  int16_t place = 0;
  while (place < list->count && list->items[place].score >= score) ++place;
  // Texts are compared as stored, that is cut to 63 characters.
  char stored[talv_limits::kWordBufferSize];
  StrCopy(stored, sizeof stored, text);
  for (int16_t i = 0; i < list->count; ++i) {
    if (StrCompare(list->items[i].text, stored) == 0) return;
  }
  int16_t last = full ? static_cast<int16_t>(list->count - 1) : list->count;
  std::memmove(&list->items[place + 1], &list->items[place],
               sizeof(Suggestion) * static_cast<std::size_t>(last - place));
  std::memcpy(list->items[place].text, stored, sizeof stored);
  list->items[place].score = score;
  if (!full) ++list->count;
}

void removeSuggestion(const char* text, SuggestionList* list) {
  for (int16_t i = 0; i < list->count; ++i) {
    if (StrCompare(list->items[i].text, text) == 0) {
      std::memmove(&list->items[i], &list->items[i + 1],
                   sizeof(Suggestion) * static_cast<std::size_t>(list->count - i - 1));
      --list->count;
      return;
    }
  }
}
