// tirvak pipe (tirvak -a): the pipe protocol that editors speak to a
// spelling checker, one input line at a time.
//
//   banner line, then for each line of text: one line per word
//     *                         the word is right (not in terse mode)
//     & word count offset: s1, s2, …   wrong, with suggestions
//     # word offset             wrong, no suggestion
//   and an empty line after the line's last word. Offsets count the
//   characters of the input line, a leading ^ included.
//
//   Lines that start with a command character:
//     *word  add to the personal dictionary    &word  add in lower case
//     @word  accept for this session           #      save the personal dictionary
//     ^text  the rest of the line is text      !  %   terse mode on, off
//     +  -  TeX mode on, off (the -t filter)   ~  passed over
#include <cstdio>
#include <string>

#include "tirvak/talv.h"
#include "tools/tirvak/commands.h"
#include "tools/tirvak/text_lines.h"
#include "front/plugin_checker.h"
#include "front/line_reader.h"
#include "front/prose_filter.h"
#include "front/text_codec.h"
#include "front/text_encoding.h"

namespace tirvak_cli {

namespace {

// Letters and digits of code page 1252, for telling where words stand; the
// plug-in says which of them are wrong.
bool IsWordByte(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
         b == 0x8a || b == 0x8c || b == 0x8e || b == 0x9a || b == 0x9c || b == 0x9e ||
         b == 0x9f || b == 0xaa || b == 0xb5 || b == 0xba ||
         (b >= 0xc0 && b != 0xd7 && b != 0xf7);
}
bool IsJoiner(unsigned char b) { return b == '\'' || b == 0x92 || b == '.' || b == '-'; }

// The start offsets of the words of a line: runs of letters and digits,
// with apostrophes, periods and hyphens that stand between them.
std::vector<std::size_t> WordStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordByte(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    starts.push_back(i);
    while (i < text.size() &&
           (IsWordByte(static_cast<unsigned char>(text[i])) ||
            (IsJoiner(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
             IsWordByte(static_cast<unsigned char>(text[i + 1]))))) {
      ++i;
    }
  }
  return starts;
}

class PipeSession {
 public:
  PipeSession(PluginChecker& checker, TextLines& lines) : checker_(checker), lines_(lines) {}

  void line(const std::string& input) {
    if (input.empty()) {
      std::fputs("\n", stdout);
      return;
    }
    std::string rest = input.substr(1);
    switch (input[0]) {
      case '*': addPersonal(rest, false); return;
      case '&': addPersonal(rest, true); return;
      case '@': accept(rest); return;
      case '#': checker_.saveOptions(); return;
      case '!': terse_ = true; return;
      case '%': terse_ = false; return;
      case '+': lines_.filter.setFormat(TextFormat::kTex); return;
      case '-': lines_.filter.setFormat(lines_.format); return;
      case '~': return;
      case '^': checkLine(rest, 1); return;
      default: checkLine(input, 0); return;
    }
  }

 private:
  static std::string Trim(const std::string& word) {
    std::size_t end = word.find_last_not_of(" \t\r");
    return end == std::string::npos ? "" : word.substr(0, end + 1);
  }

  // A word of a command line, in code page 1252 as the line's form says.
  bool commandWord(const std::string& word, std::string* cp1252) {
    LineForm form = LineForm::kUtf8;
    EngineText text = lines_.encoding.decode(Trim(word), /*withPositions=*/false, &form);
    if (text.bytes.empty() || text.bytes.find(kPlaceholder) != std::string::npos) return false;
    *cp1252 = text.bytes;
    return true;
  }

  void addPersonal(const std::string& word, bool lower) {
    std::string cp1252;
    if (!commandWord(word, &cp1252)) return;
    if (lower) cp1252 = LowerCp1252(cp1252);
    if (checker_.addPersonal(cp1252)) return;
    // Kept for the session at least; the user hears again why it will not last.
    checker_.acceptForSession(cp1252);
    if (!checker_.warning().empty()) PrintError("warning: " + checker_.warning());
  }

  void accept(const std::string& word) {
    std::string cp1252;
    if (commandWord(word, &cp1252)) checker_.acceptForSession(cp1252);
  }

  void checkLine(const std::string& line, uint32_t offsetBase) {
    LineForm form = LineForm::kUtf8;
    EngineText text = lines_.decode(line, /*withPositions=*/true, &form);
    std::vector<std::pair<std::size_t, std::string>> reports;  // engine offset, line
    std::vector<Finding> findings;
    checker_.checkSentences(text.bytes, &findings);
    for (const Finding& finding : findings) {
      if (finding.status == CHECK_DOUBLED_WORD) continue;  // a doubled word is spelled right
      reports.emplace_back(finding.position, report(finding, text.charIndex[finding.position] + offsetBase, form));
    }
    std::size_t next = 0;
    for (std::size_t start : WordStarts(text.bytes)) {
      // Reports before this word (pieces of words) go first, in order.
      bool reported = false;
      while (next < reports.size() && reports[next].first <= start) {
        reported |= reports[next].first == start;
        std::fputs(reports[next++].second.c_str(), stdout);
      }
      if (!reported && !terse_) std::fputs("*\n", stdout);
    }
    for (; next < reports.size(); ++next) std::fputs(reports[next].second.c_str(), stdout);
    std::fputs("\n", stdout);
  }

  std::string report(const Finding& finding, uint32_t offset, LineForm form) {
    // What the check proposes goes first; a plain misspelling proposes
    // nothing (its other word is the word, or the whole of a split word).
    std::string rep = finding.status != CHECK_MISSPELLED && finding.other != finding.word ? finding.other : "";
    std::vector<std::string> suggestions = checker_.suggest(finding.word, rep);
    std::string word = lines_.encoding.encode(finding.word, form);
    if (suggestions.empty()) return "# " + word + " " + std::to_string(offset) + "\n";
    std::string line = "& " + word + " " + std::to_string(suggestions.size()) + " " +
                       std::to_string(offset) + ":";
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
      line += (i == 0 ? " " : ", ") + lines_.encoding.encode(suggestions[i], form);
    }
    return line + "\n";
  }

  PluginChecker& checker_;
  TextLines& lines_;
  bool terse_ = false;
};

}  // namespace

std::string Banner() { return "@(#) International Ispell Version 3.2.06 (but really tirvak " TIRVAK_VERSION ")"; }

int RunPipe(const Settings& settings) {
  PluginChecker checker;
  if (!OpenChecker(checker, settings)) return kExitError;
  std::printf("%s\n", Banner().c_str());
  std::fflush(stdout);
  TextLines lines;
  std::string error;
  if (!lines.open(settings, &error)) {
    PrintError(error);
    return kExitError;
  }
  PipeSession session(checker, lines);
  LineReader reader;
  reader.open("-", &error);
  std::string line;
  bool newline = false;
  while (reader.next(&line, &newline)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    session.line(line);
    std::fflush(stdout);
  }
  return FinishRun(checker, kExitClean);
}

}  // namespace tirvak_cli
