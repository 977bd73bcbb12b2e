// The British and American spellings the rules give, and the pairs chosen
// from them for a companion text lexicon.
#include "tools/english/spelling_variants.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using english::Spelling;

constexpr Spelling kAmerican = Spelling::kAmerican;
constexpr Spelling kBritish = Spelling::kBritish;

// The changes that made `spelling` from `word`, or 0 when the rules do not
// give it.
int ChangesTo(const std::string& word, Spelling target, const std::string& spelling) {
  int fewest = 0;
  for (const english::SpellingVariant& v : english::SpellingVariants(word, target)) {
    if (v.word == spelling && (fewest == 0 || v.changes < fewest)) fewest = v.changes;
  }
  return fewest;
}

TEST(SpellingVariants, TheRulesGiveTheOtherCountrysSpelling) {
  const struct {
    const char* word;
    Spelling target;
    const char* spelling;
    int changes;
  } cases[] = {
      {"colour", kAmerican, "color", 1},
      {"favourite", kAmerican, "favorite", 1},
      {"centre", kAmerican, "center", 1},
      {"metres", kAmerican, "meters", 1},
      {"centred", kAmerican, "centered", 1},
      {"centring", kAmerican, "centering", 1},
      {"defence", kAmerican, "defense", 1},
      {"realise", kAmerican, "realize", 1},
      {"organisation", kAmerican, "organization", 1},
      {"analyse", kAmerican, "analyze", 1},
      {"paralysing", kAmerican, "paralyzing", 1},
      {"catalogue", kAmerican, "catalog", 1},
      {"catalogued", kAmerican, "cataloged", 1},
      {"cataloguing", kAmerican, "cataloging", 1},
      {"travelled", kAmerican, "traveled", 1},
      {"counsellor", kAmerican, "counselor", 1},
      {"fulfil", kAmerican, "fulfill", 1},
      {"instalment", kAmerican, "installment", 1},
      {"skilful", kAmerican, "skillful", 1},
      {"paediatric", kAmerican, "pediatric", 1},
      {"oestrogen", kAmerican, "estrogen", 1},
      {"manoeuvre", kAmerican, "maneuver", 2},
      {"manoeuvred", kAmerican, "maneuvered", 2},
      {"programme", kAmerican, "program", 1},
      {"mould", kAmerican, "mold", 1},
      {"plough", kAmerican, "plow", 1},
      {"practised", kAmerican, "practiced", 1},
      {"likeable", kAmerican, "likable", 1},
      {"judgement", kAmerican, "judgment", 1},
      {"sceptical", kAmerican, "skeptical", 1},
      {"tyres", kAmerican, "tires", 1},
      {"colourised", kAmerican, "colorized", 2},
      {"color", kBritish, "colour", 1},
      {"center", kBritish, "centre", 1},
      {"centered", kBritish, "centred", 1},
      {"defense", kBritish, "defence", 1},
      {"realize", kBritish, "realise", 1},
      {"organization", kBritish, "organisation", 1},
      {"analyze", kBritish, "analyse", 1},
      {"catalog", kBritish, "catalogue", 1},
      {"cataloging", kBritish, "cataloguing", 1},
      {"traveled", kBritish, "travelled", 1},
      {"fulfill", kBritish, "fulfil", 1},
      {"pediatric", kBritish, "paediatric", 1},
      {"estrogen", kBritish, "oestrogen", 1},
      {"maneuver", kBritish, "manoeuvre", 2},
      {"program", kBritish, "programme", 1},
      {"mold", kBritish, "mould", 1},
      {"plow", kBritish, "plough", 1},
      {"practicing", kBritish, "practising", 1},
      {"skeptic", kBritish, "sceptic", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangesTo(c.word, c.target, c.spelling), c.changes)
        << c.word << " -> " << c.spelling;
  }
}

TEST(SpellingVariants, ARuleAppliesOnlyBetweenItsNeighbours) {
  const struct {
    const char* word;
    Spelling target;
    const char* spelling;
  } cases[] = {
      {"ours", kAmerican, "ors"},        // -our- needs a letter before it
      {"algae", kAmerican, "alge"},      // ae needs a letter after it
      {"shoe", kAmerican, "she"},        // so does oe
      {"bell", kAmerican, "bel"},        // ll/l needs e, i or o after it
      {"island", kAmerican, "izland"},   // is/iz needs e, i or a after it
      {"centred", kAmerican, "centerd"}, // re/er ends the word or comes before s
      {"are", kAmerican, "aer"},         // after a consonant only
      {"color", kAmerican, "colour"},    // the rules go one way for each target
      {"hour", kAmerican, "hor"},        // -our/-or needs two letters before it
      {"polling", kAmerican, "poling"},  // doubled l needs a stem of two syllables
      {"poling", kBritish, "polling"},
      {"heroes", kAmerican, "heres"},    // oe/e not before a final s or d
      {"toed", kAmerican, "ted"},
      {"spaed", kAmerican, "sped"},
      {"mise", kAmerican, "mize"},       // -ise/-ize needs two letters before it
      {"imprescriptible", kAmerican, "imperscriptible"},  // only a final s after -re
      {"pre", kAmerican, "per"},         // not after p
      {"probeable", kAmerican, "probable"},
      {"walk-throughs", kAmerican, "walk-throws"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangesTo(c.word, c.target, c.spelling), 0) << c.word << " -> " << c.spelling;
  }
  EXPECT_TRUE(english::SpellingVariants("the", kAmerican).empty());
  EXPECT_TRUE(english::SpellingVariants("", kBritish).empty());
}

TEST(SpellingVariants, NeighboursMatchTheirAlternatives) {
  const struct {
    const char* alternatives;
    const char* text;
    bool before;
    bool matches;
  } cases[] = {
      {"", "anything", true, true},
      {"", "", false, true},
      {"LL", "col", true, true},
      {"LL", "h", true, false},
      {"LL", "a-", true, false},
      {"^ C", "", true, true},
      {"^ C", "p", true, true},
      {"^ C", "a", true, false},
      {"^", "x", true, false},
      {"$ s$", "", false, true},
      {"$ s$", "s", false, true},
      {"$ s$", "se", false, false},
      {"e i a", "ation", false, true},
      {"e i a", "ou", false, false},
      {"$ s$ ment ful", "ments", false, true},
      {"$ s$ ment ful", "men", false, false},
      {"VW VCW VCCW", "trave", true, true},
      {"VW VCW VCCW", "fue", true, true},
      {"VW VCW VCCW", "pa", true, false},
      {"VW VCW VCCW", "bou", true, false},
      {"  e  ", "e", false, true},
      {"d$ s$", "d", false, true},
      {"d$ s$", "dema", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(english::NeighboursMatch(c.alternatives, c.text, c.before), c.matches)
        << '"' << c.alternatives << "\" " << c.text << (c.before ? " before" : " after");
  }
}

TEST(SpellingVariants, AWordOfManyPlacesGivesABoundedNumber) {
  // Each e after a consonant may become ae or oe: 3 to the 20th spellings.
  std::string word;
  for (int i = 0; i < 20; ++i) word += "be";
  std::vector<english::SpellingVariant> variants = english::SpellingVariants(word, kBritish);
  EXPECT_GT(variants.size(), 100u);
  EXPECT_LE(variants.size(), 512u);
}

// The target lexicon's words; the other lexicon accepts every word but
// "honour"; possessives are unreachable, as they are for the check.
english::VariantJudge Judge(std::set<std::string> targetWords) {
  english::VariantJudge judge;
  auto words = std::make_shared<std::set<std::string>>(std::move(targetWords));
  judge.target.isWord = [words](const std::string& w) { return words->count(w) != 0; };
  judge.target.isReachableMisspelling = [words](const std::string& w) {
    return words->count(w) == 0 && w.find("'s") == std::string::npos;
  };
  judge.isOtherWord = [](const std::string& w) { return w != "honour"; };
  return judge;
}

TEST(SpellingVariants, ChoosesOneTargetWordPerListWord) {
  std::string list =
      "colour\n"
      "colour\n"              // repeated
      "flour\n"               // the target accepts it
      "Harbour\n"             // a name
      "the\n"                 // no rule applies
      "labour\n"              // labor is no target word
      "colour's\n"            // unreachable
      "honour\n"              // the other lexicon does not accept it
      "centre\r\n"            // CRLF
      "faetoet\n"             // fetoet and faetet: one change each
      "paedoet\n"             // pedoet, paedet (no words), pedet: the one target word
      "colour\xC3\xA9\n"      // UTF-8 in code page 1252
      "th\xC5\x8Dour\n"       // no code page 1252 form
      "\n";
  english::VariantChoice choice = english::ChooseVariantPairs(
      list, kAmerican,
      Judge({"color", "center", "fetoet", "faetet", "pedet", "color\xE9", "flour"}));
  std::vector<std::pair<std::string, std::string>> got;
  for (const english::TypoPair& p : choice.pairs) got.emplace_back(p.typo, p.correction);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"colour", "color"}, {"centre", "center"}, {"paedoet", "pedet"}, {"colour\xE9", "color\xE9"}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(choice.words, 13u);
  EXPECT_EQ(choice.names, 1u);
  EXPECT_EQ(choice.repeated, 1u);
  EXPECT_EQ(choice.noRule, 1u);
  EXPECT_EQ(choice.sourceAccepted, 3u);
  EXPECT_EQ(choice.noVariantAccepted, 1u);
  EXPECT_EQ(choice.ambiguous, 1u);
  EXPECT_EQ(choice.unstorable, 1u);
}

TEST(SpellingVariants, TheFewestChangesWin) {
  english::VariantChoice choice =
      english::ChooseVariantPairs("faetoet\n", kAmerican, Judge({"fetet", "fetoet"}));
  ASSERT_EQ(choice.pairs.size(), 1u);
  EXPECT_EQ(choice.pairs[0].correction, "fetoet");
}

}  // namespace
