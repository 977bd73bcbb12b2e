// The English lexicons as a writer meets them: the other country's spelling
// gets this country's first, and the dotted abbreviations of ordinary prose
// are not reported.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "run_program.h"

namespace tirvak_test {
namespace {

const std::string kProgram = TIRVAK_PROGRAM;

// The first suggestion `tirvak check` gives for each word it reports.
std::map<std::string, std::string> FirstSuggestions(const std::string& lexicon,
                                                    const std::string& text) {
  // The status is not checked: check exits with 1 whenever it reports a word, and the parsing
  // below only needs the output.
  ProgramResult r = RunProgram(kProgram, {"-d", lexicon, "check"}, text);
  std::map<std::string, std::string> first;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) {
    // <stdin>:LINE:COLUMN: WORD: FIRST, SECOND, ...
    std::size_t word = line.find(": ");
    // The first ": " follows the column, the second ends the word. For example, "<stdin>:1:1:
    // colour: color, colon" gives the word "colour" and the rest "color, colon". A line without
    // both separators is skipped.
    std::size_t suggestions = line.find(": ", word + 2);
    if (word == std::string::npos || suggestions == std::string::npos) continue;
    std::string rest = line.substr(suggestions + 2);
    // With no comma, find gives npos and the whole rest is taken. A word reported twice keeps the
    // suggestion from its last line.
    first[line.substr(word + 2, suggestions - word - 2)] = rest.substr(0, rest.find(','));
  }
  return first;
}

TEST(CliEnglishSpellings, TheOtherCountrysSpellingGetsThisCountrysFirst) {
  const struct {
    const char* lexicon;
    const char* word;
    const char* first;
  } cases[] = {
      {"en_US", "colour", "color"},         {"en_US", "centre", "center"},
      {"en_US", "defence", "defense"},      {"en_US", "analyse", "analyze"},
      {"en_US", "catalogue", "catalog"},    {"en_US", "travelled", "traveled"},
      {"en_US", "organisation", "organization"}, {"en_US", "paediatric", "pediatric"},
      {"en_US", "oestrogen", "estrogen"},   {"en_US", "Neighbour", "Neighbor"},
      {"en_GB", "color", "colour"},         {"en_GB", "center", "centre"},
      {"en_GB", "defense", "defence"},      {"en_GB", "analyze", "analyse"},
      {"en_GB", "catalog", "catalogue"},    {"en_GB", "traveled", "travelled"},
      {"en_GB", "fulfill", "fulfil"},       {"en_GB", "esophagus", "oesophagus"},
  };
  std::map<std::string, std::string> texts;
  // The words are grouped into one text per lexicon, so each lexicon is run only once.
  for (const auto& c : cases) texts[c.lexicon] += std::string(c.word) + "\n";
  std::map<std::string, std::map<std::string, std::string>> first;
  for (const auto& [lexicon, text] : texts) first[lexicon] = FirstSuggestions(lexicon, text);
  for (const auto& c : cases) {
    // A word the run did not report reads as an empty string through operator[], so it fails here
    // rather than being skipped.
    EXPECT_EQ(first[c.lexicon][c.word], c.first) << c.lexicon << " " << c.word;
  }
}

TEST(CliEnglishSpellings, DottedAbbreviationsAreNotReported) {
  // The last line holds the one real misspelling, so the expected output also shows that the text
  // was checked at all.
  const std::string text =
      "See e.g. the list, i.e. this one, at 9 a.m. or 5 p.m. in the U.S. and the U.K. etc.\n"
      "Mr. and Mrs. Smith, Dr. Jones, Prof. Lee, Revd. Green, Capt. Hook, Esq. and Messrs.\n"
      "cats vs. dogs, cf. viz. approx. Jr. Sr. Snr. jnr. Ph.D. B.Sc. r.p.m. seqq. Govt. Dept.\n"
      "The last is a misspeled word.\n";
  // Both lexicons must accept every abbreviation and list only that word.
  for (const char* lexicon : {"en_US", "en_GB"}) {
    ProgramResult r = RunProgram(kProgram, {"-d", lexicon, "list"}, text);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "misspeled\n") << lexicon;
  }
}

}  // namespace
}  // namespace tirvak_test
