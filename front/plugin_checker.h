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
  // The words a text of any length reports (a line of engine text), checked
  // sentence by sentence as the plug-in cuts them; positions are offsets in
  // the whole text (at most its length). false when the plug-in fails.
  bool checkSentences(std::string_view text, std::vector<Finding>* findings, bool withAutoChanges = false);
  // The text with every auto-change applied.
  bool fix(std::string_view text, std::string* fixed);
  // Suggestions for a word, best first; rep, when not empty, comes first.
  std::vector<std::string> suggest(const std::string& word, const std::string& rep = "");
  bool isCorrect(const std::string& word);
  // The check of one word: its result bits (0 correct, negative when the
  // plug-in fails) and, for a change, the word the check proposes.
  int32_t checkWord(const std::string& word, std::string* other);
  // Suggestions for a word as its check proposes them: a change that a
  // dictionary holds for it first.
  std::vector<std::string> suggestFor(const std::string& word);

  // The personal dictionary: a word added (false when it cannot be), and
  // whether one is open.
  bool addPersonal(const std::string& word);
  bool hasPersonal() const { return personal_ >= 0; }
  const std::string& personalPath() const { return settings_.personal; }
  // Opens the personal dictionary again, so that entries written to its
  // file by other means (dictionary_entries.h) count at once.
  bool reopenPersonal(std::string* error);
  // Opens the personal dictionary again when its file is no longer the one
  // this checker opened (another program changed it, or this one did), so
  // that a long-running front end sees other programs' words without a
  // change of its own; true when it did. Costs one stat.
  bool refreshPersonal();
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
  // The personal dictionary's file as opened: modification time,
  // size and inode.
  struct FileIdentity {
    int64_t seconds = 0, nanoseconds = 0, size = 0, inode = 0;
    bool operator==(const FileIdentity&) const = default;
  } personalIdentity_;
  static FileIdentity IdentityOf(const std::string& path);
  std::string warning_;
  // What a block check writes when it reports a word, and its parameters
  // that take them.
  scripthost::Value reportedWord_, reportedOther_, reportedPosition_;
  const std::vector<scripthost::Arg> reportArgs_ = {scripthost::Out(&reportedWord_), scripthost::Out(&reportedOther_),
                                                    scripthost::Out(&reportedPosition_)};
  bool recordChanges_ = false;
  std::vector<AutoChange> changes_;
  struct {
    int16_t openBlock, closeBlock, checkBlock, ignoreBlockWord, checkWord, suggest, addUserWord,
        getLexText, setLexText;
  } commands_{};
};

}  // namespace tirvak_front
