// The spelling checker as the command line uses it: the plug-in, driven
// through the reference host command by command, as a host application
// drives it. Texts here are code page 1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scripthost/script_host.h"
#include "front/settings.h"

namespace tirvak_front {

// One word the check reports.
struct Finding {
  uint32_t position = 0;  // byte offset in the checked text
  int32_t status = 0;     // the first result bit: 1, 4, 8, 16, 32 or 128
  std::string word;       // the reported word
  std::string other;      // what the check proposes (the word itself for a plain misspelling)
};

class PluginChecker {
 public:
  // Loads the plug-in, opens the lexicons and sets the options; false with
  // one line for the user on failure.
  bool open(const Settings& settings, std::string* error);
  // What open could not do but went on without (a personal dictionary that
  // cannot be opened); empty when all went well.
  const std::string& warning() const { return warning_; }

  // The words a text reports, in text order; positions are offsets in text
  // when it is one sentence as the plug-in cuts sentences (as a line or a
  // piece of one is, see sentences.h). false when the plug-in fails.
  // withAutoChanges: the words the plug-in changed without asking are
  // reported too (status CHECK_AUTO_CHANGE, other the new word).
  bool check(std::string_view text, std::vector<Finding>* findings, bool withAutoChanges = false);
  // The text with every auto-change applied.
  bool fix(std::string_view text, std::string* fixed);
  // Suggestions for a word, best first; rep, when not empty, comes first.
  std::vector<std::string> suggest(const std::string& word, const std::string& rep = "");
  bool isCorrect(const std::string& word);

  // The personal dictionary: a word added (false when it cannot be), and
  // whether one is open.
  bool addPersonal(const std::string& word);
  bool hasPersonal() const { return personal_ >= 0; }
  // Accepts a word for the rest of the session.
  void acceptForSession(const std::string& word);
  // Saves the options file when one was named; false when it cannot.
  bool saveOptions();
  // Ends a run: saves the options file when --save-options asked for it.
  // false, with one line for the user, when that fails.
  bool finish(std::string* error);

  // The words of the personal dictionary (dict list), and replacing them.
  bool personalWords(std::vector<std::string>* words);
  bool setPersonalWords(const std::vector<std::string>& words);

  scripthost::ScriptHost& host() { return host_; }

 private:
  struct AutoChange {
    int64_t start, end;  // replaced bytes, in the text as it was becoming
    std::string text;
  };
  void reportAutoChanges(std::string_view text, std::vector<Finding>* findings);
  int32_t run(int16_t command, const std::vector<scripthost::Arg>& args);
  bool openPersonal(const std::string& path, std::string* error);

  scripthost::ScriptHost host_;
  Settings settings_;
  int32_t personal_ = -1;
  std::string warning_;
  bool recordChanges_ = false;
  std::vector<AutoChange> changes_;
  struct {
    int16_t openBlock, closeBlock, checkBlock, ignoreBlockWord, checkWord, suggest, addUserWord,
        getLexText, setLexText;
  } commands_{};
};

}  // namespace tirvak_front
