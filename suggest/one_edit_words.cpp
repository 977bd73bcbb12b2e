/*
 * Builds each one-edit text in one reused buffer and passes it to visit, in four passes: drops,
 * neighbour swaps, substitutions, then insertions. The buffer is rewritten after each call, so
 * visit sees a text only while it runs.
 */
#include "suggest/one_edit_words.h"

#include <cstring>

#include "engine/limits.h"
#include "engine/str_helpers.h"

void ForEachOneEdit(const char* word, const char* letters, const std::function<void(const char*)>& visit) {
  using talv_limits::kWordBufferSize;
  uint32_t length = StrLen(word);
  if (length == 0 || length >= kWordBufferSize) return;
  uint32_t letterCount = StrLen(letters);
  char edited[kWordBufferSize + 1];
  // Dropped.
  for (uint32_t p = 0; p < length; ++p) {
    if (p > 0 && word[p] == word[p - 1]) continue;  // the same text as dropping the one before
    std::memcpy(edited, word, p);
    // Copying length - p bytes takes the NUL along, so "abc" with p = 1 becomes "ac".
    std::memcpy(edited + p, word + p + 1, length - p);
    visit(edited);
  }
  // Swapped.
  std::memcpy(edited, word, length + 1);
  for (uint32_t p = 0; p + 1 < length; ++p) {
    if (word[p] == word[p + 1]) continue;
    edited[p] = word[p + 1];
    edited[p + 1] = word[p];
    visit(edited);
    // Restoring both bytes leaves edited equal to word for the next swap and for the substitution
    // pass.
    edited[p] = word[p];
    edited[p + 1] = word[p + 1];
  }
  // Typed instead.
  for (uint32_t p = 0; p < length; ++p) {
    for (uint32_t k = 0; k < letterCount; ++k) {
      if (letters[k] == word[p]) continue;
      edited[p] = letters[k];
      visit(edited);
    }
    edited[p] = word[p];
  }
  // Put in, when there is room for one more.
  if (length + 1 >= kWordBufferSize) return;
  for (uint32_t p = 0; p <= length; ++p) {
    std::memcpy(edited, word, p);
    // The tail moves one place right with its NUL, leaving a gap at p: "ab" with p = 1 becomes
    // "a?b".
    std::memcpy(edited + p + 1, word + p, length - p + 1);
    for (uint32_t k = 0; k < letterCount; ++k) {
      edited[p] = letters[k];
      visit(edited);
    }
  }
}
