// Recent word checks of a session, so that the words a text repeats are
// looked up in the lexicons once. A remembered check is used only while the
// session's lexicons and options are as they were when it was made, and only
// for a check under the same option words: every change of the lexicons or
// options raises the session's check generation (SessionForgetChecks), and
// checks remembered before it are never taken again.
//
// The layout and the look-up are in this header so that the look-up, made
// for every word of a text, is compiled into the word check.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/limits.h"
#include "platform/processor.h"

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
#include <immintrin.h>
#endif

namespace word_memo_limits {
// Remembered checks: 8,192 sets of four, each set one cache line (512 KB in
// all, which a processor's second-level cache holds). A word may lie in
// either of two sets that its hash names, the first preferred: with one set
// a word only, the sets that draw more than four of a text's frequent words
// lose some of them at every turn (6,000 of the Jargon File's 236,000 words
// on a second reading), with two nearly none (a few hundred). Over a long
// English text nine words in ten are found again.
inline constexpr uint32_t kSets = 8192;
inline constexpr uint32_t kWays = 4;
// The longest word remembered: words of up to 12 characters are 97 in 100
// of an English text. A check that proposes another word than the word
// itself is not remembered either: it is rare.
inline constexpr uint32_t kMaxWordLength = 12;
static_assert((kSets & (kSets - 1)) == 0, "the set is chosen by the low bits of the hash");
static_assert(kMaxWordLength == sizeof(uint64_t) + sizeof(uint32_t), "a word is kept as two numbers");
// Longer words, up to 26 characters, have a table of their own: 512 sets of
// two, each set one cache line (32 KB). They are three words in a hundred
// of an English text, but each takes a lexicon look-up several times as
// long as a short word's, and many recur (compatibility, implementation).
inline constexpr uint32_t kLongSets = 512;
inline constexpr uint32_t kLongWays = 2;
inline constexpr uint32_t kMaxLongWordLength = 26;
static_assert((kLongSets & (kLongSets - 1)) == 0, "the set is chosen by the low bits of the hash");
}  // namespace word_memo_limits

// The word and the two option words a check depends on, with their hash.
struct WordMemoKey {
  const char* word;
  // The word padded with NULs to 12 bytes, read as two numbers. Entries and
  // keys are made the same way, so the byte order does not matter; no word
  // has a NUL in it, so equal numbers are equal words.
  uint64_t head;
  uint32_t tail;
  uint32_t length;
  uint32_t options;         // the option word the check ran under
  uint32_t sessionOptions;  // the session's own, for the case rules
  uint32_t hash;
};

// One remembered check in 16 bytes; its other word is the word itself.
struct WordMemoEntry {
  uint64_t head;
  uint32_t tail;
  uint8_t result;
  uint8_t pieceOffset;
  uint16_t stampAndFlag;  // the memo's stamp when the check was kept (0: empty), and kWroteOutputs
  static constexpr uint16_t kWroteOutputs = 0x8000;  // the check wrote the other word and piece offset
  static constexpr uint16_t kStampMask = 0x7FFF;
};
static_assert(sizeof(WordMemoEntry) == 16);

struct alignas(64) WordMemoSet {
  WordMemoEntry ways[word_memo_limits::kWays];  // from the check used most recently to the one used longest ago
};
static_assert(sizeof(WordMemoSet) == 64);

// A word of 13 to 26 characters and the two option words, with their hash.
struct WordMemoLongKey {
  const char* word;
  char padded[word_memo_limits::kMaxLongWordLength];  // the word, then NULs
  uint32_t length;
  uint32_t options;
  uint32_t sessionOptions;
  uint32_t hash;
};

// One remembered check of a longer word in 32 bytes; its other word is the
// word itself.
struct WordMemoLongEntry {
  char padded[word_memo_limits::kMaxLongWordLength];
  uint8_t result;
  uint8_t pieceOffset;
  uint16_t stampAndFlag;  // as in WordMemoEntry
  uint16_t unused;
};
static_assert(sizeof(WordMemoLongEntry) == 32);

struct alignas(64) WordMemoLongSet {
  WordMemoLongEntry ways[word_memo_limits::kLongWays];  // the one used most recently first
};
static_assert(sizeof(WordMemoLongSet) == 64);

// Entries carry a 15-bit stamp rather than the session's generation and
// option words: the stamp moves on whenever any of the three differs from
// what the memo last saw, which outdates every entry at once.
struct WordMemo {
  uint64_t generation;
  uint32_t options;
  uint32_t sessionOptions;
  uint16_t stamp;
  void* block;  // the allocation the memo lies in
  WordMemoSet sets[word_memo_limits::kSets];
  WordMemoLongSet longSets[word_memo_limits::kLongSets];
};

// A memo with nothing remembered, or null when memory runs out.
WordMemo* WordMemoNew();
void WordMemoDelete(WordMemo* memo);

// Brings the memo's stamp up to date with the session and the key's option
// words.
void WordMemoRestamp(WordMemo* memo, uint64_t generation, uint32_t options, uint32_t sessionOptions);

// WordMemoServes for a key the memo is not up to date with.
bool WordMemoServesAfterChange(WordMemo* memo, uint64_t generation, const WordMemoKey& key);

// Whether the memo serves the check of key, brought up to date with the
// session first. It remembers the checks made under the session's own
// option words. A check under others (the block check's retry of a
// hyphenated word with its pieces joined) is made afresh and not kept:
// following it would outdate every remembered check, twice.
inline bool WordMemoServes(WordMemo* memo, uint64_t generation, const WordMemoKey& key) {
  return (memo->generation == generation && memo->options == key.options &&
          memo->sessionOptions == key.sessionOptions) ||
         WordMemoServesAfterChange(memo, generation, key);
}

// Finishes key from the word's 12 bytes (the word, then NULs) as two numbers.
inline void WordMemoFinishKey(uint64_t head, uint32_t tail, uint32_t length, uint32_t options,
                              uint32_t sessionOptions, const char* word, WordMemoKey* key) {
  key->head = head;
  key->tail = tail;
  key->word = word;
  key->length = length;
  key->options = options;
  key->sessionOptions = sessionOptions;
  const uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (uint64_t{tail} * 0xC2B2AE3D27D4EB4Full);
  key->hash = static_cast<uint32_t>(mixed >> 32);
}

// Fills key for word; false when the word is too long to be remembered. The
// word is read a byte at a time, since its memory may end with it, and each
// byte goes where a copy of the padded word would put it.
inline bool WordMemoKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoKey* key) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  const auto* w = reinterpret_cast<const unsigned char*>(word);
  uint64_t head = 0;
  uint32_t tail = 0;
  uint32_t length = 0;
  for (; w[length] != 0; ++length) {
    if (length == word_memo_limits::kMaxWordLength) return false;
    if (length < sizeof head) {
      head |= uint64_t{w[length]} << (8 * length);
    } else {
      tail |= uint32_t{w[length]} << (8 * (length - sizeof head));
    }
  }
  WordMemoFinishKey(head, tail, length, options, sessionOptions, word, key);
  return true;
}

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
// The same as WordMemoKeyOf on a processor with AVX-512: the C library finds
// the word's end, and one masked load reads the word's bytes and none after
// them. The byte loop's exit, at a length that changes from word to word,
// is a mispredicted branch for most words of a text; this has none.
[[gnu::target(TIRVAK_WIDE_VECTORS_TARGET)]] inline bool WordMemoKeyOfWide(const char* word, uint32_t options,
                                                                        uint32_t sessionOptions,
                                                                        WordMemoKey* key) {
  const std::size_t length = strnlen(word, word_memo_limits::kMaxWordLength + 1);
  if (length > word_memo_limits::kMaxWordLength) return false;
  const __m128i bytes = _mm_maskz_loadu_epi8(static_cast<__mmask16>((1u << length) - 1), word);
  const auto head = static_cast<uint64_t>(_mm_cvtsi128_si64(bytes));
  const auto tail = static_cast<uint32_t>(_mm_extract_epi32(bytes, 2));
  WordMemoFinishKey(head, tail, static_cast<uint32_t>(length), options, sessionOptions, word, key);
  return true;
}
#endif

// The same as WordMemoKeyOf for a word of known length in a whole word
// buffer (64 bytes) that holds NULs from the word's end to at least its 12th
// byte.
inline bool WordMemoKeyOfBuffer(const char* buffer, uint32_t length, uint32_t options, uint32_t sessionOptions,
                                WordMemoKey* key) {
  if (length > word_memo_limits::kMaxWordLength) return false;
  uint64_t head;
  uint32_t tail;
  std::memcpy(&head, buffer, sizeof head);
  std::memcpy(&tail, buffer + sizeof head, sizeof tail);
  WordMemoFinishKey(head, tail, length, options, sessionOptions, buffer, key);
  return true;
}

// The set of the key's first (choice 0) or second choice: two slices of its
// hash. They may be the same set, which then is simply looked at twice.
inline uint32_t WordMemoSetOf(const WordMemoKey& key, int choice) {
  constexpr uint32_t kSetBits = std::countr_zero(word_memo_limits::kSets);
  return (choice == 0 ? key.hash : key.hash >> kSetBits) & (word_memo_limits::kSets - 1);
}

// The check remembered for key in the session's check generation, if any:
// its result, and, when the check wrote them (every word but one that
// normalises to nothing), the other word (into a whole word buffer) and the
// piece offset.
inline bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t* result,
                         char* otherWord, uint32_t* pieceOffset) {
  if (!WordMemoServes(memo, generation, key)) return false;
  for (int choice = 0; choice < 2; ++choice) {
    WordMemoEntry* ways = memo->sets[WordMemoSetOf(key, choice)].ways;
    for (uint32_t way = 0; way < word_memo_limits::kWays; ++way) {
      const WordMemoEntry entry = ways[way];
      if (entry.head != key.head || entry.tail != key.tail ||
          (entry.stampAndFlag & WordMemoEntry::kStampMask) != memo->stamp) {
        continue;
      }
      *result = entry.result;
      if ((entry.stampAndFlag & WordMemoEntry::kWroteOutputs) != 0) {
        // The word with NULs after it: its padded form and one NUL more.
        std::memcpy(otherWord, &key.head, sizeof key.head);
        std::memcpy(otherWord + sizeof key.head, &key.tail, sizeof key.tail);
        otherWord[word_memo_limits::kMaxWordLength] = '\0';
        if (pieceOffset != nullptr) *pieceOffset = entry.pieceOffset;
      }
      // The check used most recently goes first.
      for (; way > 0; --way) ways[way] = ways[way - 1];
      ways[0] = entry;
      return true;
    }
  }
  return false;
}

// Remembers a check for key in the session's check generation; one that
// proposes another word than the word itself is not remembered. otherWord
// is a whole word buffer (64 bytes) when wroteOutputs is true.
void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t result,
                  bool wroteOutputs, const char* otherWord, uint32_t pieceOffset);

// The same three for a word of 13 to 26 characters; WordMemoLongKeyOf is
// false for any other. These never move the memo's stamp on: a check under
// other option words than the memo's (a caller's retry with other options)
// is made afresh and not kept, rather than outdating every short word.
bool WordMemoLongKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoLongKey* key);
bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoLongKey& key, int16_t* result,
                  char* otherWord, uint32_t* pieceOffset);
void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoLongKey& key, int16_t result,
                  bool wroteOutputs, const char* otherWord, uint32_t pieceOffset);
