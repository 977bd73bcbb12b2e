// The longest text a host hands over, 10,000,000 bytes of a real English text
// (the Jargon File, over and over), checked to its end through the plug-in
// with the American lexicon, with words replaced everywhere so that
// sentences grow all through the text.
#include <cstdio>
#include <string>

#include "block_fixture.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

// The gzipped text, decompressed; "" when it cannot be read.
std::string ReadEnglishText() {
  std::string text;
  FILE* pipe = popen("gzip -dc " TIRVAK_ENGLISH_TEXT, "r");
  if (pipe == nullptr) return text;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  if (pclose(pipe) != 0) text.clear();
  return text;
}

// Makes the changes of the log on the text, in one pass: each change is
// placed in the text as the ones before it left it, and they come in text
// order. Fails the test when one does not fit.
std::string ApplyChangesInOrder(const std::string& text, const BlockScript::Changes& changes) {
  std::string result;
  result.reserve(text.size() + text.size() / 8);
  std::size_t taken = 0;  // bytes of the original text used so far
  for (const BlockScript::Change& change : changes) {
    const auto start = static_cast<std::size_t>(change.start);
    const auto end = static_cast<std::size_t>(change.end);
    if (change.start < 0 || start < result.size() || end < start) {
      ADD_FAILURE() << "a change out of order: " << testing::PrintToString(change);
      return result;
    }
    const std::size_t unchanged = start - result.size();
    if (taken + unchanged + (end - start) > text.size()) {
      ADD_FAILURE() << "a change past the end: " << testing::PrintToString(change);
      return result;
    }
    result.append(text, taken, unchanged);
    taken += unchanged + (end - start);
    result += change.text;
  }
  result.append(text, taken, std::string::npos);
  return result;
}

TEST_F(BlockTest, TenMillionBytesOfEnglishAreCheckedToTheEnd) {
  const std::string english = ReadEnglishText();
  ASSERT_GT(english.size(), 1000000u) << TIRVAK_ENGLISH_TEXT << " is missing: run scripts/install-deps";
  std::string text;
  while (text.size() < TIRVAK_TEXT_BLOCK_LIMIT) text += english;
  text.resize(TIRVAK_TEXT_BLOCK_LIMIT);

  ASSERT_EQ(host.call("TIRVsetLangLexPath", {std::string(TIRVAK_LEXICON_DIR) + "/"}), 1);
  ASSERT_GE(host.call("TIRVsetLangLex", {"en_US1.CLX", 0x616d}), 0);
  LogChanges();
  ASSERT_EQ(Open(text), 0);

  // Every fifth word reported is replaced everywhere by a longer one, every
  // fifth is ignored everywhere, the rest are passed over once.
  int reports = 0;
  for (;;) {
    const int32_t status = host.call("TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos")});
    ASSERT_GE(status, 0);
    if (status == 0) break;
    ++reports;
    if (reports % 5 == 0) {
      ASSERT_EQ(Replace("everything", 1), 0);
    } else {
      ASSERT_EQ(host.call("TIRVignoreBlockWord", {reports % 5 == 1 ? 1 : 0}), 0);
    }
  }
  Closed closed = Close();
  ASSERT_EQ(closed.status, 0);
  EXPECT_EQ(closed.changed, 1);
  EXPECT_GT(reports, 1000);
  EXPECT_GT(changes.size(), 1000u);
  EXPECT_GT(closed.text.size(), text.size());
  EXPECT_TRUE(ApplyChangesInOrder(text, changes) == closed.text) << "the changes do not give the text";
}

}  // namespace
}  // namespace tirvak_test
