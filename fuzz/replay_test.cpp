// Replays every seed and every saved regression input of one fuzz target as
// a test of its own, built with the normal compiler: an input that once
// found a fault keeps proving that the fault is gone. The target's source is
// compiled into this program; TIRVAK_FUZZ_INPUT_DIRS lists the directories
// of its inputs, separated by '|'. The environment variable of the same
// name, when set, lists others instead (to replay a finding, or a whole
// corpus that a fuzz run grew, with the normal compiler).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> InputFiles() {
  std::vector<std::filesystem::path> files;
  const char* chosen = std::getenv("TIRVAK_FUZZ_INPUT_DIRS");
  std::stringstream dirs(chosen != nullptr && chosen[0] != '\0' ? chosen : TIRVAK_FUZZ_INPUT_DIRS);
  std::string dir;
  while (std::getline(dirs, dir, '|')) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored)) continue;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
      if (item.is_regular_file() && item.path().filename().string()[0] != '.') {
        files.push_back(item.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// "regressions/crash-0a1b..." as regressions_crash_0a1b...: test names hold
// letters, digits and underscores only.
std::string TestName(const testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name =
      info.param.parent_path().filename().string() + "_" + info.param.filename().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class Replay : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(Replay, RunsToTheEndWithoutAFault) {
  std::ifstream in(GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fault aborts the program; a wrong answer fails a check in the target,
  // which aborts as well.
  EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Replay, testing::ValuesIn(InputFiles()), TestName);

}  // namespace
