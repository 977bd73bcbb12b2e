/*
 * Tests the log writer through LogCapture and TALV_SetLogFile. Each line is an HH:MM:SS time, a
 * space and the formatted message, with long arguments written whole. A null or empty name turns
 * logging off without creating a file, and an unwritable path drops messages silently.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::FileExists;
using tirvak_test::LogCapture;
using tirvak_test::TempDir;

TEST(Log, LineIsTimeSpaceMessage) {
  LogCapture log;
  LogMessage("%s: bad session id %hd", "TALV_CheckWord", static_cast<int16_t>(20));
  LogMessage("%s: segment size %lu > budget %lu", "x.clx", 70000ul, 65536ul);
  auto raw = log.RawLines();
  ASSERT_EQ(raw.size(), 2u);
  // Only the shape of the time is checked, since its value depends on when the test runs.
  std::regex line(R"(\d\d:\d\d:\d\d (.*))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(raw[0], m, line)) << raw[0];
  EXPECT_EQ(m[1], "TALV_CheckWord: bad session id 20");
  ASSERT_TRUE(std::regex_match(raw[1], m, line)) << raw[1];
  EXPECT_EQ(m[1], "x.clx: segment size 70000 > budget 65536");
}

TEST(Log, LongArgumentIsWrittenWhole) {
  LogCapture log;
  std::string longText(2000, 'p');
  LogMessage("%s: file open failed", longText.c_str());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], longText + ": file open failed");
}

TEST(Log, OffMeansNoFileTouched) {
  TempDir dir;
  std::string path = dir.File("never.log");
  ASSERT_EQ(TALV_SetLogFile(path.c_str()), 0);
  ASSERT_EQ(TALV_SetLogFile(nullptr), 0);
  LogMessage("nothing %d", 1);
  ASSERT_EQ(TALV_SetLogFile(path.c_str()), 0);
  ASSERT_EQ(TALV_SetLogFile(""), 0);
  LogMessage("nothing %d", 2);
  EXPECT_FALSE(FileExists(path));
  EXPECT_STREQ(LogFileName(), "");
}

TEST(Log, UnwritablePlaceIsIgnored) {
  TempDir dir;
  // The missing-dir directory is never created, so the log file cannot be opened there.
  std::string path = dir.File("missing-dir/talv.log");
  ASSERT_EQ(TALV_SetLogFile(path.c_str()), 0);
  LogMessage("lost");
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(TALV_OpenSession(), 0) << "operations behave as with logging off";
  EXPECT_EQ(TALV_CloseSession(0), 0);
  TALV_SetLogFile(nullptr);
}

TEST(Log, OverlongNameIsRefusedAndKeepsTheOldOne) {
  LogCapture log;
  // 516 characters are refused and the captured file name stays in place; 515 characters is the
  // longest name accepted.
  std::string tooLong(516, 'n');
  EXPECT_EQ(TALV_SetLogFile(tooLong.c_str()), ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(LogFileName(), log.path());
  std::string longest(515, 'n');
  EXPECT_TRUE(LogSetFileName(longest.c_str()));
  EXPECT_EQ(std::string(LogFileName()), longest);
}

}  // namespace
