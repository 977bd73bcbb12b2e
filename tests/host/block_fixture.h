// The plug-in with a text under check: helpers that run the block commands
// through the reference host as a script would, and record what the
// replace procedure is told.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace tirvak_test {

// The block commands as a script calls them, through a reference host.
class BlockScript {
 public:
  explicit BlockScript(ScriptHost& host) : host_(host) {}

  // What TIRVcheckBlock reports.
  struct Report {
    int32_t status = 0;
    std::string bad;
    std::string other;
    int32_t pos = -1;
    bool operator==(const Report&) const = default;
  };
  // What TIRVcloseBlock hands back.
  struct Closed {
    int32_t status = 0;
    std::string text;
    int32_t changed = -1;
  };
  // One change as the replace procedure reads it with TIRVgetReplaceInfo.
  struct Change {
    int32_t start = 0;
    int32_t end = 0;
    std::string text;
    bool operator==(const Change&) const = default;
  };
  using Changes = std::vector<Change>;

  int32_t Open(const std::string& text);
  // TIRVcheckBlock; the variables keep what an earlier report wrote when
  // nothing is reported.
  Report Check();
  Closed Close();
  int32_t Replace(const std::string& word);
  int32_t Replace(const std::string& word, int all);
  int32_t Ignore();
  int32_t SetSentence(const std::string& sentence);
  // TIRVgetBlockSentence.
  std::string Sentence();

  // Has every change reported to the replace procedure recorded in changes.
  void LogChanges();
  // Puts `from` auto-changed into `to` in the temporary lexicon, as a script
  // does: by replacing a reported word with all set.
  void MakeAutoChange(const std::string& from, const std::string& to);

  Changes changes;

 private:
  ScriptHost& host_;
};

// A fresh plug-in with the block commands at hand.
class BlockTest : public PluginTest, public BlockScript {
 protected:
  BlockTest() : BlockScript(host) {}
  // A text left open would outlive the plug-in, which keeps it through
  // shut-down.
  void TearDown() override { host.call("TIRVcloseBlock"); }
};

void PrintTo(const BlockScript::Report& report, std::ostream* out);
void PrintTo(const BlockScript::Change& change, std::ostream* out);

// The text with the changes made one after another, each in the text as the
// ones before left it.
std::string ApplyChanges(std::string text, const BlockScript::Changes& changes);

// n letters without a blank: a to z over and over.
std::string RepeatedLetters(std::size_t n);
// Exactly n bytes (n at least 16) of words of the small lexicon that make
// one sentence without a doubled word: "I saw a dog a cat a cat ..." and
// periods to fill up.
std::string KnownWords(std::size_t n);

}  // namespace tirvak_test
