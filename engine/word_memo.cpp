#include "engine/word_memo.h"

#include <cstring>
#include <new>

#include "engine/str_helpers.h"

namespace {

using word_memo_limits::kMaxWordLength;
using word_memo_limits::kSets;
using word_memo_limits::kWays;

constexpr uint16_t kWroteOutputs = 0x8000;  // with the stamp: the check wrote the other word and piece offset
constexpr uint16_t kStampMask = 0x7FFF;

// One remembered check in 16 bytes; its other word is the word itself. The
// word is kept as the key holds it: padded with NULs to 12 bytes, which no
// word has in it.
struct Entry {
  uint64_t head;
  uint32_t tail;
  uint8_t result;
  uint8_t pieceOffset;
  uint16_t stampAndFlag;  // the memo's stamp when the check was kept (0: empty), and kWroteOutputs
};
static_assert(sizeof(Entry) == 16);

struct alignas(64) Set {
  Entry ways[kWays];  // from the check used most recently to the one used longest ago
};
static_assert(sizeof(Set) == 64);

}  // namespace

// Entries carry a 15-bit stamp rather than the session's generation and
// option words: the stamp moves on whenever any of the three differs from
// what the memo last saw, which outdates every entry at once.
struct WordMemo {
  uint64_t generation;
  uint32_t options;
  uint32_t sessionOptions;
  uint16_t stamp;
  Set sets[kSets];
};

namespace {

// Brings the stamp up to date with the session; entries of any other stamp
// are not taken.
void Sync(WordMemo* memo, uint64_t generation, const WordMemoKey& key) {
  if (memo->generation == generation && memo->options == key.options &&
      memo->sessionOptions == key.sessionOptions) {
    return;
  }
  memo->generation = generation;
  memo->options = key.options;
  memo->sessionOptions = key.sessionOptions;
  memo->stamp = static_cast<uint16_t>((memo->stamp + 1) & kStampMask);
  if (memo->stamp == 0) {
    // Once the stamp has gone round, an old entry could look current again.
    std::memset(memo->sets, 0, sizeof memo->sets);
    memo->stamp = 1;
  }
}

bool Holds(const Entry& entry, uint16_t stamp, const WordMemoKey& key) {
  return entry.head == key.head && entry.tail == key.tail && (entry.stampAndFlag & kStampMask) == stamp;
}

// The word's 12 bytes (the word, then NULs) as two numbers, and the hash.
static_assert(kMaxWordLength == sizeof(uint64_t) + sizeof(uint32_t));
void FinishKey(const unsigned char* padded, uint32_t length, uint32_t options, uint32_t sessionOptions,
               const char* word, WordMemoKey* key) {
  // Entries and keys are made the same way, so the byte order of the two
  // numbers does not matter.
  uint64_t head;
  uint32_t tail;
  std::memcpy(&head, padded, sizeof head);
  std::memcpy(&tail, padded + sizeof head, sizeof tail);
  key->word = word;
  key->head = head;
  key->tail = tail;
  key->length = length;
  key->options = options;
  key->sessionOptions = sessionOptions;
  const uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (uint64_t{tail} * 0xC2B2AE3D27D4EB4Full);
  key->hash = static_cast<uint32_t>(mixed >> 32);
}

// Puts way `way` of the set first, the ones before it one place down.
void MoveToFront(Entry* ways, uint32_t way) {
  const Entry moved = ways[way];
  for (; way > 0; --way) ways[way] = ways[way - 1];
  ways[0] = moved;
}

}  // namespace

WordMemo* WordMemoNew() {
  auto* memo = new (std::nothrow) WordMemo{};
  if (memo != nullptr) memo->stamp = 1;
  return memo;
}

void WordMemoDelete(WordMemo* memo) { delete memo; }

bool WordMemoKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoKey* key) {
  unsigned char padded[kMaxWordLength] = {};
  uint32_t length = 0;
  while (word[length] != '\0') {
    if (length == kMaxWordLength) return false;
    padded[length] = static_cast<unsigned char>(word[length]);
    ++length;
  }
  FinishKey(padded, length, options, sessionOptions, word, key);
  return true;
}

bool WordMemoKeyOfBuffer(const char* buffer, uint32_t length, uint32_t options, uint32_t sessionOptions,
                         WordMemoKey* key) {
  if (length > kMaxWordLength) return false;
  FinishKey(reinterpret_cast<const unsigned char*>(buffer), length, options, sessionOptions, buffer, key);
  return true;
}

bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t* result,
                  char* otherWord, uint32_t* pieceOffset) {
  Sync(memo, generation, key);
  Entry* ways = memo->sets[key.hash & (kSets - 1)].ways;
  for (uint32_t way = 0; way < kWays; ++way) {
    const Entry& entry = ways[way];
    if (!Holds(entry, memo->stamp, key)) continue;
    *result = entry.result;
    if ((entry.stampAndFlag & kWroteOutputs) != 0) {
      // The word with NULs after it: its padded form and one NUL more.
      std::memcpy(otherWord, &key.head, sizeof key.head);
      std::memcpy(otherWord + sizeof key.head, &key.tail, sizeof key.tail);
      otherWord[kMaxWordLength] = '\0';
      if (pieceOffset != nullptr) *pieceOffset = entry.pieceOffset;
    }
    if (way != 0) MoveToFront(ways, way);
    return true;
  }
  return false;
}

void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t result,
                  bool wroteOutputs, const char* otherWord, uint32_t pieceOffset) {
  Sync(memo, generation, key);
  if (result < 0 || result > 0xFF || pieceOffset > key.length) return;
  if (wroteOutputs && StrCompare(otherWord, key.word) != 0) return;
  Entry* ways = memo->sets[key.hash & (kSets - 1)].ways;
  // The check used longest ago gives way.
  MoveToFront(ways, kWays - 1);
  Entry& entry = ways[0];
  entry.head = key.head;
  entry.tail = key.tail;
  entry.result = static_cast<uint8_t>(result);
  entry.pieceOffset = static_cast<uint8_t>(pieceOffset);
  entry.stampAndFlag = static_cast<uint16_t>(memo->stamp | (wroteOutputs ? kWroteOutputs : 0));
}
