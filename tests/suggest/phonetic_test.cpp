#include "suggest/phonetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/limits.h"

namespace {

std::string CodeOf(const char* word) {
  char code[talv_limits::kWordBufferSize];
  uint32_t length = phoneticCode(word, code, sizeof code);
  EXPECT_EQ(length, std::strlen(code));
  return code;
}

// The letter a word's first byte gives, with the byte after it, is the first
// letter of the code of every word that begins with the two, whatever
// follows; a first byte with no sound gives 0 and leaves it to the rest.
TEST(PhoneticCode, TheFirstTwoBytesDecideTheFirstLetterOrSaySo) {
  const char thirds[] = {'\0', 'a', 'e', 'h', 'k', 's', 'n'};
  int decided = 0;
  for (int first = 1; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      unsigned char letter =
          PhoneticLetter(static_cast<unsigned char>(first), static_cast<unsigned char>(second), true);
      if (letter == 0) continue;
      ++decided;
      for (char third : thirds) {
        const char word[4] = {static_cast<char>(first), static_cast<char>(second), second == 0 ? '\0' : third, '\0'};
        ASSERT_EQ(static_cast<unsigned char>(CodeOf(word)[0]), letter) << first << " " << second << " " << int{third};
      }
    }
  }
  EXPECT_GT(decided, 0);
  EXPECT_EQ(PhoneticLetter('p', 'h', true), static_cast<unsigned char>(CodeOf("ph")[0]));
  EXPECT_EQ(PhoneticLetter('h', 'a', true), 0) << "h has no sound: what follows decides";
  EXPECT_EQ(PhoneticLetter('\0', 'a', true), 0);
}

struct CodeCase {
  const char* word;
  const char* code;
};

TEST(PhoneticCode, Words) {
  const CodeCase cases[] = {
      {"", ""},
      {"knight", "mcd"},   // kn sounds as n
      {"photo", "fd"},     // ph sounds as f, and the h is then silent
      {"science", "sms"},  // ci and ce sound as s
      {"judge", "j"},      // dg and ge sound as j and repeat it
      {"HELLO", "el"},     // an upper-case E is no ordinary vowel
      {"hello", "l"},      // a vowel after a silent first letter is dropped
      {"Otto", "ad"},      // a vowel counts at the start, repeats collapse
      {"why", ""},         // silent letters leave nothing
  };
  for (const CodeCase& c : cases) EXPECT_EQ(CodeOf(c.word), c.code) << c.word;
}

TEST(PhoneticCode, HasPhoneticCodeMatchesTheWholeCode) {
  const struct {
    const char* word;
    const char* code;
    bool has;
  } cases[] = {
      {"knight", "mcd", true}, {"knight", "mc", false}, {"knight", "mcdd", false}, {"knight", "", false},
      {"why", "", true},       {"why", "a", false},     {"", "", true},           {"photo", "fd", true},
  };
  for (const auto& c : cases) EXPECT_EQ(HasPhoneticCode(c.word, c.code), c.has) << c.word << " / " << c.code;
}

TEST(PhoneticCode, TwoLetterRules) {
  const CodeCase cases[] = {
      {"ce", "s"},  {"ci", "s"},  {"ck", "c"},  {"dg", "jc"}, {"ge", "j"},  {"kn", "m"},
      {"ph", "f"},  {"ps", "s"},
      // Only lower case matches, and only the two bytes side by side.
      {"CE", "ce"}, {"Ph", "b"},  {"pH", "b"},  {"c", "c"},   {"c-e", "c"}, {"tce", "ds"},
      // The second byte of a rule is coded again on its own.
      {"cks", "cs"}, {"pss", "s"}, {"gem", "jm"},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(CodeOf(c.word), c.code) << c.word;
}

// A word of one byte gives that byte's letter code (a vowel counts at the
// start), so every byte value can be checked.
TEST(PhoneticCode, LetterCodeOfEveryByte) {
  std::string expected[256];
  // '-': the letter adds nothing.
  const char* upper = "abcdefc-ajclmmabcrsdaf-s-s";
  const char* lower = "abcdafc-ajclmmabcrsdaf-s-s";  // a lower-case e is a vowel like the rest
  for (int k = 0; k < 26; ++k) {
    if (upper[k] != '-') expected['A' + k] = std::string(1, upper[k]);
    if (lower[k] != '-') expected['a' + k] = std::string(1, lower[k]);
  }
  struct Range {
    unsigned first, last;
    char code;
  };
  // Every byte from 0x80 on that adds something; the rest adds nothing.
  const Range ranges[] = {
      {0xC0, 0xC6, 'a'}, {0xC7, 0xC7, 's'}, {0xC8, 0xCF, 'a'}, {0xD1, 0xD1, 'm'},
      {0xD2, 0xD6, 'a'}, {0xD8, 0xDE, 'a'}, {0xDF, 0xDF, 's'}, {0xE0, 0xE6, 'a'},
      {0xE7, 0xE7, 's'}, {0xE8, 0xEF, 'a'}, {0xF1, 0xF1, 'm'}, {0xF2, 0xF6, 'a'},
      {0xF8, 0xFE, 'a'},
  };
  for (const Range& range : ranges) {
    for (unsigned b = range.first; b <= range.last; ++b) expected[b] = std::string(1, range.code);
  }
  for (unsigned b = 1; b < 256; ++b) {
    const char word[] = {static_cast<char>(b), '\0'};
    EXPECT_EQ(CodeOf(word), expected[b]) << "byte 0x" << std::hex << b;
  }
}

TEST(PhoneticCode, CutToTheBuffer) {
  // "bcdfjlmrs" codes to itself, one character per byte.
  const char* word = "bcdfjlmrs";
  for (uint32_t size = 1; size <= 12; ++size) {
    std::unique_ptr<char[]> code(new char[size]);
    uint32_t length = phoneticCode(word, code.get(), size);
    uint32_t expected = std::min<uint32_t>(size - 1, 9);
    EXPECT_EQ(length, expected) << size;
    EXPECT_EQ(std::string(code.get()), std::string(word, expected)) << size;
  }
  char untouched = 'x';
  EXPECT_EQ(phoneticCode(word, &untouched, 0), 0u);
  EXPECT_EQ(untouched, 'x');
}

struct ScoreCase {
  const char* misspelled;
  const char* candidate;
  int score;
};

TEST(PhoneticScore, SharedBytesAfterEqualCodes) {
  const ScoreCase cases[] = {
      {"", "", 0},            // no word, nothing in common
      {"", "h", 0},           // equal (empty) codes, but no byte in common
      {"h", "", 0},
      {"hw", "wh", 100},      // same bytes in another order
      {"sent", "cent", 75},   // codes smd, bytes s and c differ: (8 - 2) * 100 / 8
      {"sent", "scent", 88},  // only c differs: (9 - 1) * 100 / 9
      {"sent", "sand", 50},   // smd both; e, t, a and d differ: (8 - 4) * 100 / 8
      {"sent", "send", 75},   // smd both; t and d differ
      {"sent", "sing", 0},    // smd against smc
  };
  for (const ScoreCase& c : cases) {
    EXPECT_EQ(phoneticScore(c.misspelled, c.candidate), c.score)
        << '"' << c.misspelled << "\" / \"" << c.candidate << '"';
  }
}

// The byte 0xFF counts in the length of the words but its occurrences are
// never compared.
TEST(PhoneticScore, ByteFFCountsOnlyInTheLength) {
  EXPECT_EQ(phoneticScore("h\xFF", "hh"), 75);   // only h differs: (4 - 1) * 100 / 4
  EXPECT_EQ(phoneticScore("\xFF", "\xFF\xFF"), 100);
  EXPECT_EQ(phoneticScore("\xFE", "\xFE\xFE"), 66);  // any other byte is compared
}

}  // namespace
