// TIRVcheckWord and TIRVsuggest: single words.
#include <cstring>

#include "engine/limits.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/suggestion_filter.h"
#include "suggest/suggest.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {

// The result bits that hand the other word to the script. An auto-change
// is applied by whole-text checking, not proposed, so it is not among them.
constexpr int kOtherWordBits = CHECK_MISSPELLED | CHECK_CONDITIONAL_CHANGE | CHECK_UNCAPPED |
                               CHECK_MIXED_CASE | CHECK_MIXED_DIGITS;
static_assert(kOtherWordBits == 0x3D);

constexpr std::size_t kWordSize = talv_limits::kWordBufferSize;

}  // namespace

int32_t TIRVcheckWord(const HostCall& host) {
  if (host.paramCount() != 2) return ERR_PARAM_COUNT;
  char word[kWordSize];
  char otherWord[kWordSize] = {};
  host.text(TIRVAK_FIRST_PARAM_SLOT, word, sizeof word);
  int16_t result = TALV_CheckWord(g_host.sessionId, word, otherWord, sizeof otherWord);
  // The low byte alone is tested: an error code whose low byte has one of
  // the bits writes the other word too, as scripts have always seen it.
  if ((result & 0xff & kOtherWordBits) != 0) host.setText(TIRVAK_FIRST_PARAM_SLOT + 1, otherWord);
  return result;
}

int32_t TIRVsuggest(const HostCall& host) {
  int16_t count = host.paramCount();
  if (count < 3) return ERR_PARAM_COUNT;
  char badWord[kWordSize];
  host.text(TIRVAK_FIRST_PARAM_SLOT, badWord, sizeof badWord);
  int32_t depth = host.intParam(2);
  int16_t array = host.arrayRef(TIRVAK_FIRST_PARAM_SLOT + 2);
  int16_t columnCount = 0;
  int16_t column = 0;
  host.arrayInfo(array, 1, &columnCount, &column);

  int32_t written = 0;
  char repWord[kWordSize] = {};
  if (count >= 4) {
    host.text(TIRVAK_FIRST_PARAM_SLOT + 3, repWord, sizeof repWord);
    written = 1;
    host.arrayOp(ARRAY_OP_SET_SIZE, array, 1);
    host.setElement(array, 1, column, repWord);
  }

  // The depth reaches the engine as its 16 low bits, as a script passes it.
  char* list = g_host.suggestions;
  int16_t* scores = g_host.suggestionScores;
  list[0] = '\0';
  // Only what the filter below hands over is asked for.
  if (SuggestWithin(g_host.sessionId, badWord, static_cast<int16_t>(depth), list, sizeof g_host.suggestions, scores,
                    host_limits::kSuggestionCapacity, kSuggestionSpread) < 0) {
    list[0] = '\0';
  }

  for (const char* text : PassingSuggestions(list, sizeof g_host.suggestions, scores,
                                             host_limits::kSuggestionCapacity, repWord)) {
    ++written;
    host.arrayOp(ARRAY_OP_SET_SIZE, array, written);
    host.setElement(array, written, column, text);
  }
  return 0;
}
