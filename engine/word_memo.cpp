#include "engine/word_memo.h"

#include <cstdint>
#include <cstdlib>

#include "engine/str_helpers.h"

using word_memo_limits::kWays;

WordMemo* WordMemoNew() {
  // Zeroed memory from the system, which a memo this large gets fresh: its
  // pages are not touched until checks are kept in them, so a short run pays
  // for none of the 512 KB. All zeros is an empty memo (stamp 0 is no entry's).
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

void WordMemoRestamp(WordMemo* memo, uint64_t generation, const WordMemoKey& key) {
  memo->generation = generation;
  memo->options = key.options;
  memo->sessionOptions = key.sessionOptions;
  memo->stamp = static_cast<uint16_t>((memo->stamp + 1) & WordMemoEntry::kStampMask);
  if (memo->stamp == 0) {
    // Once the stamp has gone round, an old entry could look current again.
    std::memset(memo->sets, 0, sizeof memo->sets);
    memo->stamp = 1;
  }
}

void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, int16_t result,
                  bool wroteOutputs, const char* otherWord, uint32_t pieceOffset) {
  WordMemoSync(memo, generation, key);
  if (result < 0 || result > 0xFF || pieceOffset > key.length) return;
  if (wroteOutputs && StrCompare(otherWord, key.word) != 0) return;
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
