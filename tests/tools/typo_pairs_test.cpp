// codespell's typo lines, and the pairs chosen from them for a companion
// text lexicon.
#include "tools/english/typo_pairs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(TypoPairs, ParsesLines) {
  const struct {
    const char* line;
    bool ok;
    const char* typo;
    std::vector<std::string> corrections;
  } cases[] = {
      {"abandonned->abandoned", true, "abandonned", {"abandoned"}},
      {"abbout->about, abbot,", true, "abbout", {"about", "abbot"}},
      {"aboutit->about it", true, "aboutit", {"about it"}},
      {"  teh -> the \r", true, "teh", {"the"}},
      {"no arrow here", false, "", {}},
      {"->the", false, "", {}},
      {"teh->", false, "teh", {}},
      {"teh-> , ,", false, "teh", {}},
  };
  for (const auto& c : cases) {
    english::TypoLine parsed;
    EXPECT_EQ(english::ParseTypoLine(c.line, &parsed), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(parsed.typo, c.typo) << c.line;
    EXPECT_EQ(parsed.corrections, c.corrections) << c.line;
  }
}

// A tiny lexicon: its words, and the misspellings a lookup can reach.
english::TypoJudge Judge() {
  static const std::set<std::string> kWords = {"the", "about", "abbot", "caf\xE9", "wont", "Paris"};
  english::TypoJudge judge;
  judge.isWord = [](const std::string& w) { return kWords.count(w) != 0; };
  judge.isReachableMisspelling = [](const std::string& w) {
    return kWords.count(w) == 0 && w.find("'s") == std::string::npos;
  };
  return judge;
}

TEST(TypoPairs, ChoosesOnePairPerTypo) {
  std::string dictionary =
      "teh->the\n"
      "abbout->about, abbot,\n"          // the first correction
      "abott->Abbott, abbot,\n"          // first is no word: dropped, not abbot
      "alot->a lot, allot,\n"            // two words are no word
      "wont->won't\n"                    // correction no word
      "waht->wont\n"                     // a word as correction is fine
      "paris->Paris\n"                   // case matters to the judge alone
      "teh->tea\n"                       // a typo's first line decides
      "cafe's->caf\xC3\xA9\n"            // unreachable typo
      "caff->caf\xC3\xA9\n"              // UTF-8 correction in code page 1252
      "thé->the\n"                       // UTF-8 typo
      "tehh->th\xC5\x8D\n"               // ō: not in code page 1252
      "#teh->the\n"                      // a text lexicon line cannot start with '#'
      "garbage\n"
      "\n";
  english::TypoChoice choice = english::ChooseTypoPairs(dictionary, Judge());
  std::vector<std::pair<std::string, std::string>> got;
  for (const english::TypoPair& p : choice.pairs) got.emplace_back(p.typo, p.correction);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"teh", "the"},      {"abbout", "about"},     {"waht", "wont"}, {"paris", "Paris"},
      {"caff", "caf\xE9"}, {"th\xE9", "the"},
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(choice.lines, 14u);
  EXPECT_EQ(choice.malformed, 1u);
  EXPECT_EQ(choice.notAWord, 3u);
  EXPECT_EQ(choice.typoAccepted, 1u);
  EXPECT_EQ(choice.unstorable, 2u);
  EXPECT_EQ(choice.repeated, 1u);
}

}  // namespace
