// Ordinary prose as people write it, through the English lexicons the build
// compiles: hyphenated words, curly apostrophes, abbreviations, quotes and
// numbers. Each table runs its lines through the pipe protocol and compares
// what is reported for each line with what a careful reader expects.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace tirvak_test {
namespace {

const std::string kProgram = TIRVAK_PROGRAM;

struct Case {
  std::string line;
  // The pipe's report lines without "*", each as "& word offset: first
  // suggestion" (the count and the later suggestions left out).
  std::vector<std::string> reports;
};

std::string FirstSuggestionOnly(const std::string& report) {
  if (report.rfind("& ", 0) != 0) return report;
  std::istringstream in(report);
  std::string mark, word, count, offset, first;
  in >> mark >> word >> count >> offset >> first;
  if (!first.empty() && first.back() == ',') first.pop_back();
  return "& " + word + " " + offset + " " + first;
}

// Runs every case's line through tirvak -a and compares what each line gets.
void ExpectReports(const std::vector<Case>& cases, const std::vector<std::string>& args = {}) {
  std::string input;
  for (const Case& c : cases) input += "^" + c.line + "\n";
  std::vector<std::string> all = args;
  all.push_back("-a");
  ProgramResult r = RunProgram(kProgram, all, input);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string banner;
  std::getline(out, banner);
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::string line; std::getline(out, line) && !line.empty();) {
      if (line != "*") got.push_back(FirstSuggestionOnly(line));
    }
    EXPECT_EQ(got, c.reports) << "line: " << c.line;
  }
}

TEST(OrdinaryText, HyphenatedWordsReportTheirPiece) {
  ExpectReports({
      // A piece whose entry is a change is reported, not passed over, and
      // only the piece is to be replaced.
      {"acomodate-based", {"& acomodate 1: accommodate"}},
      {"A well-knwon fact", {"& knwon 8: known"}},
      {"teh-cat", {"& teh 1: the"}},
      {"well-known mother-in-law", {}},
      {"a 64-bit word", {}},
      {"well-knwonn", {"& knwonn 6: known"}},
  });
}

TEST(OrdinaryText, CurlyApostrophesAreApostrophes) {
  ExpectReports({
      {"don\u2019t I\u2019m o\u2019clock O\u2019Neill", {}},
      {"don't I'm o'clock O'Neill", {}},
      {"the dog\u2019s bone and the dogs\u2019 bones", {}},
      // What is proposed keeps the apostrophe the user typed.
      {"dosen\u2019t", {"& dosen\u2019t 1: doesn\u2019t"}},
  });
}

TEST(OrdinaryText, AbbreviationsAndDottedNames) {
  ExpectReports({
      {"e.g. i.e. a.m. U.S. etc.", {}},
      {"See www.python.org or http://exmaple.com/pth or mail jdoe@exmaple.com today.", {}},
      // A dotted name is checked piece by piece; a missing space after a
      // period does not hide a misspelling.
      {"the end.Teh next", {"& Teh 9: The"}},
  });
}

TEST(OrdinaryText, APeriodBeforeAQuoteEndsTheSentence) {
  ExpectReports({
      {"'Go home.' he said", {}},
      {"\u2018Go home.\u2019 he said", {}},
      {"\"Go hoem.\" he said", {"& hoem 5: home"}},
      {"'Go hoem.' he said", {"& hoem 5: home"}},
  });
}

TEST(OrdinaryText, Numbers) {
  ExpectReports({
      {"the 1st, 2nd, 3rd, 11th, 12th, 13th, 21st, 22nd, 101st and 111th", {}},
      {"a 64-bit and 32-bit build in 2024", {}},
      {"the 11st time", {"& 11st 5: 1st"}},
  });
}

TEST(OrdinaryText, CurlingEveryApostropheChangesNoResult) {
  const std::string text =
      "It's the users' choice: they'd rather not, and Tom's dog won't. "
      "O'Brien's mother-in-law's car wasn't teh one.";
  std::string curly;
  for (char c : text) curly += c == '\'' ? std::string("\u2019") : std::string(1, c);
  ProgramResult straight = RunProgram(kProgram, {"list"}, text + "\n");
  ProgramResult curled = RunProgram(kProgram, {"list"}, curly + "\n");
  EXPECT_EQ(straight.out, "teh\n");
  EXPECT_EQ(curled.out, straight.out);
}

}  // namespace
}  // namespace tirvak_test
