#include "block_fixture.h"

#include "tirvak/talv.h"

namespace tirvak_test {

int32_t BlockTest::Open(const std::string& text) { return host.call("TIRVopenBlock", {text}); }

BlockTest::Report BlockTest::Check() {
  Report report;
  report.status = host.call("TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos")});
  report.bad = host.text("bad");
  report.other = host.text("other");
  report.pos = static_cast<int32_t>(host.number("pos"));
  return report;
}

BlockTest::Closed BlockTest::Close() {
  host.setText("closedText", "");
  host.setNumber("closedChanged", -1);
  Closed closed;
  closed.status = host.call("TIRVcloseBlock", {Var("closedText"), Var("closedChanged")});
  closed.text = host.text("closedText");
  closed.changed = static_cast<int32_t>(host.number("closedChanged"));
  return closed;
}

int32_t BlockTest::Replace(const std::string& word) {
  return host.call("TIRVreplaceBlockWord", {word});
}

int32_t BlockTest::Replace(const std::string& word, int all) {
  return host.call("TIRVreplaceBlockWord", {word, all});
}

int32_t BlockTest::Ignore() { return host.call("TIRVignoreBlockWord"); }

int32_t BlockTest::SetSentence(const std::string& sentence) {
  return host.call("TIRVsetBlockSentence", {sentence});
}

std::string BlockTest::Sentence() {
  host.setText("sentence", "");
  EXPECT_EQ(host.call("TIRVgetBlockSentence", {Var("sentence")}), 0);
  return host.text("sentence");
}

void BlockTest::LogChanges() {
  host.defineProcedure("logChange", [this] {
    EXPECT_EQ(host.call("TIRVgetReplaceInfo", {Var("changeStart"), Var("changeEnd"), Var("changeText")}), 0);
    changes.push_back({static_cast<int32_t>(host.number("changeStart")),
                       static_cast<int32_t>(host.number("changeEnd")), host.text("changeText")});
  });
  ASSERT_EQ(host.call("TIRVsetReplaceHandler", {"logChange"}), 0);
}

void BlockTest::MakeAutoChange(const std::string& from, const std::string& to) {
  ASSERT_EQ(Open(from), 0);
  ASSERT_GT(Check().status, 0) << from << " must be reported";
  ASSERT_EQ(Replace(to, 1), 0);
  ASSERT_EQ(Close().status, 0);
}

void PrintTo(const BlockTest::Report& report, std::ostream* out) {
  *out << "{status " << report.status << ", " << testing::PrintToString(report.bad) << ", "
       << testing::PrintToString(report.other) << ", pos " << report.pos << "}";
}

void PrintTo(const BlockTest::Change& change, std::ostream* out) {
  *out << "{" << change.start << ", " << change.end << ", " << testing::PrintToString(change.text) << "}";
}

std::string ApplyChanges(std::string text, const BlockTest::Changes& changes) {
  for (const BlockTest::Change& change : changes) {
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
