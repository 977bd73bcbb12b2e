/*
 * Runs each block command through the host as a script would, passing script variables and reading
 * the results back from them. Close and Sentence preset their variables, so a command that writes
 * nothing shows up as empty text and -1. LogChanges installs a procedure that appends each change
 * the plug-in reports to changes, and MakeAutoChange builds on Open, Check, Replace and Close.
 * ApplyChanges and the text builders make expected values.
 */
#include "block_fixture.h"

#include "tirvak/talv.h"

namespace tirvak_test {

int32_t BlockScript::Open(const std::string& text) { return host_.call("TIRVopenBlock", {text}); }

BlockScript::Report BlockScript::Check() {
  Report report;
  report.status = host_.call("TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos")});
  report.bad = host_.text("bad");
  report.other = host_.text("other");
  report.pos = static_cast<int32_t>(host_.number("pos"));
  return report;
}

BlockScript::Closed BlockScript::Close() {
  // Preset so that a close which writes nothing returns "" and -1 for changed.
  host_.setText("closedText", "");
  host_.setNumber("closedChanged", -1);
  Closed closed;
  closed.status = host_.call("TIRVcloseBlock", {Var("closedText"), Var("closedChanged")});
  closed.text = host_.text("closedText");
  closed.changed = static_cast<int32_t>(host_.number("closedChanged"));
  return closed;
}

int32_t BlockScript::Replace(const std::string& word) {
  return host_.call("TIRVreplaceBlockWord", {word});
}

int32_t BlockScript::Replace(const std::string& word, int all) {
  return host_.call("TIRVreplaceBlockWord", {word, all});
}

int32_t BlockScript::Ignore() { return host_.call("TIRVignoreBlockWord"); }

int32_t BlockScript::SetSentence(const std::string& sentence) {
  return host_.call("TIRVsetBlockSentence", {sentence});
}

std::string BlockScript::Sentence() {
  // Cleared first, so a get that fails or writes nothing returns "".
  host_.setText("sentence", "");
  EXPECT_EQ(host_.call("TIRVgetBlockSentence", {Var("sentence")}), 0);
  return host_.text("sentence");
}

void BlockScript::LogChanges() {
  host_.defineProcedure("logChange", [this] {
    // Runs once per reported change, inside the replace procedure, where TIRVgetReplaceInfo reads
    // the change under report.
    EXPECT_EQ(host_.call("TIRVgetReplaceInfo", {Var("changeStart"), Var("changeEnd"), Var("changeText")}), 0);
    changes.push_back({static_cast<int32_t>(host_.number("changeStart")),
                       static_cast<int32_t>(host_.number("changeEnd")), host_.text("changeText")});
  });
  ASSERT_EQ(host_.call("TIRVsetReplaceHandler", {"logChange"}), 0);
}

void BlockScript::MakeAutoChange(const std::string& from, const std::string& to) {
  ASSERT_EQ(Open(from), 0);
  // The word must be reported, or there is no current word for Replace to act on.
  ASSERT_GT(Check().status, 0) << from << " must be reported";
  ASSERT_EQ(Replace(to, 1), 0);
  ASSERT_EQ(Close().status, 0);
}

void PrintTo(const BlockScript::Report& report, std::ostream* out) {
  *out << "{status " << report.status << ", " << testing::PrintToString(report.bad) << ", "
       << testing::PrintToString(report.other) << ", pos " << report.pos << "}";
}

void PrintTo(const BlockScript::Change& change, std::ostream* out) {
  *out << "{" << change.start << ", " << change.end << ", " << testing::PrintToString(change.text) << "}";
}

std::string ApplyChanges(std::string text, const BlockScript::Changes& changes) {
  for (const BlockScript::Change& change : changes) {
    // Checked first because std::string::replace throws std::out_of_range when start is past the
    // end.
    if (change.start < 0 || change.end < change.start || static_cast<std::size_t>(change.end) > text.size()) {
      ADD_FAILURE() << "a change outside the text: " << testing::PrintToString(change);
      return text;
    }
    text.replace(static_cast<std::size_t>(change.start), static_cast<std::size_t>(change.end - change.start),
                 change.text);
  }
  return text;
}

std::string RepeatedLetters(std::size_t n) {
  std::string letters;
  // With n = 28 this gives the alphabet, then "ab" (i = 26 maps to 'a').
  for (std::size_t i = 0; i < n; ++i) letters += static_cast<char>('a' + i % 26);
  return letters;
}

std::string KnownWords(std::size_t n) {
  std::string words = "I saw a dog";
  while (words.size() + 6 <= n) words += " a cat";
  words.append(n - words.size(), '.');
  return words;
}

}  // namespace tirvak_test
