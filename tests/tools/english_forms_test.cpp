// The affix expander lists the American dictionary's word forms as unmunch
// (hunspell-tools) lists them from the dictionary prepared for it: the same
// words, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/test_files.h"
#include "tools/english/hunspell_stems.h"
#include "tools/lexc/hunspell_list.h"
#include "tools/lexc/whole_file.h"

namespace {

// Splits at LF into a set of the non-empty lines, so a form listed twice counts once; a CR is
// kept. For "a\n\nb" it inserts "a", skips the empty line, then inserts "b" when find returns
// npos.
std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(EnglishForms, SameWordsAsUnmunch) {
  const std::string unmunch = TIRVAK_UNMUNCH;
  // An empty path or a file that cannot be executed skips the test instead of failing it.
  if (unmunch.empty() || access(unmunch.c_str(), X_OK) != 0) {
    GTEST_SKIP() << "unmunch (hunspell-tools) is not installed";
  }
  const std::string dictionary = TIRVAK_AMERICAN_HUNSPELL;
  std::string aff, dic, error;
  ASSERT_TRUE(lexc::ReadWholeFile(dictionary + ".aff", &aff, &error)) << error;
  ASSERT_TRUE(lexc::ReadWholeFile(dictionary + ".dic", &dic, &error)) << error;
  english::HunspellStems stems;
  ASSERT_TRUE(english::PrepareHunspellStems(aff, dic, &stems, &error)) << error;
  tirvak_test::TempDir dir;
  tirvak_test::WriteFile(dir.File("en.aff"), stems.aff);
  tirvak_test::WriteFile(dir.File("en.dic"), stems.dic);
  std::string command = unmunch + " " + dir.File("en.dic") + " " + dir.File("en.aff") + " > " +
                        dir.File("forms") + " 2>/dev/null";
  // stdout goes to the forms file and stderr is discarded, so only the exit status reports a
  // failed run.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::set<std::string> theirs = Lines(tirvak_test::ReadFile(dir.File("forms")));

  lexc::HunspellWords ours;
  ASSERT_TRUE(lexc::ListHunspellWords(dictionary + ".dic", dictionary + ".aff", &ours, &error))
      << error;
  // Stops the comparison from passing trivially on an empty or cut-off unmunch listing.
  ASSERT_GT(theirs.size(), 100000u);
  std::set<std::string> ourSet(ours.utf8.begin(), ours.utf8.end());
  std::vector<std::string> onlyOurs, onlyTheirs;
  // set_difference needs both ranges sorted, and std::set provides that.
  std::set_difference(ourSet.begin(), ourSet.end(), theirs.begin(), theirs.end(),
                      std::back_inserter(onlyOurs));
  std::set_difference(theirs.begin(), theirs.end(), ourSet.begin(), ourSet.end(),
                      std::back_inserter(onlyTheirs));
  // The message is streamed only on failure, so front() is reached only when the vector has an
  // element.
  EXPECT_TRUE(onlyOurs.empty()) << onlyOurs.size() << " forms only the expander lists, such as "
                                << onlyOurs.front();
  EXPECT_TRUE(onlyTheirs.empty()) << onlyTheirs.size() << " forms only unmunch lists, such as "
                                  << onlyTheirs.front();
  // Equal sizes mean the expander listed no form twice.
  EXPECT_EQ(ours.utf8.size(), ourSet.size());
  EXPECT_TRUE(ours.outside.empty());
}

}  // namespace
