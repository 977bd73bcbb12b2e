/*
 * Gives each test a freshly loaded and started plug-in in its own host, and writes the small
 * language lexicon into the test's directory before opening it.
 */
#include "plugin_fixture.h"

#include "support/lexicon_files.h"

namespace tirvak_test {

const std::vector<std::string>& SmallLexiconWords() {
  static const std::vector<std::string> words = {
      "a",   "apple", "banana", "cat",  "dog",  "house", "I",    "is",   "London",
      "mouse", "saw", "the",    "then", "this", "that",  "there", "word", "world"};
  return words;
}

void PluginTest::SetUp() {
  ASSERT_TRUE(host.load(TIRVAK_PLUGIN_FILE, /*privateCopy=*/true)) << host.loadError();
  host.start();
}

void PluginTest::OpenSmallLexicon() {
  // The lexicon is written with 0x616d and opened with 0x616d; the two codes must match.
  WriteClexFile(dir.File("small1.CLX"), SmallLexiconWords(), 0x616d);
  ASSERT_EQ(host.call("TIRVsetLangLexPath", {dirPrefix()}), 1);
  ASSERT_GE(host.call("TIRVsetLangLex", {"small1.CLX", 0x616d}), 0);
}

}  // namespace tirvak_test
