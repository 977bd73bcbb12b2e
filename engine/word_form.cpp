/*
 * Copies a word into the working buffer, capped at the maximum word length, and with the
 * possessive option cuts a final 's or apostrophe before returning the new length.
 */
#include "engine/word_form.h"

#include "engine/char_class.h"
#include "engine/limits.h"
#include "engine/str_helpers.h"
#include "tirvak/talv.h"

uint32_t NormalizeWord(const char* word, uint32_t options, char* workingCopy) {
  uint32_t n = StrCopyN(workingCopy, talv_limits::kWordBufferSize, word, talv_limits::kMaxWordLength);
  // The n >= 2 test keeps a lone apostrophe. "James's" (7) becomes "James" (5), and "boss'"
  // becomes "boss".
  if ((options & TALV_STRIP_POSSESSIVES_OPT) != 0 && n >= 2) {
    auto at = [workingCopy](uint32_t i) { return static_cast<unsigned char>(workingCopy[i]); };
    if (IsApostrophe(at(n - 2)) && (at(n - 1) == 's' || at(n - 1) == 'S')) {
      n -= 2;
    } else if (IsApostrophe(at(n - 1))) {
      n -= 1;
    }
    workingCopy[n] = '\0';
  }
  return n;
}
