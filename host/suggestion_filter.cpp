#include "host/suggestion_filter.h"

#include <cstring>

namespace {
// The plausible suggestions score at least this much and no more than
// kSuggestionSpread below the first.
constexpr int kFloor = 50;
}  // namespace

std::vector<const char*> PassingSuggestions(const char* list, std::size_t size,
                                            const int16_t* scores, int capacity,
                                            const char* repWord) {
  std::vector<const char*> passing;
  const char* end = list + size;
  const char* text = list;
  for (int i = 0; i < capacity && text < end && *text != '\0'; ++i) {
    std::size_t length = strnlen(text, static_cast<std::size_t>(end - text));
    if (length == static_cast<std::size_t>(end - text)) break;  // no NUL: not a text
    if (scores[i] < kFloor || scores[0] - scores[i] > kSuggestionSpread) break;
    if (std::strcmp(text, repWord) != 0) passing.push_back(text);
    text += length + 1;
  }
  return passing;
}
