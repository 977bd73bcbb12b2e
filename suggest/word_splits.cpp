/*
 * Lists every two-word split of a word whose halves each pass the word check alone. Each split is
 * passed to the caller with both halves and the joined candidate.
 */
#include "suggest/word_splits.h"

#include "engine/limits.h"
#include "engine/str_helpers.h"
#include "engine/word_check.h"
#include "tirvak/talv.h"

void ForEachWordSplit(Session* session, const char* word,
                      const std::function<void(const char*, const char*, const char*)>& visit) {
  using talv_limits::kWordBufferSize;
  uint32_t length = StrLen(word);
  // k runs from 1 to length minus one, so neither half is ever empty; a word of 0 or 1 bytes
  // yields no call.
  for (uint32_t k = 1; k < length; ++k) {
    char left[kWordBufferSize];
    StrCopyN(left, sizeof left, word, k);
    if ((WordCheck(session, TALV_REPORT_SPELLING_OPT, left, nullptr, 0, nullptr) & CHECK_MISSPELLED) != 0) continue;
    const char* right = word + k;
    if ((WordCheck(session, TALV_REPORT_SPELLING_OPT, right, nullptr, 0, nullptr) & CHECK_MISSPELLED) != 0) continue;
    // One byte more than a word buffer, to leave room for the space.
    char candidate[kWordBufferSize + 1];
    StrCopy(candidate, sizeof candidate, left);
    StrCat(candidate, sizeof candidate, " ");
    StrCat(candidate, sizeof candidate, right);
    // left and candidate are arrays local to this pass of the loop, so visit must copy them to
    // keep them.
    visit(left, right, candidate);
  }
}
