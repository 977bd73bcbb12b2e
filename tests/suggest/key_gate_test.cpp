// The segment gate of the suggestion search: its own reckoning of the
// typographical measure for three-byte keys answers as typoScore does, and
// the gate picks the segments the measures pick.
#include "suggest/key_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "suggest/phonetic.h"
#include "suggest/typo_score.h"

namespace {

// A gate's settings: the word, the depth and the measures it reads keys by.
struct GateCase {
  const char* word;
  int16_t depth;
  bool typographical;
  bool phonetic;
};

// On random bytes, a key is wanted exactly from the depth at which
// typoScore lets it in: the gate's reckoning gives the measure's score.
TEST(KeyGate, WantsARandomKeyFromTheDepthTheMeasureGives) {
  std::mt19937 random(11);
  char prefix[4] = {};
  char key[4] = {};
  for (int round = 0; round < 300; ++round) {
    for (int k = 0; k < 3; ++k) prefix[k] = static_cast<char>(1 + random() % 255);
    for (int n = 0; n < 100; ++n) {
      for (int k = 0; k < 3; ++k) key[k] = static_cast<char>(1 + random() % 255);
      int score = typoScore(prefix, key);
      for (int depth : {100 - score, 99 - score}) {
        KeyGate gate;
        gate.Begin(prefix, static_cast<int16_t>(depth), true, false);
        ASSERT_EQ(gate.Wanted(key), depth == 100 - score)
            << '"' << prefix << "\" / \"" << key << "\" scores " << score << ", depth " << depth;
      }
    }
  }
}

// The walk asks about runs of packed keys; keys that share their first two
// bytes are reckoned together, or sixteen at a time each on its own where
// the processor can (Choose), and either way (ChooseRunByRun is the other)
// as the measures answer. The second alphabet is one of the letters of the
// phonetic rules, which look at the byte after them, with vowels, silent
// letters and the upper-case E, so that the run's code and each key's last
// letter meet every case.
TEST(KeyGate, ChoosesRunsOfKeysAsTheMeasuresDo) {
  const struct {
    std::string alphabet;
    std::vector<int16_t> depths;
    std::vector<bool> phonetics;
    void (*choose)(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* gate);
  } cases[] = {
      {"aeEths1'\xE9\xC9\xF0", {0, 34, 60}, {false, true}, KeyGate::Choose},
      {"aeEths1'\xE9\xC9\xF0", {0, 34, 60}, {false}, KeyGate::ChooseRunByRun},
      {"cdgkpnehisE", {34, 60}, {true}, KeyGate::Choose},
      // Every kind of byte, and runs that end anywhere in a vector.
      {"abAB \x92\xE0\xFF", {0, 34, 60, 99}, {false}, KeyGate::Choose},
  };
  for (const auto& c : cases) {
    const std::string& alphabet = c.alphabet;
    const std::size_t n = alphabet.size();
    std::vector<uint32_t> keys;
    for (char a : alphabet) {
      for (char b : alphabet) {
        for (char d : alphabet) {
          keys.push_back(uint32_t{static_cast<uint8_t>(a)} << 16 | uint32_t{static_cast<uint8_t>(b)} << 8 |
                         static_cast<uint8_t>(d));
        }
      }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<uint8_t> wanted(keys.size());
    int failures = 0;
    for (int16_t depth : c.depths) {
      for (bool phonetic : c.phonetics) {
        for (std::size_t p = 0; p < n * n * n && failures < 10; ++p) {
          char prefix[4] = {alphabet[p % n], alphabet[p / n % n], alphabet[p / n / n], '\0'};
          KeyGate gate;
          gate.Begin(prefix, depth, true, phonetic);
          // From a key that moves on with the prefix, so that the counts
          // asked about end at every place in a vector.
          const std::size_t from = p % 17;
          c.choose(keys.data() + from, static_cast<uint32_t>(keys.size() - from), wanted.data() + from, &gate);
          for (std::size_t k = from; k < keys.size(); ++k) {
            char key[4] = {static_cast<char>(keys[k] >> 16), static_cast<char>(keys[k] >> 8),
                           static_cast<char>(keys[k]), '\0'};
            bool expected = typoScore(prefix, key) >= 100 - depth ||
                            (phonetic && phoneticScore(prefix, key) >= 100 - depth);
            if ((wanted[k] != 0) != expected && ++failures <= 10) {
              ADD_FAILURE() << '"' << prefix << "\" / \"" << key << "\" at depth " << depth;
            }
          }
        }
      }
    }
  }
}

// Keys of one or two bytes among the three-byte ones: the walk hands over
// their words whatever the answer, and the gate says so itself (the walk
// sets no answers of its own for it), by every route it takes.
TEST(KeyGate, ChoosesEveryKeyOfOneOrTwoBytes) {
  const GateCase cases[] = {
      {"recieve", 34, true, false}, {"recieve", 34, true, true}, {"recieve", 34, false, true},
      {"ab", 34, true, true},       {"the", 0, true, false},     {"zzz", 34, true, false},
  };
  const char* texts[] = {"I", "a", "ab", "abc", "an", "ax", "axe", "b", "re", "rec", "th", "the", "x", "zz", "zzz"};
  std::vector<uint32_t> keys;
  for (const char* text : texts) {
    uint8_t bytes[3] = {};
    for (int k = 0; k < 3 && text[k] != '\0'; ++k) bytes[k] = static_cast<uint8_t>(text[k]);
    keys.push_back(uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2]);
  }
  std::sort(keys.begin(), keys.end());
  for (const auto& c : cases) {
    KeyGate gate;
    gate.Begin(c.word, c.depth, c.typographical, c.phonetic);
    std::vector<uint8_t> wanted(keys.size(), 7);
    KeyGate::Choose(keys.data(), static_cast<uint32_t>(keys.size()), wanted.data(), &gate);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      char key[4] = {static_cast<char>(keys[k] >> 16), static_cast<char>(keys[k] >> 8), static_cast<char>(keys[k]),
                     '\0'};
      bool expected = key[2] == '\0' || gate.Wanted(key);
      EXPECT_EQ(wanted[k], expected ? 1 : 0) << c.word << " / " << key << " at depth " << c.depth;
    }
  }
}

TEST(KeyGate, PicksTheKeysTheMeasuresPick) {
  const GateCase cases[] = {
      {"recieve", 34, true, false}, {"recieve", 34, true, true}, {"recieve", 34, false, true},
      {"fone", 50, true, true},     {"ab", 34, true, false},     {"x", 34, true, true},
      {"the", 0, true, false},      {"the", 100, true, false},   {"the", 120, false, false},
  };
  const char* keys[] = {"rec", "ecr", "rac", "res", "ph", "fo", "fon", "pho", "ab", "abc", "ba", "x",
                        "xyz", "the", "teh", "hte", "Th", "THE", "z", "zzz", "fan", "phn", "vun", "ris",
                        "rez", "Rec", "ecs", "ph"};
  for (const auto& c : cases) {
    KeyGate gate;
    gate.Begin(c.word, c.depth, c.typographical, c.phonetic);
    char prefix[4] = {};
    for (int k = 0; k < 3 && c.word[k] != '\0'; ++k) prefix[k] = c.word[k];
    for (const char* key : keys) {
      bool expected = (c.typographical && typoScore(prefix, key) >= 100 - c.depth) ||
                      (c.phonetic && phoneticScore(prefix, key) >= 100 - c.depth);
      EXPECT_EQ(gate.Wanted(key), expected) << c.word << " / " << key << " at depth " << c.depth;
    }
  }
}

}  // namespace
