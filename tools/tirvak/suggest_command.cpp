// tirvak suggest WORD…: whether each word is right, and what to write
// instead when it is not.
#include <cstdio>

#include "tools/tirvak/commands.h"
#include "front/plugin_checker.h"
#include "front/text_codec.h"

namespace tirvak_cli {

int RunSuggest(const Settings& settings, const std::vector<std::string>& words) {
  if (words.empty()) {
    PrintError("suggest needs a word");
    return kExitError;
  }
  PluginChecker checker;
  if (!OpenChecker(checker, settings)) return kExitError;
  int status = kExitClean;
  for (const std::string& word : words) {
    std::string cp1252;
    // A word that cannot be held in code page 1252 is reported and skipped. It turns the run's
    // status into an error, but the remaining words are still checked.
    if (!ToCp1252(word, &cp1252)) {
      PrintError("'" + word + "' holds a character the lexicons cannot hold");
      status = kExitError;
      continue;
    }
    // A right word prints "word: correct". A wrong one prints its suggestions turned back into
    // UTF-8, joined by commas, or "(no suggestions)" when there are none.
    if (checker.isCorrect(cp1252)) {
      std::printf("%s: correct\n", word.c_str());
      continue;
    }
    std::string line;
    for (const std::string& suggestion : checker.suggest(cp1252)) {
      line += (line.empty() ? "" : ", ") + ToUtf8(suggestion);
    }
    std::printf("%s: %s\n", word.c_str(), line.empty() ? "(no suggestions)" : line.c_str());
  }
  // The status handed on stays kExitClean unless some word failed conversion.
  return FinishRun(checker, status);
}

}  // namespace tirvak_cli
