// Which language lexicons a directory holds, and which of them a tag that a
// program asks for names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "front/lexicon_catalog.h"
#include "support/test_files.h"

namespace tirvak_test {
namespace {

using tirvak_front::InstalledLanguages;
using tirvak_front::MatchLanguage;

TEST(LexiconCatalogTest, ListsLanguageLexiconsByTag) {
  TempDir dir;
  // Only files named language tag + "1.CLX" count, and a tag is two or three lowercase letters
  // plus an optional "_" and an uppercase region. So en_US2, a lowercase extension, ".TLX",
  // one-letter or empty tags, extra parts, spaces, non-ASCII bytes and a mixed-case "EN_us" are
  // all skipped.
  for (const char* name : {"en_US1.CLX", "en_GB1.CLX", "de_DE1.CLX", "pt_BR1.CLX", "es_4191.CLX",
                           "fil1.CLX", "en_US.TLX", "en_US2.CLX", "README", "x1.CLX", "EN_us1.CLX",
                           "en_US1.clx", "1.CLX", "en_US_x1.CLX", "en US1.CLX", "\xc3\xa9n_US1.CLX"}) {
    WriteFile(dir.File(name), "");
  }
  mkdir(dir.File("fr_FR1.CLX").c_str(), 0700);  // a directory is no lexicon
  // The tags come back sorted, with "1.CLX" stripped, so "es_4191.CLX" gives "es_419".
  EXPECT_EQ(InstalledLanguages(dir.path()),
            (std::vector<std::string>{"de_DE", "en_GB", "en_US", "es_419", "fil", "pt_BR"}));
  // A directory that does not exist yields an empty list, not an error.
  EXPECT_TRUE(InstalledLanguages(dir.File("missing")).empty());
}

TEST(LexiconCatalogTest, MatchesTagsAsProgramsWriteThem) {
  const std::vector<std::string> installed = {"de_AT", "de_DE", "en_GB", "en_US", "fil", "pt_BR"};
  struct Case {
    const char* requested;
    const char* expected;
  } cases[] = {
      {"en_US", "en_US"},      {"en-US", "en_US"},   {"en_us", "en_US"},   {"EN_US", "en_US"},
      {"en_US.UTF-8", "en_US"}, {"en_US@euro", "en_US"}, {"en_GB", "en_GB"}, {"en", "en_US"},
      {"de", "de_AT"},         {"pt", "pt_BR"},      {"fil", "fil"},       {"en_AU", ""},
      {"fr", ""},              {"", ""},             {"e", ""},            {"en_", ""},
      {"_US", ""},             {"../en_US", ""},     {"en/US", ""},        {"en_US_X", ""},
      {"\xc3\xa9n", ""},
  };
  // Hyphens and case are normalised and ".UTF-8" or "@euro" endings are dropped, so "en-US",
  // "EN_US" and "en_US@euro" all give en_US. A bare language prefers en_US for English, otherwise
  // the first installed region in list order (de gives de_AT). Unknown, malformed or path-like
  // tags give "".
  for (const Case& c : cases) EXPECT_EQ(MatchLanguage(installed, c.requested), c.expected) << c.requested;
  // English without American English: its first region.
  EXPECT_EQ(MatchLanguage({"en_AU", "en_GB"}, "en"), "en_AU");
}

}  // namespace
}  // namespace tirvak_test
