// The affix expander over small dictionaries, one feature each: the forms
// it lists, in UTF-8, sorted.
#include "tools/lexc/affix_expand.h"

#include <gtest/gtest.h>

#include "lexicon/clex.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"
#include "tools/lexc/clex_compile.h"
#include "tools/lexc/hunspell_list.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One expansion case: a name for failure messages, the affix and dictionary texts, and the
// expected UTF-8 forms, sorted and without duplicates, because Forms returns them that way.
struct ExpandCase {
  const char* name;
  std::string aff;
  std::string dic;
  std::vector<std::string> forms;
};

// Parses both texts, expands every entry and collects each form's text as UTF-8. If parsing fails
// it returns an empty list and leaves the reason in error, so a case that expects forms fails with
// that reason in its message.
std::vector<std::string> Forms(const std::string& affText, const std::string& dicText,
                               std::string* error) {
  lexc::AffixFile aff;
  std::vector<lexc::DictionaryEntry> entries;
  lexc::DictionaryStats stats;
  std::vector<std::string> forms;
  if (!lexc::ParseAffixFile(affText, &aff, error) ||
      !lexc::ParseDictionary(aff, dicText, &entries, &stats, error)) {
    return forms;
  }
  // The callback runs once for each generated form, and the same text can come from several rules
  // or entries, which is why the list is deduplicated below.
  lexc::ExpandDictionary(aff, entries,
                         [&](const lexc::WordForm& f) { forms.push_back(lexc::EncodeUtf8(f.text)); });
  // std::unique removes only adjacent equal elements, so the sort must come first; together they
  // make the comparison independent of the expander's output order.
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  return forms;
}

// Each case isolates one affix-file feature. For example, in the cross-product case make carries A
// and S, both marked Y, so remakes appears. Class B on do says N, so undo and dos appear but undos
// does not.
TEST(AffixExpand, ListsTheFormsOfEachFeature) {
  const ExpandCase cases[] = {
      {"a suffix's strip and condition",
       "SET UTF-8\nSFX D Y 3\nSFX D y ied [^aeiou]y\nSFX D 0 ed [aeiou]y\nSFX D 0 ed [^y]\n",
       "3\ncry/D\nplay/D\nwalk/D\n",
       {"cried", "cry", "play", "played", "walk", "walked"}},
      {"a prefix's strip and condition", "SET UTF-8\nPFX U Y 2\nPFX U 0 un [^u]\nPFX U a in a\n",
       "3\ndo/U\nable/U\nuse/U\n", {"able", "do", "inble", "unable", "undo", "use"}},
      {"no affix takes the whole stem unless FULLSTRIP",
       "SET UTF-8\nSFX S Y 1\nSFX S ab xy ab\n", "1\nab/S\n", {"ab"}},
      {"FULLSTRIP lets it", "SET UTF-8\nFULLSTRIP\nSFX S Y 1\nSFX S ab xy ab\n", "1\nab/S\n",
       {"ab", "xy"}},
      {"cross product only where both say Y",
       "SET UTF-8\nPFX A Y 1\nPFX A 0 re .\nPFX B N 1\nPFX B 0 un .\nSFX S Y 1\nSFX S 0 s .\n",
       "2\nmake/AS\ndo/BS\n", {"do", "dos", "make", "makes", "remake", "remakes", "undo"}},
      {"a suffix on a suffix (continuation class)",
       "SET UTF-8\nSFX A Y 1\nSFX A 0 ful/B .\nSFX B Y 1\nSFX B 0 ly .\n", "1\nhope/A\n",
       {"hope", "hopeful", "hopefully"}},
      {"a suffix's continuation enables a prefix",
       "SET UTF-8\nPFX P Y 1\nPFX P 0 un .\nSFX S Y 1\nSFX S 0 able/P .\n", "1\nthink/S\n",
       {"think", "thinkable", "unthinkable"}},
      {"FLAG long", "SET UTF-8\nFLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\nSFX Ab Y 1\nSFX Ab 0 x .\n",
       "2\ncat/Aa\ndog/AaAb\n", {"cat", "cats", "dog", "dogs", "dogx"}},
      {"FLAG num", "SET UTF-8\nFLAG num\nSFX 1 Y 1\nSFX 1 0 s .\nSFX 12 Y 1\nSFX 12 0 x .\n",
       "2\ncat/1\ndog/1,12\n", {"cat", "cats", "dog", "dogs", "dogx"}},
      {"FLAG UTF-8", "SET UTF-8\nFLAG UTF-8\nSFX \xC3\xA9 Y 1\nSFX \xC3\xA9 0 s .\n",
       "1\ncat/\xC3\xA9\n", {"cat", "cats"}},
      {"single-byte flags of a UTF-8 file", "SET UTF-8\nSFX \xC3 Y 1\nSFX \xC3 0 s .\n",
       "1\ncat/\xC3\xA9\n", {"cat", "cats"}},
      {"AF flag aliases", "SET UTF-8\nAF 2\nAF AB\nAF B\nSFX A Y 1\nSFX A 0 s/2 .\nSFX B Y 1\nSFX B 0 y .\n",
       "1\ncat/1\n", {"cat", "cats", "catsy", "caty"}},
      {"AM aliases and descriptions are skipped",
       "SET UTF-8\nAM 1\nAM po:noun\nSFX S Y 1\nSFX S 0 s . ds:plural\n",
       "3\ncat/S 1\ndog/S po:noun\nbird\tAdjective\n", {"bird", "cat", "cats", "dog", "dogs"}},
      {"NEEDAFFIX on a stem and on an affix",
       "SET UTF-8\nNEEDAFFIX N\nSFX S Y 1\nSFX S 0 s .\nSFX E Y 1\nSFX E 0 en/NS .\n",
       "2\nox/NS\nkind/E\n", {"kind", "kindens", "oxs"}},
      {"CIRCUMFIX: both halves or none",
       "SET UTF-8\nCIRCUMFIX X\nPFX A Y 1\nPFX A 0 leg/X .\nSFX C Y 2\nSFX C 0 obb .\n"
       "SFX C 0 obb/AX .\n",
       "1\nnagy/C\n", {"legnagyobb", "nagy", "nagyobb"}},
      {"FORBIDDENWORD stems and the forms they forbid",
       "SET UTF-8\nFORBIDDENWORD !\nSFX S Y 1\nSFX S 0 s .\n", "3\nfoo/S\nfoos/!\nbar/!S\n",
       {"foo"}},
      {"ONLYINCOMPOUND stems and affixes are no words alone",
       "SET UTF-8\nONLYINCOMPOUND c\nSFX S Y 2\nSFX S 0 s .\nSFX S 0 e/c .\n", "2\nfoo/S\nbar/cS\n",
       {"foo", "foos"}},
      {"KEEPCASE changes no form", "SET UTF-8\nKEEPCASE K\n", "1\niPod/K\n", {"iPod"}},
      {"IGNORE leaves characters out of stems and affixes",
       "SET UTF-8\nIGNORE -\nSFX S Y 1\nSFX S 0 -s .\n", "1\nco-op/S\n", {"coop", "coops"}},
      {"ICONV into a character code page 1252 lacks: the input's spelling is listed too",
       "SET UTF-8\nICONV 1\nICONV ij \xC4\xB3\n", "1\nb\xC4\xB3\n", {"bij", "b\xC4\xB3"}},
      {"ICONV between two spellings code page 1252 has adds none",
       "SET UTF-8\nICONV 1\nICONV \xE2\x80\x99 '\n", "1\nisn't\n", {"isn't"}},
      {"SET ISO8859-1", "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s .\n", "1\ncaf\xE9/S\n",
       {"caf\xC3\xA9", "caf\xC3\xA9s"}},
      {"SET ISO8859-15 through iconv", "SET ISO8859-15\n", "1\n\xA4uro\n", {"\xE2\x82\xACuro"}},
      {"an escaped slash belongs to the stem", "SET UTF-8\n", "1\nand\\/or\n", {"and/or"}},
      {"entries of several words give none", "SET UTF-8\n", "2\nNew York\nYork\n", {"York"}},
  };
  // EXPECT rather than ASSERT lets every case run and report, with its name and any parse error.
  for (const ExpandCase& c : cases) {
    std::string error;
    EXPECT_EQ(Forms(c.aff, c.dic, &error), c.forms) << c.name << " " << error;
  }
}

// The forms that may stand in compounds, and where.
TEST(AffixExpand, ListsCompoundParts) {
  // Each expected part pairs a form with a places mask. The cases show begin as 1, middle as 2 and
  // end as 4: cd with M and E gives 2 + 4 = 6, and COMPOUNDFLAG allows all three places, 7.
  const struct {
    const char* name;
    std::string aff;
    std::string dic;
    std::vector<std::pair<std::string, uint8_t>> parts;
  } cases[] = {
      {"COMPOUNDFLAG: anywhere", "SET UTF-8\nCOMPOUNDFLAG Z\n", "2\nhaus/Z\ntuer\n",
       {{"haus", 7}}},
      {"BEGIN, MIDDLE and END", "SET UTF-8\nCOMPOUNDBEGIN B\nCOMPOUNDMIDDLE M\nCOMPOUNDEND E\n",
       "3\nab/B\ncd/ME\nef/E\n", {{"ab", 1}, {"cd", 6}, {"ef", 4}}},
      {"an affix's continuation and ONLYINCOMPOUND",
       "SET UTF-8\nONLYINCOMPOUND o\nCOMPOUNDBEGIN B\nCOMPOUNDPERMITFLAG c\n"
       "SFX j Y 1\nSFX j 0 s/Boc .\n",
       "1\narbeit/j\n", {{"arbeits", 1}}},
      {"a suffix ends a compound unless it permits more",
       "SET UTF-8\nCOMPOUNDFLAG Z\nSFX S Y 1\nSFX S 0 s .\n", "1\nhaus/ZS\n",
       {{"haus", 7}, {"hauss", 4}}},
      {"a prefix begins one", "SET UTF-8\nCOMPOUNDFLAG Z\nPFX P Y 1\nPFX P 0 un .\n",
       "1\nhaus/ZP\n", {{"haus", 7}, {"unhaus", 1}}},
      {"COMPOUNDFORBIDFLAG keeps an affixed form out",
       "SET UTF-8\nCOMPOUNDFLAG Z\nCOMPOUNDFORBIDFLAG X\nSFX S Y 1\nSFX S 0 s/X .\n",
       "1\nhaus/ZS\n", {{"haus", 7}}},
      {"COMPOUNDFORBIDFLAG on a stem keeps all its forms out",
       "SET UTF-8\nCOMPOUNDFLAG Z\nCOMPOUNDFORBIDFLAG X\nCOMPOUNDPERMITFLAG c\n"
       "SFX S Y 1\nSFX S 0 s/Zc .\n",
       "2\nhaus/ZSX\ntuer/Z\n", {{"tuer", 7}}},
  };
  for (const auto& c : cases) {
    lexc::AffixFile aff;
    std::vector<lexc::DictionaryEntry> entries;
    lexc::DictionaryStats stats;
    std::string error;
    ASSERT_TRUE(lexc::ParseAffixFile(c.aff, &aff, &error)) << c.name << error;
    ASSERT_TRUE(lexc::ParseDictionary(aff, c.dic, &entries, &stats, &error)) << c.name << error;
    // Each affix file here declares compounding, and this checks that the parser recognised it
    // before the parts are listed.
    ASSERT_TRUE(lexc::Compounds(aff)) << c.name;
    std::vector<std::pair<std::string, uint8_t>> parts;
    lexc::ExpandCompoundParts(aff, entries, [&](const lexc::WordForm& f, uint8_t places) {
      parts.emplace_back(lexc::EncodeUtf8(f.text), places);
    });
    // Sorting by form and then by mask makes the comparison independent of emission order. For
    // example, haus with suffix S gives haus at 7 and hauss at 4 only, so the suffixed form may
    // only end a compound.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, c.parts) << c.name;
  }
}

// Compounds beyond the parts' places, from small dictionaries through the
// compiled lexicon: the words each accepts and refuses.
TEST(AffixExpand, CompoundRulesAndChecks) {
  // lookups pair a word with whether the compiled lexicon should accept it. For example, with
  // CHECKCOMPOUNDREP, wort is split as wo plus rt, and the REP rule t to d turns it into the
  // dictionary word word, so wort is refused. Without CHECKCOMPOUNDREP the same wort is accepted.
  const struct {
    const char* name;
    std::string aff;
    std::string dic;
    std::vector<std::pair<const char*, bool>> lookups;
  } cases[] = {
      {"COMPOUNDRULE",
       "SET UTF-8\nFLAG long\nCOMPOUNDMIN 1\nCOMPOUNDBEGIN Ca\nONLYINCOMPOUND Cx\nCOMPOUNDRULE 2\n"
       "COMPOUNDRULE (N1)(n2)\nCOMPOUNDRULE (N4)?(NH)*(Nd)\nSFX St Y 1\nSFX St 0 ste .\n",
       "6\neenen/CxN1\ntwintig/n2St\nvijf/N4\nhonderd/NH\nzes/N4\nduizend/Nd\n",
       {{"eenentwintig", true}, {"eenentwintigste", true}, {"vijfhonderdduizend", true},
        {"vijfduizend", true}, {"honderdhonderdduizend", true}, {"zesvijfduizend", false},
        {"twintigeenen", false}, {"eenen", false}, {"vijfhonderd", false}}},
      {"CHECKCOMPOUNDREP",
       "SET UTF-8\nCOMPOUNDFLAG Z\nCOMPOUNDMIN 2\nCHECKCOMPOUNDREP\nREP 2\nREP t d # a note\nREP ^wa$ wo\n",
       "4\nwo/Z\nrt/Z\nrk/Z\nword\n", {{"wort", false}, {"work", true}, {"rkwo", true}}},
      {"REP without CHECKCOMPOUNDREP", "SET UTF-8\nCOMPOUNDFLAG Z\nCOMPOUNDMIN 2\nREP 1\nREP t d\n",
       "4\nwo/Z\nrt/Z\nrk/Z\nword\n", {{"wort", true}, {"work", true}}},
      {"CHECKCOMPOUNDPATTERN with flags",
       "SET UTF-8\nFLAG long\nCOMPOUNDFLAG Zz\nCHECKCOMPOUNDPATTERN 2\n"
       "CHECKCOMPOUNDPATTERN a /C1  # vowels meet\nCHECKCOMPOUNDPATTERN /Ch /Xc\n",
       "4\nkina/Zz\nappel/ZzC1\nbeer/ZzCh\nport/ZzXc\n",
       {{"kinaappel", false}, {"appelkina", true}, {"beerport", false}, {"kinaport", true},
        {"appelbeer", true}}},
      {"SIMPLIFIEDTRIPLE", "SET UTF-8\nCOMPOUNDFLAG Z\nCHECKCOMPOUNDTRIPLE\nSIMPLIFIEDTRIPLE\n",
       "2\nbuss/Z\nstop/Z\n", {{"busstop", true}, {"bussstop", false}, {"stopbuss", true}}},
      {"a word pair of the dictionary", "SET UTF-8\nCOMPOUNDFLAG Z\nCOMPOUNDMIN 2\n", "3\nab/Z\ncd/Z\nab cd\n",
       {{"abcd", false}, {"cdab", true}}},
  };
  // Each case takes the full path a real dictionary takes: files on disk, the Hunspell word
  // lister, the compiler fed the compound data, then opening and querying the compiled file.
  for (const auto& c : cases) {
    tirvak_test::TempDir dir;
    std::string affPath = dir.File("x.aff");
    std::string dicPath = dir.File("x.dic");
    tirvak_test::WriteFile(affPath, c.aff);
    tirvak_test::WriteFile(dicPath, c.dic);
    lexc::HunspellWords words;
    std::string error;
    ASSERT_TRUE(lexc::ListHunspellWords(dicPath, affPath, &words, &error)) << c.name << error;
    ASSERT_TRUE(words.hasCompounds) << c.name;
    lexc::CompileOptions options;
    // The pointer refers to words, which stays in scope through CompileClex and the lookups below.
    options.compounds = &words.compounds;
    lexc::CompileResult result;
    ASSERT_TRUE(lexc::CompileClex(words.cp1252, options, &result, &error)) << c.name << error;
    std::string lexPath = dir.File("x.CLX");
    tirvak_test::WriteFile(lexPath, result.bytes);
    CLex lex{};
    // The test expects 0 from a successful open; any other result stops the case before Find runs
    // on an unopened lexicon.
    ASSERT_EQ(CLex_Open(lexPath.c_str(), 0, &lex), 0) << c.name;
    for (const auto& [word, found] : c.lookups) {
      // Every lookup passes true as the third argument. A word counts as accepted only with
      // kCLexFound and as refused only with ERR_NOT_FOUND, so any other result fails both ways.
      EXPECT_EQ(CLex_Find(&lex, word, true), found ? kCLexFound : ERR_NOT_FOUND)
          << c.name << ": " << word;
    }
    // Closes the lexicon at the end of each case, before the TempDir removes its file.
    CLex_Close(&lex);
  }
}

// A dictionary that joins words by COMPOUNDRULE alone (English ordinals)
// keeps its lexicon free of compounds.
TEST(AffixExpand, CompoundRulesAloneMakeNoSection) {
  // The only compounding here is one COMPOUNDRULE: flag n repeated, then 1, then t. No other
  // compound flag is set.
  tirvak_test::TempDir dir;
  std::string affPath = dir.File("x.aff");
  std::string dicPath = dir.File("x.dic");
  tirvak_test::WriteFile(affPath,
                         "SET UTF-8\nCOMPOUNDMIN 1\nONLYINCOMPOUND c\nCOMPOUNDRULE 1\n"
                         "COMPOUNDRULE n*1t\n");
  tirvak_test::WriteFile(dicPath, "3\n1/n1\n1th/tc\nword\n");
  lexc::HunspellWords words;
  std::string error;
  ASSERT_TRUE(lexc::ListHunspellWords(dicPath, affPath, &words, &error)) << error;
  // Unlike the cases above, where hasCompounds is asserted true, here it must stay false even
  // though the affix file has a COMPOUNDRULE.
  EXPECT_FALSE(words.hasCompounds);
}

// Each case breaks a different stage: the encoding name and the rule count in the affix file, and
// the missing count line in the dictionary.
TEST(AffixExpand, RefusesWhatItCannotRead) {
  const struct {
    const char* name;
    std::string aff;
    std::string dic;
  } cases[] = {
      {"an unknown encoding", "SET NO-SUCH-ENCODING\n", "1\nx\n"},
      {"a rule count that is no number", "SET UTF-8\nSFX S Y many\n", "1\nx\n"},
      {"a dictionary without its count", "SET UTF-8\n", "cat\n"},
  };
  for (const auto& c : cases) {
    lexc::AffixFile aff;
    std::vector<lexc::DictionaryEntry> entries;
    lexc::DictionaryStats stats;
    std::string error;
    // Because of the short-circuit, the dictionary is parsed only if the affix file parsed;
    // whichever fails must leave a non-empty error.
    bool ok = lexc::ParseAffixFile(c.aff, &aff, &error) &&
              lexc::ParseDictionary(aff, c.dic, &entries, &stats, &error);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// Any bytes at all: the expander reads what it can and never fails hard.
TEST(AffixExpand, SurvivesBrokenFiles) {
  // The broken affix texts: an invalid byte as a long flag, an alias number beyond the single AF
  // line with an unclosed condition bracket, truncated rule headers with a bare parenthesis as a
  // rule, and numeric flags that are zero, negative or not numbers.
  const std::string affs[] = {
      "SET UTF-8\nFLAG long\nSFX A Y 1\nSFX A 0 s/\xFF .\n",
      "SET UTF-8\nAF 1\nSFX A Y 1\nSFX A 0 s/9 [abc\n",
      "SFX\nPFX A\nPFX A Y 5\nPFX A 0\nCOMPOUNDRULE 1\nCOMPOUNDRULE (\n",
      "SET UTF-8\nFLAG num\nSFX 1 Y 1\nSFX 1 0 s/0,-1,x .\n",
  };
  for (const std::string& affText : affs) {
    std::string error;
    // The result is discarded, so the test passes as long as the call returns. The dictionary
    // claims 2 entries but has three lines, an undefined flag number and bytes that are not valid
    // UTF-8.
    Forms(affText, "2\ncat/A\ndog/999\n\xFF\xFE/A\n", &error);
  }
}

}  // namespace
