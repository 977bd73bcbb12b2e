#include "engine/word_memo.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/str_helpers.h"

using word_memo_limits::kLongSets;
using word_memo_limits::kLongWays;
using word_memo_limits::kMaxLongWordLength;
using word_memo_limits::kWays;

WordMemo* WordMemoNew() {
  // Zeroed memory from the system, which a memo this large gets fresh: its
  // pages are not touched until checks are kept in them, so a short run pays
  // for none of its 544 KB. All zeros is an empty memo (stamp 0 is no entry's).
  void* block = std::calloc(1, sizeof(WordMemo) + alignof(WordMemo));
  if (block == nullptr) return nullptr;
  auto at = reinterpret_cast<std::uintptr_t>(block);
  at = (at + alignof(WordMemo) - 1) & ~std::uintptr_t{alignof(WordMemo) - 1};
  auto* memo = reinterpret_cast<WordMemo*>(at);
  memo->block = block;
  memo->stamp = 1;
  return memo;
}

void WordMemoDelete(WordMemo* memo) {
  if (memo != nullptr) std::free(memo->block);
}

void WordMemoRestamp(WordMemo* memo, uint64_t generation, uint32_t options, uint32_t sessionOptions) {
  memo->generation = generation;
  memo->options = options;
  memo->sessionOptions = sessionOptions;
  memo->stamp = static_cast<uint16_t>((memo->stamp + 1) & WordMemoEntry::kStampMask);
  if (memo->stamp == 0) {
    // Once the stamp has gone round, an old entry could look current again.
    std::memset(memo->sets, 0, sizeof memo->sets);
    std::memset(memo->longSets, 0, sizeof memo->longSets);
    memo->stamp = 1;
  }
}

bool WordMemoServesAfterChange(WordMemo* memo, uint64_t generation, const WordMemoKey& key) {
  if (key.options != key.sessionOptions) return false;
  WordMemoRestamp(memo, generation, key.options, key.sessionOptions);
  return true;
}

namespace {

// Whether a whole word buffer holds key's word: its first bytes, as many as
// the word's, equal the word's, and a NUL follows them. The buffer's bytes
// after the NUL are not looked at.
bool IsKeyWord(const char* buffer, const WordMemoKey& key) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  uint64_t head;
  uint32_t tail;
  std::memcpy(&head, buffer, sizeof head);
  std::memcpy(&tail, buffer + sizeof head, sizeof tail);
  const uint32_t length = key.length;
  const uint64_t headMask = length >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
  const uint32_t tailMask = length <= 8 ? 0 : length >= 12 ? ~uint32_t{0} : (uint32_t{1} << (8 * (length - 8))) - 1;
  return (head & headMask) == key.head && (tail & tailMask) == key.tail && buffer[length] == '\0';
}

}  // namespace

void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t result,
                  bool wroteOutputs, const char* otherWord, uint32_t pieceOffset) {
  if (!WordMemoServes(memo, generation, key)) return;
  if (result < 0 || result > 0xFF || pieceOffset > key.length) return;
  if (wroteOutputs && !IsKeyWord(otherWord, key)) return;
  // The first choice unless its set is full of current checks and the
  // second's is not; then the check used longest ago in it gives way. The
  // new one goes first.
  auto full = [memo](const WordMemoEntry* ways) {
    return (ways[kWays - 1].stampAndFlag & WordMemoEntry::kStampMask) == memo->stamp;
  };
  WordMemoEntry* ways = memo->sets[WordMemoSetOf(key, 0)].ways;
  WordMemoEntry* second = memo->sets[WordMemoSetOf(key, 1)].ways;
  if (full(ways) && !full(second)) ways = second;
  for (uint32_t way = kWays - 1; way > 0; --way) ways[way] = ways[way - 1];
  WordMemoEntry& entry = ways[0];
  entry.head = key.head;
  entry.tail = key.tail;
  entry.result = static_cast<uint8_t>(result);
  entry.pieceOffset = static_cast<uint8_t>(pieceOffset);
  entry.stampAndFlag = static_cast<uint16_t>(memo->stamp | (wroteOutputs ? WordMemoEntry::kWroteOutputs : 0));
}

bool WordMemoLongKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoLongKey* key) {
  uint32_t length = 0;
  while (length <= kMaxLongWordLength && word[length] != '\0') ++length;
  if (length <= word_memo_limits::kMaxWordLength || length > kMaxLongWordLength) return false;
  std::memset(key->padded, 0, sizeof key->padded);
  std::memcpy(key->padded, word, length);
  key->word = word;
  key->length = length;
  key->options = options;
  key->sessionOptions = sessionOptions;
  // FNV-1a over the word's characters.
  uint32_t hash = 2166136261u;
  for (uint32_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(word[i])) * 16777619u;
  key->hash = hash;
  return true;
}

namespace {

bool InStep(const WordMemo* memo, uint64_t generation, const WordMemoLongKey& key) {
  return memo->generation == generation && memo->options == key.options &&
         memo->sessionOptions == key.sessionOptions;
}

}  // namespace

bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoLongKey& key, int16_t* result,
                  char* otherWord, uint32_t* pieceOffset) {
  if (!InStep(memo, generation, key)) return false;
  WordMemoLongEntry* ways = memo->longSets[key.hash & (kLongSets - 1)].ways;
  for (uint32_t way = 0; way < kLongWays; ++way) {
    const WordMemoLongEntry entry = ways[way];
    if ((entry.stampAndFlag & WordMemoEntry::kStampMask) != memo->stamp ||
        std::memcmp(entry.padded, key.padded, sizeof key.padded) != 0) {
      continue;
    }
    *result = entry.result;
    if ((entry.stampAndFlag & WordMemoEntry::kWroteOutputs) != 0) {
      std::memcpy(otherWord, key.padded, sizeof key.padded);
      otherWord[kMaxLongWordLength] = '\0';
      if (pieceOffset != nullptr) *pieceOffset = entry.pieceOffset;
    }
    for (; way > 0; --way) ways[way] = ways[way - 1];
    ways[0] = entry;
    return true;
  }
  return false;
}

void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoLongKey& key, int16_t result,
                  bool wroteOutputs, const char* otherWord, uint32_t pieceOffset) {
  if (!InStep(memo, generation, key)) return;
  if (result < 0 || result > 0xFF || pieceOffset > key.length) return;
  if (wroteOutputs && StrCompare(otherWord, key.word) != 0) return;
  WordMemoLongEntry* ways = memo->longSets[key.hash & (kLongSets - 1)].ways;
  for (uint32_t way = kLongWays - 1; way > 0; --way) ways[way] = ways[way - 1];
  WordMemoLongEntry& entry = ways[0];
  std::memcpy(entry.padded, key.padded, sizeof entry.padded);
  entry.result = static_cast<uint8_t>(result);
  entry.pieceOffset = static_cast<uint8_t>(pieceOffset);
  entry.stampAndFlag = static_cast<uint16_t>(memo->stamp | (wroteOutputs ? WordMemoEntry::kWroteOutputs : 0));
  entry.unused = 0;
}
