/*
 * Compiles word lists into lexicon bytes with the lexc compiler and writes them to a file, failing
 * the current test on a compile error. The usage variant first parses counts as a code page 1252
 * frequency list and passes it through the compile options.
 */
#include "tests/support/lexicon_files.h"

#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "tools/lexc/clex_compile.h"
#include "tools/lexc/word_usage.h"

namespace tirvak_test {

void WriteClexFile(const std::string& path, const std::vector<std::string>& words,
                   uint16_t language) {
  lexc::CompileOptions options;
  options.language = language;
  lexc::CompileResult result;
  std::string error;
  // On failure ASSERT_TRUE returns only from this helper, so no file is written and the calling
  // test goes on running.
  ASSERT_TRUE(lexc::CompileClex(words, options, &result, &error)) << error;
  WriteFile(path, result.bytes);
}

void WriteClexFileWithUsage(const std::string& path, const std::vector<std::string>& words,
                            uint16_t language, const std::string& counts) {
  lexc::UsageList usage = lexc::ParseUsageList(counts, lexc::ListEncoding::kCp1252);
  // The streamed message is evaluated only when the assertion fails, so rejected[0] is read only
  // when the list is not empty.
  ASSERT_TRUE(usage.rejected.empty()) << usage.rejected[0].text;
  lexc::CompileOptions options;
  options.language = language;
  options.usage = &usage;
  lexc::CompileResult result;
  std::string error;
  ASSERT_TRUE(lexc::CompileClex(words, options, &result, &error)) << error;
  WriteFile(path, result.bytes);
}

}  // namespace tirvak_test
