// What the command line asks for: the language, the dictionaries, the
// options file, the suggestion depth and the option switches.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tirvak_front {

struct Settings {
  std::string language = "en_US";  // a language's name (front/lexicon_choice.h) or a lexicon's path
  std::string personal;            // a user dictionary; empty: none given
  // Whether a personal dictionary that cannot be opened stops the run
  // (dict) or only earns a warning (checking goes on without it).
  bool personalRequired = false;
  std::string encoding;            // -i: the text's encoding; empty: UTF-8, else code page 1252
  std::string filter;              // "tex", "html" or empty for plain text
  std::string optionsFile;         // loaded at start; saved on request
  bool saveOptions = false;
  int depth = -1;                  // -1: the default depth
  // Suggestions ranked by usage (typing-error model and word frequency);
  // false: by the plug-in's similarity ranking alone.
  bool rankByUsage = true;
  // Option bits to set (value 1) or clear (value 0) after everything is open.
  std::vector<std::pair<uint32_t, int>> switches;
  std::string pluginPath;          // empty: found beside the program
  std::string lexiconDir;          // empty: found beside the program
  // Loads a copy of the plug-in of its own, so that its process-wide state
  // (one session) is this checker's alone: for a process that holds
  // several checkers at once.
  bool privatePlugin = false;
};

// The suggestion depth when none is asked for: with the ranking by usage,
// the first-place rate stops rising here on our misspelling lists, and
// every step deeper costs time (see the README).
inline constexpr int kDefaultDepth = 34;

}  // namespace tirvak_front
