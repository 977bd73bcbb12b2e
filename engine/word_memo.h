// Recent word checks of a session, so that the words a text repeats are
// looked up in the lexicons once. A remembered check is used only under the
// same option words and while the session's lexicons and options are as they
// were: every change of them raises the session's check generation
// (SessionForgetChecks), and a check kept under an older generation is never
// taken again.
#pragma once

#include <cstdint>

#include "engine/limits.h"

namespace word_memo_limits {
// Remembered checks: 4,096 sets of two. Over a long English text about three
// words in four are found again; twice the room adds a few in a hundred.
inline constexpr uint32_t kSets = 4096;
inline constexpr uint32_t kWays = 2;
// Words and other words kept inline; longer ones are checked every time.
// Almost every word of a text is shorter.
inline constexpr uint32_t kTextSize = 32;
static_assert((kSets & (kSets - 1)) == 0, "the set is chosen by the low bits of the hash");
}  // namespace word_memo_limits

// The word and the two option words a check depends on, with their hash.
struct WordMemoKey {
  const char* word;
  uint32_t length;
  uint32_t options;         // the option word the check ran under
  uint32_t sessionOptions;  // the session's own, for the case rules
  uint32_t hash;
};

// What a check gave: its result bits and, when it wrote them (every word but
// one that normalises to nothing), the other word and the piece offset.
struct WordMemoAnswer {
  int16_t result;
  bool wroteOutputs;
  uint32_t pieceOffset;
  char otherWord[talv_limits::kWordBufferSize];
};

struct WordMemo;

// A memo with nothing remembered, or null when memory runs out.
WordMemo* WordMemoNew();
void WordMemoDelete(WordMemo* memo);

// Fills key for word; false when the word is too long to be remembered.
bool WordMemoKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoKey* key);

// The answer remembered for key under generation, if any.
bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoKey& key, WordMemoAnswer* answer);

// Remembers answer for key under generation; an other word too long to be
// kept inline is not remembered.
void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, const WordMemoAnswer& answer);
