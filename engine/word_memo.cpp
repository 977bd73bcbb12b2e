#include "engine/word_memo.h"

#include <cstring>
#include <new>

namespace {

using word_memo_limits::kSets;
using word_memo_limits::kTextSize;
using word_memo_limits::kWays;

constexpr uint8_t kWroteOutputs = 0x1;  // the check wrote the other word and the piece offset
constexpr uint8_t kOtherIsWord = 0x2;   // the other word is the word itself

// One remembered check. Most checks leave the word itself as the other word;
// the few that propose another one keep it after the word's NUL.
struct Entry {
  uint32_t stamp;  // the memo's stamp when the check was kept; 0: empty
  int16_t result;
  uint8_t pieceOffset;
  uint8_t length;  // of the word
  uint8_t flags;
  char text[kTextSize];  // the word, a NUL, and the other word with its NUL unless kOtherIsWord
};
static_assert(sizeof(Entry) == 32);

struct alignas(64) Set {
  Entry ways[kWays];  // way 0 holds the check used most recently
};
static_assert(sizeof(Set) == 64);

}  // namespace

// Entries carry a 32-bit stamp rather than the session's generation and
// option words: the stamp moves on whenever any of the three differs from
// what the memo last saw, which outdates every entry at once.
struct WordMemo {
  uint64_t generation;
  uint32_t options;
  uint32_t sessionOptions;
  uint32_t stamp;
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
  if (++memo->stamp == 0) {
    // After four billion stamps an old entry could look current again.
    std::memset(memo->sets, 0, sizeof memo->sets);
    memo->stamp = 1;
  }
}

}  // namespace

WordMemo* WordMemoNew() {
  auto* memo = new (std::nothrow) WordMemo{};
  if (memo != nullptr) memo->stamp = 1;
  return memo;
}

void WordMemoDelete(WordMemo* memo) { delete memo; }

bool WordMemoKeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoKey* key) {
  // FNV-1a over the bytes.
  uint32_t hash = 2166136261u;
  uint32_t length = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(word); *p != '\0'; ++p) {
    if (++length >= kTextSize) return false;
    hash = (hash ^ *p) * 16777619u;
  }
  hash ^= hash >> 15;
  *key = WordMemoKey{word, length, options, sessionOptions, hash};
  return true;
}

bool WordMemoFind(WordMemo* memo, uint64_t generation, const WordMemoKey& key, WordMemoAnswer* answer) {
  Sync(memo, generation, key);
  Entry* ways = memo->sets[key.hash & (kSets - 1)].ways;
  for (uint32_t way = 0; way < kWays; ++way) {
    const Entry& entry = ways[way];
    if (entry.stamp != memo->stamp || entry.length != key.length ||
        std::memcmp(entry.text, key.word, key.length) != 0) {
      continue;
    }
    answer->result = entry.result;
    answer->wroteOutputs = (entry.flags & kWroteOutputs) != 0;
    answer->pieceOffset = entry.pieceOffset;
    const char* other = (entry.flags & kOtherIsWord) != 0 ? entry.text : entry.text + entry.length + 1;
    const auto room = static_cast<std::size_t>(entry.text + kTextSize - other);
    std::memcpy(answer->otherWord, other, strnlen(other, room) + 1);
    if (way != 0) {
      const Entry found = ways[way];
      std::memmove(&ways[1], &ways[0], sizeof(Entry) * way);
      ways[0] = found;
    }
    return true;
  }
  return false;
}

void WordMemoKeep(WordMemo* memo, uint64_t generation, const WordMemoKey& key, const WordMemoAnswer& answer) {
  Sync(memo, generation, key);
  // The word, its NUL and, when it differs, the other word with its NUL
  // must fit the entry; a piece offset is within the word.
  const bool otherIsWord = !answer.wroteOutputs || std::strcmp(answer.otherWord, key.word) == 0;
  const std::size_t otherLength = otherIsWord ? 0 : strnlen(answer.otherWord, kTextSize);
  if (key.length + 1 + (otherIsWord ? 0 : otherLength + 1) > kTextSize) return;
  if (answer.pieceOffset > key.length) return;
  Entry* ways = memo->sets[key.hash & (kSets - 1)].ways;
  std::memmove(&ways[1], &ways[0], sizeof(Entry) * (kWays - 1));
  Entry& entry = ways[0];
  entry.stamp = memo->stamp;
  entry.result = answer.result;
  entry.pieceOffset = static_cast<uint8_t>(answer.pieceOffset);
  entry.length = static_cast<uint8_t>(key.length);
  entry.flags = static_cast<uint8_t>((answer.wroteOutputs ? kWroteOutputs : 0) | (otherIsWord ? kOtherIsWord : 0));
  std::memcpy(entry.text, key.word, key.length);
  entry.text[key.length] = '\0';
  if (!otherIsWord) {
    std::memcpy(entry.text + key.length + 1, answer.otherWord, otherLength);
    entry.text[key.length + 1 + otherLength] = '\0';
  }
}
