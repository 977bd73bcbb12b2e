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
// Remembered checks: 8,192 sets of four, each set one cache line (512 KB in
// all, which a processor's second-level cache holds). Over a long English
// text nine words in ten are found again.
inline constexpr uint32_t kSets = 8192;
inline constexpr uint32_t kWays = 4;
// The longest word remembered: words of up to 12 characters are 97 in 100
// of an English text. A check that proposes another word than the word
// itself is not remembered either: it is rare.
inline constexpr uint32_t kMaxWordLength = 12;
static_assert((kSets & (kSets - 1)) == 0, "the set is chosen by the low bits of the hash");
}  // namespace word_memo_limits

// The word and the two option words a check depends on, with their hash.
struct WordMemoKey {
  const char* word;
  // The word padded with NULs to 12 bytes, read as two numbers (first byte
  // lowest), so that keys compare in two steps.
  uint64_t head;
  uint32_t tail;
  uint32_t length;
  uint32_t options;         // the option word the check ran under
  uint32_t sessionOptions;  // the session's own, for the case rules
  uint32_t hash;
};

struct WordMemo;

// A memo with nothing remembered, or null when memory runs out.
WordMemo* WordMemoNew();
void WordMemoDelete(WordMemo* memo);

// Fills key for word; false when the word is too long to be remembered.
bool WordMemoKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoKey* key);

// The same for a word of known length in a whole word buffer (64 bytes)
// that holds NULs from the word's end to at least its 12th byte.
bool WordMemoKeyOfBuffer(const char* buffer, uint32_t length, uint32_t options, uint32_t sessionOptions,
                         WordMemoKey* key);

// The check remembered for key in the session's check generation, if any:
// its result, and, when the check wrote them (every word but one that
// normalises to nothing), the other word (into a whole word buffer) and the
// piece offset.
bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t* result,
                  char* otherWord, uint32_t* pieceOffset);

// Remembers a check for key in the session's check generation; one that
// proposes another word than the word itself is not remembered.
void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t result,
                  bool wroteOutputs, const char* otherWord, uint32_t pieceOffset);
