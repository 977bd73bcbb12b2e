// Recent word checks of a session, so that the words a text repeats are
// looked up in the lexicons once. A remembered check is used only while the
// session's lexicons and options are as they were when it was made, and only
// for a check under the same option words: every change of the lexicons or
// options raises the session's check generation (SessionForgetChecks), and
// checks remembered before it are never taken again.
#pragma once

#include <cstdint>

#include "engine/limits.h"

namespace word_memo_limits {
// Remembered checks: 16,384 sets of two, each set one cache line (1 MB in
// all). Over a long English text nearly nine words in ten are found again.
inline constexpr uint32_t kSets = 16384;
inline constexpr uint32_t kWays = 2;
// The room for a word and its NUL, and another word proposed for it with its
// NUL; checks that do not fit are made every time. Almost every word of a
// text fits.
inline constexpr uint32_t kTextSize = 23;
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

// The answer remembered for key in the session's check generation, if any.
bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoKey& key, WordMemoAnswer* answer);

// Remembers answer for key in the session's check generation; an answer too
// long to be kept is not remembered.
void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, const WordMemoAnswer& answer);
