// TALV_Suggest ranked by usage (TALV_SUGGEST_BY_USAGE_OPT): off, every list
// and score is what the ranking by similarity gives; on, the misspellings
// that ranking gets wrong come out right, with or without word frequencies,
// and scores stay on the 0 to 100 scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/char_class.h"
#include "lexicon/clex_compound.h"
#include "suggest/suggest.h"
#include "suggest/typo_score.h"
#include "tests/support/lexicon_files.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"
#include "tools/lexc/clex_compile.h"

namespace {

using tirvak_test::TempDir;
using Suggestions = std::vector<std::pair<std::string, int>>;

const std::vector<std::string> kWords = {
    "a",        "I",         "an",       "in",      "of",       "to",        "the",      "then",
    "than",     "that",      "this",     "tahr",    "thaw",     "teeth",     "usual",    "usually",
    "usuals",   "casually",  "begin",    "begins",  "beginning", "begriming", "bringing", "bill",
    "Bill",     "billing",   "Billings", "receive", "relieve",  "recede",    "deceive",  "separate",
    "desperate", "definitely", "defiantly", "accommodate", "Paris", "pairs", "parish", "English",
    "engulfs",  "the",       "them",     "there",   "their",    "they",      "ten",      "tea"};
const char* const kCounts =
    "the 23000000\nthat 3400000\nthen 1000000\nthan 600000\nthis 3000000\nthere 1500000\n"
    "their 1200000\nthey 1700000\nthem 900000\nten 90000\ntea 60000\nthaw 2000\nteeth 20000\n"
    "usual 60000\nusually 150000\ncasually 8000\nbegin 60000\nbegins 20000\nbeginning 90000\n"
    "bringing 40000\nbill 70000\nbilling 9000\nbillings 800\nreceive 120000\nrelieve 15000\n"
    "recede 2000\ndeceive 3000\nseparate 80000\ndesperate 20000\ndefinitely 40000\n"
    "defiantly 900\naccommodate 15000\nparis 60000\npairs 20000\nparish 15000\nenglish 200000\n"
    "a 9000000\ni 3000000\nan 1400000\nin 8000000\nof 13000000\nto 12000000\n";

class SuggestByUsageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = TALV_OpenSession();
    ASSERT_GE(session, 0);
  }
  void TearDown() override { TALV_CloseSession(session); }

  // A compressed lexicon of kWords, with or without their frequencies, in
  // the next free slot.
  void OpenFixture(bool withUsage) {
    std::string path = dir.File("fixture" + std::to_string(files++) + ".clx");
    if (withUsage) {
      tirvak_test::WriteClexFileWithUsage(path, kWords, 0x616d, kCounts);
    } else {
      tirvak_test::WriteClexFile(path, kWords, 0x616d);
    }
    ASSERT_GE(TALV_OpenLex(session, path.c_str(), 0), 0);
  }
  void OpenEnglish() {
    std::string path = std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
    ASSERT_GE(TALV_OpenLex(session, path.c_str(), 0), 0);
  }
  void CloseLexicons() {
    for (int16_t id = 0; id < 32; ++id) TALV_CloseLex(session, id);
  }
  void ByUsage(bool on) { TALV_SetOption(session, TALV_SUGGEST_BY_USAGE_OPT, on ? 1 : 0); }

  Suggestions Suggest(const char* word, int16_t depth, int16_t capacity = 10) {
    std::vector<char> buffer(64 * static_cast<std::size_t>(capacity) + 1, '#');
    std::vector<int16_t> scores(static_cast<std::size_t>(capacity), -777);
    EXPECT_EQ(TALV_Suggest(session, word, depth, buffer.data(), static_cast<int32_t>(buffer.size()),
                           scores.data(), capacity),
              0);
    Suggestions out;
    for (std::size_t at = 0; buffer[at] != '\0'; at += out.back().first.size() + 1) {
      out.emplace_back(std::string(&buffer[at]), scores[out.size()]);
    }
    return out;
  }

  TempDir dir;
  int files = 0;
  int16_t session = -1;
};

TEST_F(SuggestByUsageTest, TheOptionIsOffInANewSession) {
  EXPECT_EQ(TALV_SUGGEST_BY_USAGE_OPT, 0x80000u);
  EXPECT_EQ(TALV_NEW_SESSION_OPTIONS & TALV_SUGGEST_BY_USAGE_OPT, 0u);
  EXPECT_EQ(TALV_GetOption(session, TALV_SUGGEST_BY_USAGE_OPT), 0);
  EXPECT_EQ(TALV_SetOption(session, TALV_SUGGEST_BY_USAGE_OPT, 1), 0);
  EXPECT_EQ(TALV_GetOption(session, TALV_SUGGEST_BY_USAGE_OPT), 1);
  EXPECT_EQ(TALV_GetOption(session, TALV_NEW_SESSION_OPTIONS), 1) << "the others stay set";
}

// The lists of the ranking by similarity, pinned: the option off gives them
// exactly, whether or not the lexicon has frequencies.
TEST_F(SuggestByUsageTest, OffEveryListAndScoreIsAsBefore) {
  const struct Case {
    const char* word;
    int16_t depth;
    Suggestions expected;
  } cases[] = {
      {"usualy", 34, {{"usual", 91}, {"usuals", 83}, {"usually", 78}, {"I", 48}, {"a", 45}, {"in", 40}}},
      {"usualy", 100, {{"usual", 91}, {"usuals", 83}, {"usually", 78}, {"casually", 57}, {"I", 48}, {"a", 45}}},
      {"begining", 34, {{"begriming", 88}, {"begin", 81}, {"begins", 75}, {"beginning", 74}, {"to", 43}, {"of", 38}}},
      {"begining", 100, {{"begriming", 88}, {"begin", 81}, {"begins", 75}, {"beginning", 74}, {"bringing", 74}, {"definitely", 53}}},
      {"taht", 34, {{"tahr", 80}, {"that", 80}, {"tea", 62}, {"to", 60}, {"than", 55}, {"thaw", 55}}},
      {"taht", 100, {{"tahr", 80}, {"that", 80}, {"tea", 62}, {"to", 60}, {"teeth", 58}, {"than", 55}}},
      {"Teh", 34, {{"Tahr", 71}, {"The", 71}, {"Ten", 68}, {"Them", 66}, {"Then", 66}, {"They", 66}}},
      {"Teh", 100, {{"Tahr", 71}, {"The", 71}, {"Ten", 68}, {"Them", 66}, {"Then", 66}, {"They", 66}}},
      {"THSI", 34, {{"THEIR", 69}, {"THE", 62}, {"THAT", 53}, {"THAN", 52}, {"THAW", 52}, {"THEM", 50}}},
      {"THSI", 100, {{"THIS", 77}, {"THEIR", 69}, {"THE", 62}, {"THAT", 53}, {"THAN", 52}, {"THAW", 52}}},
      {"bil", 34, {{"bill", 87}, {"Bill", 86}, {"billing", 71}, {"Billings", 68}, {"bringing", 50}, {"to", 33}}},
      {"bil", 100, {{"bill", 87}, {"Bill", 86}, {"billing", 71}, {"Billings", 68}, {"bringing", 50}, {"beginning", 46}}},
      {"recieve", 34, {{"receive", 88}, {"relieve", 85}, {"deceive", 75}, {"recede", 75}, {"to", 44}}},
      {"recieve", 100, {{"receive", 88}, {"relieve", 85}, {"deceive", 75}, {"recede", 75}, {"tea", 46}, {"ten", 45}}},
      {"seperate", 34, {{"separate", 92}, {"a", 46}, {"to", 42}, {"an", 40}}},
      {"seperate", 100, {{"separate", 92}, {"desperate", 83}, {"a", 46}, {"definitely", 46}, {"recede", 43}, {"tea", 43}}},
      {"definately", 34, {{"definitely", 92}, {"defiantly", 85}, {"desperate", 56}, {"deceive", 50}, {"a", 46}, {"to", 46}}},
      {"definately", 100, {{"definitely", 92}, {"defiantly", 85}, {"begin", 58}, {"desperate", 56}, {"begins", 55}, {"separate", 54}}},
      {"acommodate", 34, {{"accommodate", 95}, {"a", 55}, {"an", 50}, {"I", 47}, {"of", 45}, {"in", 42}}},
      {"acommodate", 100, {{"accommodate", 95}, {"a", 55}, {"an", 50}, {"I", 47}, {"of", 45}, {"them", 44}}},
      {"Pari", 34, {{"Paris", 90}, {"Parish", 82}, {"To", 40}, {"An", 33}, {"Of", 32}}},
      {"Pari", 100, {{"Paris", 90}, {"Parish", 82}, {"Pairs", 73}, {"Tahr", 55}, {"Bringing", 52}, {"Begriming", 51}}},
      {"englsh", 34, {{"English", 90}, {"engulfs", 75}, {"ten", 58}, {"an", 56}, {"in", 53}, {"a", 48}}},
      {"englsh", 100, {{"English", 90}, {"engulfs", 75}, {"ten", 58}, {"an", 56}, {"in", 53}, {"a", 48}}},
      {"inthe", 34, {{"in", 70}, {"I", 59}, {"an", 54}, {"a", 44}, {"of", 38}, {"to", 31}}},
      {"inthe", 100, {{"in", 70}, {"I", 59}, {"an", 54}, {"a", 44}, {"teeth", 41}, {"ten", 41}}},
      {"x", 34, {}},
      {"x", 100, {{"casually", 46}, {"definitely", 46}, {"separate", 46}, {"defiantly", 45}, {"desperate", 45}, {"deceive", 44}}},
      {"ab", 34, {{"a", 75}, {"an", 60}, {"I", 35}, {"of", 22}, {"in", 20}, {"to", 5}}},
      {"ab", 100, {{"a", 75}, {"an", 60}, {"Bill", 50}, {"Billings", 50}, {"accommodate", 50}, {"begin", 50}}},
  };
  for (bool withUsage : {true, false}) {
    CloseLexicons();
    OpenFixture(withUsage);
    for (const Case& c : cases) {
      EXPECT_EQ(Suggest(c.word, c.depth, 6), c.expected) << c.word << " depth " << c.depth
                                                         << (withUsage ? " with" : " without")
                                                         << " frequencies";
    }
  }
}

// The misspellings the ranking by similarity puts behind another word: on,
// the word meant comes first, with the English lexicon and its frequencies,
// and with a small lexicon with and without them.
TEST_F(SuggestByUsageTest, OnTheWordMeantComesFirst) {
  const struct {
    const char* word;
    const char* meant;
  } cases[] = {
      {"usualy", "usually"},     {"begining", "beginning"}, {"taht", "that"},
      {"recieve", "receive"},    {"seperate", "separate"},  {"definately", "definitely"},
      {"acommodate", "accommodate"}, {"Teh", "The"},        {"Englsh", "English"},
  };
  for (int lexicon = 0; lexicon < 3; ++lexicon) {
    CloseLexicons();
    if (lexicon == 0) {
      OpenEnglish();
    } else {
      OpenFixture(lexicon == 1);
    }
    ByUsage(true);
    for (const auto& c : cases) {
      Suggestions list = Suggest(c.word, 34);
      ASSERT_FALSE(list.empty()) << c.word;
      EXPECT_EQ(list[0].first, c.meant) << c.word << (lexicon == 0   ? " English"
                                                      : lexicon == 1 ? " with frequencies"
                                                                     : " without frequencies");
    }
  }
}

// "bill" and "Bill" share one frequency: the capitalised form still costs a
// change of case, so it follows the lower-case word with a lower score; asked
// about a capitalised word, both give the same text, written once.
TEST_F(SuggestByUsageTest, OnACapitalisedFormNeverTiesWithTheLowerCaseWord) {
  for (bool withUsage : {true, false}) {
    CloseLexicons();
    OpenFixture(withUsage);
    ByUsage(true);
    Suggestions list = Suggest("bil", 34);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].first, "bill");
    EXPECT_EQ(list[1].first, "Bill");
    EXPECT_GT(list[0].second, list[1].second);
    list = Suggest("Bil", 34);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].first, "Bill");
    EXPECT_NE(list[1].first, "Bill");
  }
  // Over the English lexicon: no two suggestions that differ only in case
  // share a score.
  CloseLexicons();
  OpenEnglish();
  ByUsage(true);
  for (const char* word : {"bil", "tom", "jon", "rome", "mars", "aprl", "amercia", "jhon", "paris"}) {
    Suggestions list = Suggest(word, 34);
    for (std::size_t i = 0; i < list.size(); ++i) {
      for (std::size_t k = i + 1; k < list.size(); ++k) {
        std::string a = list[i].first;
        std::string b = list[k].first;
        for (char& ch : a) ch = static_cast<char>(ToLower(static_cast<unsigned char>(ch)));
        for (char& ch : b) ch = static_cast<char>(ToLower(static_cast<unsigned char>(ch)));
        if (a == b) {
          EXPECT_NE(list[i].second, list[k].second)
              << word << ": " << list[i].first << " / " << list[k].first;
        }
      }
    }
  }
}

// Misspellings made from English words by every kind of edit: scores lie on
// the 1 to 100 scale and descend, the first scores what the similarity
// measures give it, and no text comes twice.
TEST_F(SuggestByUsageTest, OnScoresStayWithinTheScale) {
  OpenEnglish();
  ByUsage(true);
  std::vector<std::string> typos;
  for (const std::string& word : kWords) {
    if (word.size() < 3) continue;
    typos.push_back(word.substr(1));                                         // first letter lost
    typos.push_back(word.substr(0, word.size() - 1) + "q");                  // last letter wrong
    typos.push_back(word.substr(0, 1) + word[2] + word[1] + word.substr(3));  // swapped
    typos.push_back(word + word.back());                                     // doubled at the end
    std::string upper = word;
    for (char& ch : upper) ch = static_cast<char>(ToUpper(static_cast<unsigned char>(ch)));
    typos.push_back(upper.substr(0, upper.size() - 1));  // in capitals
  }
  for (int16_t depth : {int16_t{0}, int16_t{34}, int16_t{100}}) {
    for (const std::string& typo : typos) {
      Suggestions list = Suggest(typo.c_str(), depth);
      for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_GE(list[i].second, 1) << typo;
        EXPECT_LE(list[i].second, 100) << typo;
        if (i > 0) {
          EXPECT_LE(list[i].second, list[i - 1].second) << typo;
        }
        for (std::size_t k = 0; k < i; ++k) EXPECT_NE(list[i].first, list[k].first) << typo;
      }
    }
  }
  Suggestions list = Suggest("usualy", 34);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], (std::pair<std::string, int>("usually", typoScore("usualy", "usually"))));
}

// Text lexicons and split words under the ranking by usage: a change for
// exactly the word scores 99 as before, an excluded word leaves the list,
// and a split word competes with the rest.
TEST_F(SuggestByUsageTest, OnTextLexiconsAndSplitWordsKeepTheirPlaces) {
  // Slot 0: searched last, so that its exclusion meets the compressed
  // lexicon's candidates.
  int16_t text = TALV_CreateLex(session, nullptr, 0x7878);
  ASSERT_EQ(text, 0);
  OpenFixture(true);
  ASSERT_EQ(TALV_AddToLex(session, text, "taht", 'A', "that", 0), 0);
  ASSERT_EQ(TALV_AddToLex(session, text, "tahr", 'e', nullptr, 0), 0);
  ASSERT_EQ(TALV_AddToLex(session, text, "tahts", 'i', nullptr, 0), 0);
  ByUsage(true);
  Suggestions list = Suggest("taht", 100);
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], (std::pair<std::string, int>("that", 99)));
  for (const auto& [suggestion, score] : list) EXPECT_NE(suggestion, "tahr") << "excluded";
  EXPECT_NE(std::find_if(list.begin(), list.end(), [](const auto& s) { return s.first == "tahts"; }),
            list.end());

  TALV_SetOption(session, TALV_SUGGEST_SPLIT_WORDS_OPT, 1);
  list = Suggest("inthe", 34);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].first, "in the");
}

// A caller that uses only the suggestions within a spread of the first gets
// exactly those, whatever the search passes over: with a change of exactly
// the word (99) in place of the same word found at 100, and with an
// exclusion that takes out the cheapest candidate after the others were
// measured against it.
TEST_F(SuggestByUsageTest, WithinASpreadTheListIsTheSameDownToThere) {
  int16_t text = TALV_CreateLex(session, nullptr, 0x7878);
  ASSERT_EQ(text, 0);
  OpenEnglish();
  ASSERT_EQ(TALV_AddToLex(session, text, "analsyt", 'C', "analyst", 0), 0);
  ASSERT_EQ(TALV_AddToLex(session, text, "separate", 'e', nullptr, 0), 0);
  ByUsage(true);
  const char* const typos[] = {"analsyt", "seperate", "peom",   "appned",  "blanace", "brwose", "recieve",
                               "definately", "Teh",   "THSI",   "acommodate", "begining", "usualy", "x",
                               "englsh",  "inthe",   "wierd",  "occured", "Pari",    "untill", "beleive"};
  std::vector<char> buffer(64 * 18 + 1);
  std::vector<int16_t> scores(18);
  auto within = [&](const char* word, int16_t spread, int16_t asked) {
    EXPECT_EQ(SuggestWithin(session, word, 34, buffer.data(), static_cast<int32_t>(buffer.size()), scores.data(),
                            18, asked),
              0);
    Suggestions out;
    for (std::size_t at = 0; buffer[at] != '\0' && scores[out.size()] >= scores[0] - spread;
         at += out.back().first.size() + 1) {
      out.emplace_back(std::string(&buffer[at]), scores[out.size()]);
    }
    return out;
  };
  for (bool phonetic : {true, false}) {
    TALV_SetOption(session, TALV_SUGGEST_PHONETIC_OPT, phonetic ? 1 : 0);
    for (const char* word : typos) {
      for (int16_t spread : {0, 5, 20, 50}) {
        EXPECT_EQ(within(word, spread, spread), within(word, spread, 100))
            << word << " spread " << spread << (phonetic ? " phonetic" : "");
      }
    }
  }
}

// A language lexicon's suggestions are typed on its keyboard: a slip onto
// the Spanish n tilde beside l is likelier than one onto m, which QWERTY
// cannot tell apart. A word typed without its accents finds the accented
// form first.
TEST_F(SuggestByUsageTest, ALanguageLexiconUsesItsKeyboardAndReachesAccents) {
  const std::vector<std::string> words = {"cama",    "ca\xF1" "a",      "educaci\xF3n", "educado",
                                          "edici\xF3n", "r\xE9sum\xE9", "resumen",      "M\xFCnchen",
                                          "manchen", "Menschen"};
  const struct {
    uint16_t language;
    const char* word;
    const char* first;
  } cases[] = {
      {0x6573, "cala", "ca\xF1" "a"},  // es
      {0x616d, "cala", "cama"},         // am: the two cost the same, the first found stays first
      {0x6573, "educacion", "educaci\xF3n"},
      {0x6672, "resume", "r\xE9sum\xE9"},  // fr
      {0x6465, "Munchen", "M\xFCnchen"},    // de
  };
  ByUsage(true);
  for (const auto& c : cases) {
    CloseLexicons();
    std::string path = dir.File("language" + std::to_string(files++) + ".clx");
    tirvak_test::WriteClexFile(path, words, c.language);
    ASSERT_GE(TALV_OpenLex(session, path.c_str(), 0), 0);
    Suggestions list = Suggest(c.word, 34);
    ASSERT_FALSE(list.empty()) << c.word;
    EXPECT_EQ(list[0].first, c.first) << c.word << " in " << std::hex << c.language;
  }
}

// A lexicon that joins words makes its compounds at lookup: a compound one
// typing error away is suggested, though no word list holds it.
TEST_F(SuggestByUsageTest, ACompoundOneEditAwayIsSuggested) {
  lexc::CompoundParts compounds;
  compounds.parts = {{"haus", kClexPartBegin}, {"tuer", kClexPartEnd}};
  compounds.minLength = 2;
  lexc::CompileOptions options;
  options.language = 0x6465;
  options.compounds = &compounds;
  lexc::CompileResult result;
  std::string error;
  ASSERT_TRUE(lexc::CompileClex({"haus", "hausen", "tuer", "teuer"}, options, &result, &error)) << error;
  std::string path = dir.File("compounds.clx");
  tirvak_test::WriteFile(path, result.bytes);
  ASSERT_GE(TALV_OpenLex(session, path.c_str(), 0), 0);
  ByUsage(true);
  for (const char* typo : {"hausteur", "haustur", "haustuerr", "hauxtuer"}) {
    Suggestions list = Suggest(typo, 34);
    ASSERT_FALSE(list.empty()) << typo;
    EXPECT_EQ(list[0].first, "haustuer") << typo;
  }
}

// The shipped language lexicons: a word typed without its accents, or a
// compound with a typing error, finds the word meant first (or, where the
// language has two such words, among the first two). A lexicon the build
// left out is skipped.
TEST_F(SuggestByUsageTest, ShippedLanguagesReachTheWordMeant) {
  const struct {
    const char* lexicon;
    const char* word;
    const char* meant;
    std::size_t within;
  } cases[] = {
      {"de_DE1.CLX", "Munchen", "M\xFCnchen", 1},
      {"de_DE1.CLX", "Haust\xFCrschl\xFCsel", "Haust\xFCrschl\xFCssel", 1},
      {"de_DE1.CLX", "Dateisystm", "Dateisystem", 1},
      {"es_ES1.CLX", "educacion", "educaci\xF3n", 1},
      {"es_ES1.CLX", "arbol", "\xE1rbol", 1},
      {"pt_BR1.CLX", "educacao", "educa\xE7\xE3o", 1},
      {"fr_FR1.CLX", "ecole", "\xE9" "cole", 1},
      {"fr_FR1.CLX", "resume", "r\xE9sum\xE9", 2},  // r\xE9sume, a form of the verb, is as near
      {"sv_SE1.CLX", "anvandare", "anv\xE4ndare", 1},
  };
  ByUsage(true);
  for (const auto& c : cases) {
    CloseLexicons();
    std::string path = std::string(TIRVAK_LEXICON_DIR) + "/" + c.lexicon;
    if (TALV_OpenLex(session, path.c_str(), 0) < 0) continue;
    Suggestions list = Suggest(c.word, 34);
    std::size_t place = 0;
    while (place < list.size() && list[place].first != c.meant) ++place;
    std::string shown;
    for (const auto& [suggestion, score] : list) shown += " " + suggestion;
    EXPECT_LT(place, c.within) << c.lexicon << ": " << c.word << " gives" << shown;
  }
}

}  // namespace
