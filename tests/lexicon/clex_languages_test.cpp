// The language lexicons the build compiles from Debian's Hunspell
// dictionaries: words Hunspell accepts are found (in any of the case forms
// the word check tries), compounds included, words it rejects are not.
// Each lexicon the build left out (TIRVAK_LANGUAGES) is skipped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lexicon/clex.h"
#include "tirvak/talv.h"
#include "tools/lexc/word_list.h"

namespace {

// Describes one lexicon file: its name under the lexicon directory, the two-character language id
// that CLex_Probe must report, and UTF-8 words that a case-insensitive lookup must find or must
// not find.
struct Language {
  const char* lexicon;
  int16_t language;
  std::vector<const char*> accepted;  // UTF-8, as Hunspell 1.7 accepts them
  std::vector<const char*> rejected;  // UTF-8, as Hunspell 1.7 rejects them
};

// Lets gtest print a parameter by its file name alone instead of dumping the struct's bytes in
// failure messages.
void PrintTo(const Language& l, std::ostream* out) { *out << l.lexicon; }

class ClexLanguageTest : public ::testing::TestWithParam<Language> {};

// The lexicons hold code page 1252 bytes, so each UTF-8 word is converted before lookup. A failed
// conversion is recorded as a test failure with its reason, but it does not stop the test.
std::string Cp1252(const char* utf8) {
  std::string word, reason;
  EXPECT_TRUE(lexc::Utf8ToCp1252(utf8, &word, &reason)) << utf8 << ": " << reason;
  return word;
}

// Every lookup passes false, so it is case-insensitive. Case forms such as "HAUSTÜR" or "España"
// must be found through folding. Budget 0 is passed to CLex_Open.
TEST_P(ClexLanguageTest, FindsWhatHunspellAccepts) {
  const Language& l = GetParam();
  std::string path = std::string(TIRVAK_LEXICON_DIR) + "/" + l.lexicon;
  int16_t language = 0;
  // Only a file that cannot be opened counts as not built. Any other probe result goes on, so a
  // damaged lexicon fails the language check or the open instead of being skipped.
  if (CLex_Probe(path.c_str(), &language) == ERR_FILE_OPEN) {
    GTEST_SKIP() << l.lexicon << " is not built";
  }
  EXPECT_EQ(language, l.language);
  CLex lex{};
  // ASSERT rather than EXPECT, so that no lookup runs on a record that failed to open.
  ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
  for (const char* word : l.accepted) {
    EXPECT_EQ(CLex_Find(&lex, Cp1252(word).c_str(), false), kCLexFound) << word;
  }
  for (const char* word : l.rejected) {
    EXPECT_EQ(CLex_Find(&lex, Cp1252(word).c_str(), false), ERR_NOT_FOUND) << word;
  }
  CLex_Close(&lex);
}

// Packs two ASCII characters high byte first. For example, Id('e', 's') is 0x65 << 8 | 0x73 =
// 0x6573. The fixture's default language 0x616d is Id('a', 'm') by the same rule.
constexpr int16_t Id(char a, char b) { return static_cast<int16_t>((a << 8) | b); }

// The rejected lists hold misspellings and, for some languages, compounds or number words that the
// dictionary's rules refuse. Compounding is therefore checked in both directions.
INSTANTIATE_TEST_SUITE_P(
    Languages, ClexLanguageTest,
    ::testing::Values(
        Language{"es_ES1.CLX", Id('e', 's'),
                 {"casa", "casas", "árboles", "niño", "cantábamos", "pequeñísimo", "dámelo",
                  "España"},
                 {"cassa", "arbolés", "niñoo", "cantabamos"}},
        Language{"pt_PT1.CLX", Id('p', 't'),
                 {"casa", "coração", "ações", "português", "falávamos", "facto"},
                 {"cassa", "coraçao", "portugês"}},
        Language{"pt_BR1.CLX", Id('p', 'b'),
                 {"casa", "coração", "ações", "português", "falávamos", "fato"},
                 {"caza", "coraçao", "portugês", "falavamos"}},
        Language{"fr_FR1.CLX", Id('f', 'r'),
                 {"maison", "maisons", "être", "élèves", "l'homme", "qu'il", "mangeaient",
                  "cœur"},
                 {"maisson", "élèvs", "mangeaint", "coeurr"}},
        Language{"de_DE1.CLX", Id('d', 'e'),
                 {"Haus", "Häuser", "Straße", "gehen", "ging", "Haustür", "Kinderzimmerfenster",
                  "Bundesverfassungsgericht", "Arbeitsamt", "HAUSTÜR"},
                 {"Haustürr", "Hauss", "Strasse"}},
        Language{"nl_NL1.CLX", Id('n', 'l'),
                 {"huis", "huizen", "fiets", "lopen", "liep", "huisdeur", "fietsenmaker",
                  "ziekenhuisbed", "eenentwintig", "tweeënveertig", "vijfhonderd",
                  "achtjarig", "zesenzeventig", "driehonderdtwintig", "achtendertigduizend"},
                 // Numbers against their rules, and joins that patterns with
                 // flags refuse.
                 {"huiss", "fietss", "huisdeurr", "honderdtwee", "vijfvijftig", "jarigtwintig",
                  "operaaria", "radioomroep", "trainingsport"}},
        Language{"sv_SE1.CLX", Id('s', 'v'),
                 {"hus", "husen", "bil", "gick", "springa", "husdörr", "bilnyckel", "sjukhussäng",
                  "tjugotvå", "femtiosju", "trehundra", "tvåtusen", "tvåhundrafemtio",
                  "niohundranittionio", "femhundratusen", "tusentvåhundra"},
                 {"huss", "bbil", "husdörrr", "tvåtjugo", "sjusju"}},
        Language{"da_DK1.CLX", Id('d', 'a'),
                 {"hus", "huse", "bil", "gik", "springe", "husdør", "bilnøgle", "sygehusseng"},
                 // Joins that one of the dictionary's replacements turns
                 // into its words, whole or in part.
                 {"huss", "bbil", "husdørr", "forbudpostordre", "fugletårneneministeriets"}},
        Language{"nb_NO1.CLX", Id('n', 'b'),
                 {"hus", "husene", "bil", "gikk", "springe", "bilnøkkel", "sykehusseng",
                  "businesstress"},
                 {"husdør", "huss", "bbil", "husdørr"}}));

}  // namespace
