// The lexicon compiler: word lists in, files out that the reader reads back
// word for word.
#include "tools/lexc/clex_compile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lexicon/clex.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"
#include "tools/lexc/clex_dump.h"
#include "tools/lexc/word_list.h"

namespace {

using tirvak_test::TempDir;
using tirvak_test::WriteFile;

// std::string compares bytes as unsigned char, so "Apple" sorts before "apple" and the high bytes
// come last. The dumped lexicon is expected in this same order.
std::vector<std::string> SortedUnique(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// Compiles, writes, dumps through the reader and checks every word is found.
std::vector<std::string> RoundTrip(const std::vector<std::string>& words,
                                   const lexc::CompileOptions& options,
                                   lexc::CompileResult* result) {
  std::string error;
  // The CompileClex result is checked through EXPECT and not ASSERT, so the steps after a failure
  // still run on whatever bytes result holds.
  EXPECT_TRUE(lexc::CompileClex(words, options, result, &error)) << error;
  TempDir dir;
  std::string path = dir.File("round.clx");
  WriteFile(path, result->bytes);
  std::vector<std::string> dumped;
  EXPECT_TRUE(lexc::DumpClex(path, &dumped, &error)) << error;
  CLex lex{};
  // The file is also opened through the engine's reader, and each dumped word must be found
  // case-sensitively. This shows the dump and the lookup agree.
  EXPECT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
  EXPECT_EQ(static_cast<uint16_t>(lex.language), options.language);
  for (const std::string& word : dumped) {
    EXPECT_EQ(CLex_Find(&lex, word.c_str(), true), kCLexFound) << word;
  }
  CLex_Close(&lex);
  return dumped;
}

TEST(ClexCompile, SortsDropsDuplicatesAndReadsBack) {
  // The input has one duplicate ("apple"), case variants, two bytes above 0x7F that code page 1252
  // maps to characters, and two 63-byte words sharing 62 bytes.
  std::vector<std::string> words = {"zebra",
                                    "apple",
                                    "a",
                                    "I",
                                    "to",
                                    "apple",
                                    "apples",
                                    "Apple",
                                    "app",
                                    "ap",
                                    "applesauce",
                                    "\xE9t\xE9",
                                    "\x80uro",
                                    std::string(63, 'q'),
                                    std::string(62, 'q') + "r"};
  lexc::CompileOptions options;
  options.language = 0x6272;
  lexc::CompileResult result;
  std::vector<std::string> dumped = RoundTrip(words, options, &result);
  EXPECT_EQ(dumped, SortedUnique(words));
  // Fifteen inputs less one duplicate leave 14 stored words.
  EXPECT_EQ(result.words, dumped.size());
  EXPECT_EQ(result.duplicates, 1u);
  // Short words have fewer than three bytes, so "app" is not one of them.
  EXPECT_EQ(result.shortWords, 4u);  // a, I, to, ap
}

TEST(ClexCompile, SkipsWordsItCannotStore) {
  // The skipped words are the empty one, the 64-byte one, the one with a tab and the one with byte
  // 0x81, which makes four.
  std::vector<std::string> words = {"good",      "",        std::string(64, 'x'),
                                    "tab\there", "\x81odd", "fine"};
  lexc::CompileOptions options;
  lexc::CompileResult result;
  std::vector<std::string> dumped = RoundTrip(words, options, &result);
  EXPECT_EQ(dumped, (std::vector<std::string>{"fine", "good"}));
  EXPECT_EQ(result.skipped, 4u);
}

// Words that share long prefixes and endings, so that prefix counts reach
// 60 and both suffix tables are worth having.
std::vector<std::string> SuffixRichWords() {
  // 14 stems with 42 endings each give 588 words. The six long-stem words follow.
  std::vector<std::string> stems = {"walk",  "talk",  "jump",  "play",  "work",  "count", "paint",
                                    "print", "start", "point", "light", "sound", "plant", "treat"};
  std::vector<std::string> endings = {
      "",        "s",        "ed",    "ing",   "er",     "ers",   "able",  "ably",   "ment",
      "ments",   "ful",      "fully", "less",  "lessly", "ness",  "ation", "ations", "ative",
      "atively", "ist",      "ists",  "ism",   "isms",   "ize",   "izes",  "ized",   "izing",
      "ization", "izations", "ous",   "ously", "ship",   "ships", "hood",  "hoods",  "ward",
      "wards",   "wise",     "like",  "some",  "dom",    "doms"};
  std::vector<std::string> words;
  for (const std::string& stem : stems) {
    for (const std::string& ending : endings) words.push_back(stem + ending);
  }
  std::string longStem(58, 'l');
  // The stem has 58 bytes, so "abc" and "abd" share a 60-byte prefix, while every word stays
  // within 63 bytes.
  for (const char* ending : {"", "a", "ab", "abc", "abd", "b"}) words.push_back(longStem + ending);
  return words;
}

TEST(ClexCompile, ChosenSuffixTablesMakeTheFileSmaller) {
  std::vector<std::string> words = SuffixRichWords();
  lexc::CompileOptions chosen;
  lexc::CompileResult withTables;
  EXPECT_EQ(RoundTrip(words, chosen, &withTables), SortedUnique(words));
  lexc::CompileOptions none;
  none.chooseSuffixes = false;
  lexc::CompileResult withoutTables;
  EXPECT_EQ(RoundTrip(words, none, &withoutTables), SortedUnique(words));
  EXPECT_FALSE(withTables.tables.simple.empty());
  // Chosen tables must make the file smaller than 80% of the size without them: 10·with <
  // 8·without.
  EXPECT_LT(withTables.bytes.size() * 10, withoutTables.bytes.size() * 8)
      << withTables.bytes.size() << " vs " << withoutTables.bytes.size();
}

TEST(ClexCompile, GivenTablesAreUsedAsTheyAre) {
  lexc::CompileOptions options;
  options.chooseSuffixes = false;
  // The given lists are kept as they are, even a suffix no word ends with and "s" in both tables.
  options.tables.simple = {"s", "ing", "unused"};
  options.tables.extended = {"ation", "ations", "s"};
  lexc::CompileResult result;
  std::vector<std::string> words = SuffixRichWords();
  EXPECT_EQ(RoundTrip(words, options, &result), SortedUnique(words));
  EXPECT_EQ(result.tables.simple, options.tables.simple);
  EXPECT_EQ(result.tables.extended, options.tables.extended);

  std::string error;
  // Thirty-one simple suffixes make the compile fail with an error naming the cause.
  options.tables.simple.assign(31, "x");
  EXPECT_FALSE(lexc::CompileClex(words, options, &result, &error));
  EXPECT_NE(error.find("too many suffixes"), std::string::npos);
}

TEST(ClexCompile, EmptyListMakesAFileTheReaderRefuses) {
  lexc::CompileOptions options;
  lexc::CompileResult result;
  std::string error;
  // The compiler accepts an empty list. Only the reader rejects the result.
  ASSERT_TRUE(lexc::CompileClex({}, options, &result, &error));
  TempDir dir;
  WriteFile(dir.File("empty.clx"), result.bytes);
  CLex lex{};
  EXPECT_EQ(CLex_Open(dir.File("empty.clx").c_str(), 0, &lex), ERR_BAD_FORMAT)
      << "a lexicon has at least one index entry";
}

TEST(ClexCompile, TooManyIndexEntriesIsAnError) {
  // 65536 different keys of three printable ASCII characters.
  std::vector<std::string> words;
  for (int i = 0; i <= 65535; ++i) {
    // The index is written in base 94 from '!', and 94³ is far above 65536, so every key is
    // distinct. For example, i = 95 gives '!', '"', '"'.
    words.push_back(std::string{static_cast<char>(0x21 + i / (94 * 94)),
                                static_cast<char>(0x21 + i / 94 % 94),
                                static_cast<char>(0x21 + i % 94)});
  }
  lexc::CompileOptions options;
  lexc::CompileResult result;
  std::string error;
  EXPECT_FALSE(lexc::CompileClex(words, options, &result, &error));
  // The error message names the limit of 65535 entries.
  EXPECT_NE(error.find("65535"), std::string::npos);
}

TEST(ClexWordList, LinesBecomeWordsOrReasons) {
  std::string text =
      "\xEF\xBB\xBF"
      "first\r\n"
      "\n"
      "Asunci\xC3\xB3n\n"
      "\xE2\x82\xAC"
      "uro\n"
      "\xE6\x97\xA5\n"
      "bad\xFFutf\n"
      "tab\there\n" +
      std::string(64, 'x') + "\n" + std::string(63, 'y') + "\n" + std::string(31, 'z') +
      "\xC3\xA9" + std::string(31, 'z') + "\n" + "last";
  lexc::WordList list = lexc::ParseWordList(text, lexc::ListEncoding::kUtf8);
  // Length counts code page 1252 bytes: line 10 has 64 bytes of UTF-8 but
  // 63 characters.
  EXPECT_EQ(list.words, (std::vector<std::string>{
                            "first", "Asunci\xF3n", "\x80uro", std::string(63, 'y'),
                            std::string(31, 'z') + "\xE9" + std::string(31, 'z'), "last"}));
  struct Expected {
    std::size_t line;
    std::string reason;
  };
  std::vector<Expected> expected = {
      {5, "holds a character that code page 1252 does not have"},
      {6, "not valid UTF-8"},
      {7, "holds a control character"},
      {8, "longer than 63 bytes in code page 1252"},
  };
  ASSERT_EQ(list.rejected.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.rejected[i].line, expected[i].line);
    EXPECT_EQ(list.rejected[i].reason, expected[i].reason);
  }
}

TEST(ClexWordList, CodePage1252ListsAreTakenAsTheyAre) {
  lexc::WordList list =
      lexc::ParseWordList("caf\xE9\n\x81\n\x80uro\n", lexc::ListEncoding::kCp1252);
  // Input in code page 1252 is kept byte for byte. The only line rejected is the one with 0x81, a
  // byte that maps to no character.
  EXPECT_EQ(list.words, (std::vector<std::string>{"caf\xE9", "\x80uro"}));
  ASSERT_EQ(list.rejected.size(), 1u);
  EXPECT_EQ(list.rejected[0].reason, "holds a byte that is no character of code page 1252");
}

TEST(ClexWordList, EveryCharacterOfCodePage1252RoundTrips) {
  for (int c = 0x20; c < 0x100; ++c) {
    std::string byte(1, static_cast<char>(c));
    std::string utf8;
    bool defined = lexc::WordProblem(byte).empty();
    // 0x7F converts to UTF-8, but WordProblem reports a problem for it, so it is skipped. Every
    // byte WordProblem accepts must come back as the same byte.
    ASSERT_EQ(lexc::Cp1252ToUtf8(byte, &utf8), defined || c == 0x7F) << c;
    if (!defined) continue;
    std::string back;
    std::string reason;
    ASSERT_TRUE(lexc::Utf8ToCp1252(utf8, &back, &reason)) << c;
    EXPECT_EQ(back, byte);
  }
}

TEST(ClexWordList, LanguageIsTwoLetters) {
  struct Case {
    std::string text;
    bool ok;
    uint16_t language;
  };
  // The two letters are packed high byte first: 'a' 0x61 and 'm' 0x6d give 0x616d. Any text that
  // is not exactly two letters is refused, and the language is expected to stay 0.
  for (const Case& c : std::vector<Case>{{"am", true, 0x616d},
                                         {"br", true, 0x6272},
                                         {"XX", true, 0x5858},
                                         {"a", false, 0},
                                         {"amx", false, 0},
                                         {"a1", false, 0},
                                         {"", false, 0}}) {
    uint16_t language = 0;
    EXPECT_EQ(lexc::ParseLanguage(c.text, &language), c.ok) << c.text;
    EXPECT_EQ(language, c.language) << c.text;
  }
}

}  // namespace
