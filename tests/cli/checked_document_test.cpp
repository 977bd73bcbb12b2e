// A document edited as an editor edits it: after each edit only the lines
// it touched are checked again, and the lines after them only while what
// the filter carries across lines (an HTML comment here) has changed; the
// findings are those of the whole text checked afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/checked_document.h"
#include "front/plugin_checker.h"

namespace tirvak_test {
namespace {

using tirvak_front::CheckedDocument;
using tirvak_front::LineFinding;
using tirvak_front::ProseFilter;
using tirvak_front::TextFormat;

// A single PluginChecker is opened for the whole suite, using the plugin path and lexicon
// directory that the build passes in. If it fails to open, the suite stops. It is shared by every
// test and deleted at teardown.
class CheckedDocumentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    checker_ = new tirvak_front::PluginChecker;
    tirvak_front::Settings settings;
    settings.pluginPath = TIRVAK_PLUGIN;
    settings.lexiconDir = TIRVAK_LEXICON_DIR;
    std::string error;
    ASSERT_TRUE(checker_->open(settings, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete checker_;
    checker_ = nullptr;
  }
  static tirvak_front::PluginChecker* checker_;
};
tirvak_front::PluginChecker* CheckedDocumentTest::checker_ = nullptr;

// "line:column-end:word" for each finding.
std::vector<std::string> Findings(const CheckedDocument& document) {
  // Columns are byte offsets within the line, not character counts.
  std::vector<std::string> out;
  document.forEachFinding([&](uint32_t line, const LineFinding& f) {
    out.push_back(std::to_string(line) + ":" + std::to_string(f.start) + "-" + std::to_string(f.end) + ":" + f.word);
  });
  return out;
}

// The bytes from start to end are replaced by replacement, and checked is the expected lastChecked
// after the recheck that follows.
struct EditCase {
  const char* name;
  TextFormat format;
  std::string text;
  std::size_t start, end;
  std::string replacement;
  std::size_t checked;  // lines checked again
};

// Offsets past the text ("an edit past the end") and an end before the start ("an edit backwards")
// are valid input. An HTML comment opened or closed forces rechecking on to its end. An edit
// inside a comment rechecks one line only.
const EditCase kEdits[] = {
    {"a word in the middle line", TextFormat::kPlain, "one wrods\ntwo\nthree extar\n", 10, 13, "tset", 1},
    {"a line split in two", TextFormat::kPlain, "one wrods two\nlast\n", 3, 4, "\n", 2},
    {"two lines joined", TextFormat::kPlain, "one\nwrods\nextar\n", 3, 4, " ", 1},
    {"a line removed", TextFormat::kPlain, "one\nwrods\nthree\n", 4, 10, "", 1},
    {"typing at a line's start", TextFormat::kPlain, "one\ntwo\n", 4, 4, "x", 1},
    {"CR LF made of a lone CR", TextFormat::kPlain, "one\rextar\n", 4, 4, "\n", 2},
    {"CR LF cut in two", TextFormat::kPlain, "one\r\nextar\n", 4, 4, "wrods", 2},
    {"CR LF made by a deletion", TextFormat::kPlain, "one\rwrods\nextar\n", 4, 9, "", 1},
    {"a line break typed at the end", TextFormat::kPlain, "one wrods", 9, 9, "\r", 2},
    {"an edit past the end", TextFormat::kPlain, "one\n", 90, 99, "wrods", 1},
    {"an edit backwards", TextFormat::kPlain, "one two\n", 6, 2, "X", 1},
    {"a comment opened: the lines after are checked to its end", TextFormat::kHtml,
     "<p>a</p>\nwrods\nextar -->\nlast tset\n", 0, 0, "<!--", 3},
    {"a comment closed", TextFormat::kHtml, "<!--\nwrods\n-->\nextar\n", 0, 4, "", 3},
    {"inside a comment nothing after is checked again", TextFormat::kHtml,
     "<!--\nwrods\n-->\nextar\n", 6, 6, "x", 1},
    {"invalid UTF-8 and a cut character", TextFormat::kPlain, "caf\xc3\xa9 wrods\n", 4, 4, "\xff", 1},
};

// Each case checks the whole text, edits it, and rechecks. The stored line starts must equal those
// recomputed from the new text, and the findings must match those of a fresh document. A further
// recheck has nothing left to check.
TEST_F(CheckedDocumentTest, EditsCheckOnlyWhatChanged) {
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.name);
    CheckedDocument document(c.text, ProseFilter(c.format));
    ASSERT_TRUE(document.recheck(*checker_));
    document.edit(c.start, c.end, c.replacement);
    ASSERT_TRUE(document.recheck(*checker_));
    EXPECT_EQ(document.lastChecked(), c.checked);
    EXPECT_EQ(document.lineStarts(), tirvak_front::LineStarts(document.text()));
    // The same findings as the edited text checked whole.
    CheckedDocument fresh(document.text(), ProseFilter(c.format));
    ASSERT_TRUE(fresh.recheck(*checker_));
    EXPECT_EQ(Findings(document), Findings(fresh));
    // Nothing left to check.
    ASSERT_TRUE(document.recheck(*checker_));
    EXPECT_EQ(document.lastChecked(), 0u);
  }
}

TEST_F(CheckedDocumentTest, FindingsInBytesOfTheLine) {
  // "caf\xc3\xa9" is 5 bytes, so "wrods" spans bytes 6 to 11. The four-byte character and a space
  // put "extar" at 5 to 10. After ignore, the finding for "wrods" is dropped without a recheck.
  CheckedDocument document("caf\xc3\xa9 wrods\n\xf0\x9f\x98\x80 extar\n", ProseFilter());
  ASSERT_TRUE(document.recheck(*checker_));
  std::vector<std::string> findings = Findings(document);
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[1], "0:6-11:wrods");
  EXPECT_EQ(findings[2], "1:5-10:extar");
  document.ignore("wrods");
  EXPECT_EQ(Findings(document).size(), 2u);
}

}  // namespace
}  // namespace tirvak_test
