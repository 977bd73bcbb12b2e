/*
 * Tests the bounded string helpers, the compares, integer conversion and NormalizeWord; every size
 * counts the terminator, so at most size-1 characters are kept.
 */
#include "engine/str_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/word_form.h"
#include "tirvak/talv.h"

namespace {

// Byte 64 is prefilled with '#' to show a 64-byte size writes 63 characters plus the terminator
// and nothing more. StrCopyN stops at n, the buffer or the source's end and returns the count
// copied.
TEST(StrHelpers, CopyKeepsWithinTheBuffer) {
  std::string seventy(70, 'x');
  char buf[64 + 4];
  std::memset(buf, '#', sizeof buf);
  StrCopy(buf, 64, seventy.c_str());
  EXPECT_EQ(std::strlen(buf), 63u);
  EXPECT_EQ(buf[64], '#') << "nothing written past the size";

  char one[1] = {'z'};
  StrCopy(one, 1, "abc");
  EXPECT_EQ(one[0], '\0');

  char n[8];
  EXPECT_EQ(StrCopyN(n, sizeof n, "abcdef", 3), 3u);
  EXPECT_STREQ(n, "abc");
  EXPECT_EQ(StrCopyN(n, sizeof n, "abcdefghij", 20), 7u);
  EXPECT_STREQ(n, "abcdefg");
  EXPECT_EQ(StrCopyN(n, sizeof n, "ab", 5), 2u);
  EXPECT_STREQ(n, "ab");
}

TEST(StrHelpers, CatAndAppendStopAtTheSize) {
  char buf[8] = "abc";
  StrCat(buf, sizeof buf, "defghij");
  EXPECT_STREQ(buf, "abcdefg");
  StrCat(buf, sizeof buf, "x");
  EXPECT_STREQ(buf, "abcdefg") << "a full buffer is left unchanged";

  char small[4] = "ab";
  // The return is the length before the append; when the buffer is full the character is dropped
  // and 3 is the unchanged length.
  EXPECT_EQ(StrAppendChar(small, sizeof small, 'c'), 2u);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(StrAppendChar(small, sizeof small, 'd'), 3u);
  EXPECT_STREQ(small, "abc");
}

TEST(StrHelpers, FindFirstAndLast) {
  const char* path = "c:\\dir\\file.lex";
  EXPECT_EQ(StrFindChar(path, '\\'), path + 2);
  EXPECT_EQ(StrFindLastChar(path, '\\'), path + 6);
  EXPECT_EQ(StrFindChar(path, '\0'), path + std::strlen(path));
  // The terminator is found searching forward but not backward.
  EXPECT_EQ(StrFindLastChar(path, '\0'), nullptr);
  EXPECT_EQ(StrFindChar(path, '#'), nullptr);
  EXPECT_EQ(StrFindLastChar(path, '#'), nullptr);
}

// Bytes compare unsigned; folding uses the case pairs, so 0xDF equals 0xFF, but 0xDF is not
// expanded to "ss".
TEST(StrHelpers, Compare) {
  struct Case {
    const char* a;
    const char* b;
    int plain;
    int folded;
  } cases[] = {
      {"Paris", "paris", -1, 0},
      {"abc", "ab", 1, 1},
      {"ab", "abc", -1, -1},
      {"same", "same", 0, 0},
      {"", "", 0, 0},
      {"\xC9t\xE9", "\xE9T\xC9", -1, 0},  // accented E and e fold together
      {"\xDF", "\xFF", -1, 0},            // 0xDF and 0xFF are a case pair
      {"\xDF", "ss", 1, 1},
      {"\x80", "z", 1, 1},  // bytes compare unsigned
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrCompare(c.a, c.b), c.plain) << c.a << " / " << c.b;
    EXPECT_EQ(StrCompareFolded(c.a, c.b), c.folded) << c.a << " / " << c.b;
  }
}

TEST(StrHelpers, Dup) {
  char* copy = StrDup("word");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "word");
  std::free(copy);
}

// Only the last size-1 characters of the text are kept, so -123 in size 4 gives "123", and size 1
// gives "".
TEST(StrHelpers, IntToStr) {
  struct Case {
    int32_t value;
    uint32_t size;
    const char* text;
  } cases[] = {
      {1033, 20, "1033"}, {-5, 20, "-5"},   {1033, 3, "33"},   {0, 20, "0"},
      {-5, 2, "5"},       {-123, 4, "123"}, {1033, 1, ""},     {INT32_MIN, 20, "-2147483648"},
      {INT32_MAX, 20, "2147483647"},
  };
  for (const Case& c : cases) {
    char buf[24];
    std::memset(buf, '#', sizeof buf);
    IntToStr(c.value, buf, c.size);
    EXPECT_STREQ(buf, c.text) << c.value << " in " << c.size;
  }
}

// An optional '-' and then digits are read up to the first non-digit, with no space skipped;
// overflow wraps, so 4294967297 gives 1.
TEST(StrHelpers, StrToInt) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"-12x", -12}, {" 7", 0},   {"", 0},   {"-", 0}, {"1033", 1033},
      {"007", 7},    {"4294967297", 1},  // wraps
      {"2147483648", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(NormalizeWord, StripsPossessivesOnlyWhenAsked) {
  struct Case {
    const char* word;
    uint32_t options;
    const char* normal;
  } cases[] = {
      {"dog's", TALV_STRIP_POSSESSIVES_OPT, "dog"},
      {"dog\x92s", TALV_STRIP_POSSESSIVES_OPT, "dog"},
      {"DOG'S", TALV_STRIP_POSSESSIVES_OPT, "DOG"},
      {"dogs'", TALV_STRIP_POSSESSIVES_OPT, "dogs"},
      {"'s", TALV_STRIP_POSSESSIVES_OPT, ""},
      {"''", TALV_STRIP_POSSESSIVES_OPT, "'"},
      {"s'", TALV_STRIP_POSSESSIVES_OPT, "s"},
      {"'", TALV_STRIP_POSSESSIVES_OPT, "'"},  // shorter than 2: untouched
      {"dog's", 0, "dog's"},
      {"dogs'", 0, "dogs'"},
  };
  for (const Case& c : cases) {
    char work[64];
    uint32_t n = NormalizeWord(c.word, c.options, work);
    EXPECT_STREQ(work, c.normal) << c.word;
    EXPECT_EQ(n, std::strlen(c.normal)) << c.word;
  }
}

// The cut to 63 leaves 62 a's and an apostrophe, which stripping then removes.
TEST(NormalizeWord, CutsTo63CharactersBeforeStripping) {
  char work[64];
  std::string longWord = std::string(62, 'a') + "'s";  // the cut leaves a final apostrophe
  EXPECT_EQ(NormalizeWord(longWord.c_str(), TALV_STRIP_POSSESSIVES_OPT, work), 62u);
  EXPECT_EQ(std::string(work), std::string(62, 'a'));
  EXPECT_EQ(NormalizeWord(std::string(70, 'b').c_str(), 0, work), 63u);
}

}  // namespace
