#include "tests/support/lexicon_files.h"

#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "tools/lexc/clex_compile.h"

namespace tirvak_test {

void WriteClexFile(const std::string& path, const std::vector<std::string>& words,
                   uint16_t language) {
  lexc::CompileOptions options;
  options.language = language;
  lexc::CompileResult result;
  std::string error;
  ASSERT_TRUE(lexc::CompileClex(words, options, &result, &error)) << error;
  WriteFile(path, result.bytes);
}

}  // namespace tirvak_test
