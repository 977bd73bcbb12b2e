// Hunspell dictionaries prepared for unmunch: descriptions and compound-only
// or forbidden stems go, everything else passes through.
#include "tools/english/hunspell_stems.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// c and ! are the flags whose stems get dropped; M is an ordinary suffix flag that passes through.
const std::string kAff =
    "SET UTF-8\n"
    "ONLYINCOMPOUND c\n"
    "FORBIDDENWORD !\n"
    "SFX M Y 1\n"
    "SFX M 0 's .\n";

struct DicCase {
  const char* name;
  std::string aff;
  std::string dic;
  std::string expected;  // the prepared dictionary
  // The count of entries removed for carrying a flag named by ONLYINCOMPOUND or FORBIDDENWORD.
  std::size_t dropped;
};

// In the third case, "1th/tc" carries c and "badword/!" carries !, so two entries are dropped, two
// are kept, and the count line becomes 2. In the escaped-slash case, flag parsing starts after
// "\/", finds c, and leaves "0\n".
TEST(HunspellStems, PreparesTheDictionary) {
  const DicCase cases[] = {
      {"plain entries pass", kAff, "2\ncat/M\ndog\n", "2\ncat/M\ndog\n", 0},
      {"descriptions after a tab or a space go", kAff,
       "3\nabandonware/M\tNoun: uncountable\nabducible\tAdjective\nrun po:verb\n",
       "3\nabandonware/M\nabducible\nrun\n", 0},
      {"compound-only and forbidden stems go and the count follows", kAff,
       "4\n1th/tc\n1st/p\nbadword/!\nok\n", "2\n1st/p\nok\n", 2},
      {"byte order marks, CR LF and empty lines", "\xEF\xBB\xBF" + kAff,
       "\xEF\xBB\xBF" "2\r\nr\xC3\xA9sum\xC3\xA9/M\r\n\r\nx\r\n", "2\nr\xC3\xA9sum\xC3\xA9/M\nx\n", 0},
      {"an escaped slash is part of the stem", kAff, "1\nand\\/or/c\n", "0\n", 1},
      {"an affix file without those flags keeps every stem", "SET UTF-8\n", "2\n1th/tc\nx/!\n",
       "2\n1th/tc\nx/!\n", 0},
  };
  for (const DicCase& c : cases) {
    english::HunspellStems stems;
    std::string error;
    ASSERT_TRUE(english::PrepareHunspellStems(c.aff, c.dic, &stems, &error)) << c.name << ": " << error;
    EXPECT_EQ(stems.dic, c.expected) << c.name;
    EXPECT_EQ(stems.dropped, c.dropped) << c.name;
    // The fourth case gives the affix text a byte order mark, and the prepared copy must start
    // without it.
    EXPECT_EQ(stems.aff.substr(0, 3), "SET") << c.name;  // no byte order mark
  }
}

// Each input must fail with a message: long or aliased flags, stem-only directives, a
// two-character flag, an encoding other than UTF-8 or none named, a first line that is not a
// number, or an empty dictionary.
TEST(HunspellStems, RefusesWhatUnmunchWouldGetWrong) {
  const struct {
    std::string aff;
    std::string dic;
  } cases[] = {
      {"SET UTF-8\nFLAG long\n", "1\ncat\n"},
      {"SET UTF-8\nAF 1\nAF AB\n", "1\ncat/1\n"},
      {"SET UTF-8\nNEEDAFFIX x\n", "1\ncat\n"},
      {"SET UTF-8\nPSEUDOROOT x\n", "1\ncat\n"},
      {"SET UTF-8\nCIRCUMFIX x\n", "1\ncat\n"},
      {"SET UTF-8\nONLYINCOMPOUND cc\n", "1\ncat\n"},
      {"SET ISO8859-1\n", "1\ncat\n"},
      {"SFX M Y 1\n", "1\ncat\n"},  // no SET: ISO8859-1
      {kAff, "cat\ndog\n"},  // no count line
      {kAff, ""},
  };
  for (const auto& c : cases) {
    english::HunspellStems stems;
    std::string error;
    EXPECT_FALSE(english::PrepareHunspellStems(c.aff, c.dic, &stems, &error)) << c.aff << c.dic;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
