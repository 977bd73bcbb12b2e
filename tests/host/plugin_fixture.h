// A fresh plug-in for each test, driven through the reference host, with a
// small language lexicon of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripthost/script_host.h"
#include "support/test_files.h"

namespace tirvak_test {

using scripthost::ArrayParam;
using scripthost::ScriptArray;
using scripthost::ScriptHost;
using scripthost::Value;
using scripthost::Var;

// The words of the fixture's language lexicon "small1.CLX" (American).
const std::vector<std::string>& SmallLexiconWords();

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Sets the language lexicon path to dir and opens small1.CLX as "am".
  void OpenSmallLexicon();
  // A path inside the test's directory, ending with '/' for path prefixes.
  std::string dirPrefix() const { return dir.path() + "/"; }

  TempDir dir;
  ScriptHost host;
};

}  // namespace tirvak_test
