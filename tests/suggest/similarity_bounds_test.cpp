// Properties of both measures over words of any bytes, each word in a heap
// block of exactly its size so that the sanitizer catches a read past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "engine/char_class.h"
#include "engine/limits.h"
#include "suggest/phonetic.h"
#include "suggest/typo_score.h"

namespace {

constexpr int kMaxTypoScore = 185;  // upper case against an accented lower-case form, everywhere

class HeapWord {
 public:
  explicit HeapWord(const std::string& text) : bytes_(new char[text.size() + 1]) {
    std::memcpy(bytes_.get(), text.c_str(), text.size() + 1);
  }
  const char* get() const { return bytes_.get(); }

 private:
  std::unique_ptr<char[]> bytes_;
};

void CheckPair(const std::string& a, const std::string& b) {
  HeapWord s(a);
  HeapWord t(b);
  SCOPED_TRACE(::testing::PrintToString(a) + " / " + ::testing::PrintToString(b));
  int typo = typoScore(s.get(), t.get());
  EXPECT_GE(typo, 0);
  EXPECT_LE(typo, kMaxTypoScore);
  int phonetic = phoneticScore(s.get(), t.get());
  EXPECT_GE(phonetic, 0);
  EXPECT_LE(phonetic, 100);
  EXPECT_EQ(phonetic, phoneticScore(t.get(), s.get()));
  if (a == b && !a.empty()) {
    EXPECT_EQ(typo, 100);
    EXPECT_EQ(phonetic, 100);
  }
}

void CheckCode(const std::string& word) {
  HeapWord w(word);
  // A buffer of exactly the word's size always holds its code.
  std::unique_ptr<char[]> code(new char[word.size() + 1]);
  uint32_t length = phoneticCode(w.get(), code.get(), static_cast<uint32_t>(word.size() + 1));
  EXPECT_LE(length, word.size());
  EXPECT_EQ(std::strlen(code.get()), length);
  for (uint32_t k = 0; k < length; ++k) {
    EXPECT_NE(std::strchr("abcdefjlmrs", code[k]), nullptr) << ::testing::PrintToString(word);
    if (k > 0) {
      EXPECT_NE(code[k], code[k - 1]);
    }
  }
}

TEST(SimilarityBounds, EveryPairOfOneByteWords) {
  // Byte 0 stands for the empty word.
  for (unsigned a = 0; a < 256; ++a) {
    std::string s = a ? std::string(1, static_cast<char>(a)) : std::string();
    CheckCode(s);
    for (unsigned b = 0; b < 256; ++b) {
      CheckPair(s, b ? std::string(1, static_cast<char>(b)) : std::string());
    }
  }
}

std::string RandomWord(std::mt19937& rng, size_t length) {
  std::uniform_int_distribution<int> byte(1, 255);
  std::string word(length, ' ');
  for (char& c : word) c = static_cast<char>(byte(rng));
  return word;
}

// Typing slips: a byte changed, dropped, doubled, or two neighbours swapped.
std::string Mistype(std::mt19937& rng, std::string word, const std::string& alphabet) {
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<size_t> slips(1, 3);
  for (size_t n = slips(rng); n > 0 && !word.empty(); --n) {
    size_t at = std::uniform_int_distribution<size_t>(0, word.size() - 1)(rng);
    switch (kind(rng)) {
      case 0: word[at] = alphabet[rng() % alphabet.size()]; break;
      case 1: word.erase(at, 1); break;
      case 2: word.insert(at, 1, word[at]); break;
      default:
        if (at + 1 < word.size()) std::swap(word[at], word[at + 1]);
    }
  }
  return word;
}

TEST(SimilarityBounds, WordsOfAnyBytesUpToAndBeyondTheWordLimit) {
  std::mt19937 rng(20240517);
  std::string allBytes;
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  const size_t lengths[] = {1, 2, 3, 5, 17, talv_limits::kMaxWordLength,
                            talv_limits::kMaxWordLength + 1, 200};
  for (size_t length : lengths) {
    for (int round = 0; round < 300; ++round) {
      std::string word = RandomWord(rng, length);
      CheckCode(word);
      CheckPair(word, word);
      CheckPair(word, Mistype(rng, word, allBytes));
      CheckPair(word, RandomWord(rng, 1 + rng() % (talv_limits::kMaxWordLength + 1)));
    }
  }
}

// Without the letters t and o no position meets one of the five one-way
// letter pairs, and the measure reads the same both ways.
TEST(SimilarityBounds, TypoScoreIsSymmetricAwayFromTheOneWayLetterPairs) {
  std::mt19937 rng(7);
  std::string alphabet;
  for (int b = 1; b < 256; ++b) {
    if (baseLetter[b] != 't' && baseLetter[b] != 'o') alphabet += static_cast<char>(b);
  }
  std::string letters = "abcdefghijklmnpqrsuvwxyzABCDE\xC9\xE9\xE0\xD0\xF0\xFE 1-'";
  for (int round = 0; round < 3000; ++round) {
    const std::string& pool = round % 2 ? alphabet : letters;
    std::string word;
    size_t length = 1 + rng() % talv_limits::kMaxWordLength;
    for (size_t k = 0; k < length; ++k) word += pool[rng() % pool.size()];
    std::string other = Mistype(rng, word, pool);
    HeapWord s(word);
    HeapWord t(other);
    EXPECT_EQ(typoScore(s.get(), t.get()), typoScore(t.get(), s.get()))
        << ::testing::PrintToString(word) << " / " << ::testing::PrintToString(other);
  }
}

TEST(SimilarityBounds, ReadingStopsAtTheFirstNul) {
  const char word[] = "the\0xyz";
  EXPECT_EQ(typoScore(word, "the"), 100);
  EXPECT_EQ(typoScore("the", word), 100);
  EXPECT_EQ(phoneticScore(word, "the"), 100);
  char code[talv_limits::kWordBufferSize];
  EXPECT_EQ(phoneticCode(word, code, sizeof code), 1u);
}

TEST(SimilarityBounds, LongestWordAgainstASplitCandidate) {
  // A 63-character word split in two gives a 64-character candidate.
  std::string word(talv_limits::kMaxWordLength, 'a');
  word[31] = 'b';
  std::string split = word.substr(0, 31) + " " + word.substr(31);
  HeapWord s(word);
  HeapWord t(split);
  // 31 equal bytes, 50 for the space counted with the b, 31 equal bytes:
  // 6250 / 63.
  EXPECT_EQ(typoScore(s.get(), t.get()), 99);
  char code[talv_limits::kWordBufferSize];
  EXPECT_EQ(phoneticCode(t.get(), code, sizeof code), 2u);
  EXPECT_STREQ(code, "ab");
  // 127 bytes; only the space differs.
  EXPECT_EQ(phoneticScore(s.get(), t.get()), 99);
}

}  // namespace
