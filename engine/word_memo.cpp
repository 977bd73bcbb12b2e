#include "engine/word_memo.h"

#include <cstring>
#include <new>

namespace {

using word_memo_limits::kSets;
using word_memo_limits::kTextSize;
using word_memo_limits::kWays;

struct Entry {
  uint64_t generation;  // 0: empty; sessions start at generation 1
  uint32_t options;
  uint32_t sessionOptions;
  uint32_t pieceOffset;
  int16_t result;
  uint8_t length;  // of word
  uint8_t wroteOutputs;
  char word[kTextSize];       // NUL-terminated
  char otherWord[kTextSize];  // NUL-terminated
};

bool Matches(const Entry& entry, uint64_t generation, const WordMemoKey& key) {
  return entry.generation == generation && entry.length == key.length && entry.options == key.options &&
         entry.sessionOptions == key.sessionOptions && std::memcmp(entry.word, key.word, key.length) == 0;
}

}  // namespace

// Way 0 of a set holds the check used most recently.
struct WordMemo {
  Entry entries[kSets][kWays];
};

WordMemo* WordMemoNew() { return new (std::nothrow) WordMemo{}; }

void WordMemoDelete(WordMemo* memo) { delete memo; }

bool WordMemoKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoKey* key) {
  // FNV-1a over the bytes, then the option words mixed in.
  uint32_t hash = 2166136261u;
  uint32_t length = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(word); *p != '\0'; ++p) {
    if (++length >= kTextSize) return false;
    hash = (hash ^ *p) * 16777619u;
  }
  hash ^= options * 0x9E3779B1u;
  hash ^= sessionOptions * 0x85EBCA77u;
  hash ^= hash >> 15;
  *key = WordMemoKey{word, length, options, sessionOptions, hash};
  return true;
}

bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoKey& key, WordMemoAnswer* answer) {
  Entry* set = memo->entries[key.hash & (kSets - 1)];
  for (uint32_t way = 0; way < kWays; ++way) {
    if (!Matches(set[way], generation, key)) continue;
    if (way != 0) {
      const Entry found = set[way];
      std::memmove(&set[1], &set[0], sizeof(Entry) * way);
      set[0] = found;
    }
    const Entry& entry = set[0];
    answer->result = entry.result;
    answer->wroteOutputs = entry.wroteOutputs != 0;
    answer->pieceOffset = entry.pieceOffset;
    std::memcpy(answer->otherWord, entry.otherWord, kTextSize);
    return true;
  }
  return false;
}

void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, const WordMemoAnswer& answer) {
  const std::size_t otherLength = answer.wroteOutputs ? strnlen(answer.otherWord, kTextSize) : 0;
  if (otherLength >= kTextSize) return;
  Entry* set = memo->entries[key.hash & (kSets - 1)];
  std::memmove(&set[1], &set[0], sizeof(Entry) * (kWays - 1));
  Entry& entry = set[0];
  entry.generation = generation;
  entry.options = key.options;
  entry.sessionOptions = key.sessionOptions;
  entry.pieceOffset = answer.pieceOffset;
  entry.result = answer.result;
  entry.length = static_cast<uint8_t>(key.length);
  entry.wroteOutputs = answer.wroteOutputs ? 1 : 0;
  std::memcpy(entry.word, key.word, key.length);
  entry.word[key.length] = '\0';
  std::memset(entry.otherWord, 0, kTextSize);
  if (answer.wroteOutputs) std::memcpy(entry.otherWord, answer.otherWord, otherLength);
}
