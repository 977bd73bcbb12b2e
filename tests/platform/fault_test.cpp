/*
 * Tests the platform layer's fault injection and file calls. PlatformFaultArm(op, n) makes the nth
 * following call of that operation fail, and an optional third argument stretches the failure over
 * a run of calls. PlatformFaultClearAll disarms everything. Also checks that file identity tells
 * replaced files apart, and how sequential reads, seeks and positioned reads behave at the end of
 * a file.
 */
#include "platform/fault.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/file.h"
#include "platform/memory.h"
#include "tests/support/test_files.h"

namespace {

TEST(PlatformFault, TheArmedCallFailsAndOnlyIt) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("f");
  // Armed at 2, the first create succeeds, the second returns kPlatformNoFile, and the third
  // succeeds again: the fault fires once.
  PlatformFaultArm(PlatformOp::kCreate, 2);
  PlatformFile first = PlatformCreate(path.c_str());
  EXPECT_NE(first, kPlatformNoFile);
  PlatformClose(first);
  EXPECT_EQ(PlatformCreate(path.c_str()), kPlatformNoFile);
  PlatformFile third = PlatformCreate(path.c_str());
  EXPECT_NE(third, kPlatformNoFile);

  // A count of 1 fails the very next write with -1, and the write after it succeeds.
  PlatformFaultArm(PlatformOp::kWrite, 1);
  EXPECT_EQ(PlatformWrite(third, "abc", 3), -1);
  EXPECT_EQ(PlatformWrite(third, "abc", 3), 3);
  PlatformClose(third);

  PlatformFaultArm(PlatformOp::kRename, 1);
  // Clearing before any rename is made disarms the pending fault, so the rename succeeds.
  PlatformFaultClearAll();
  EXPECT_TRUE(PlatformRename(path.c_str(), dir.File("g").c_str()));
}

TEST(PlatformFault, ARunOfCallsFailsFromTheArmedOne) {
  // Count 2 with a run of 3 fails calls 2, 3 and 4, which gives true, false, false, false, true,
  // true.
  PlatformFaultArm(PlatformOp::kAlloc, 2, 3);
  std::vector<bool> got;
  for (int i = 0; i < 6; ++i) {
    void* block = PlatformAlloc(8);
    got.push_back(block != nullptr);
    PlatformFree(block);
  }
  EXPECT_EQ(got, (std::vector<bool>{true, false, false, false, true, true}));
}

TEST(PlatformFile, IdentitySeesChangesWithinOneSecond) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("id");
  tirvak_test::WriteFile(path, "one");
  PlatformFileIdentity before;
  ASSERT_TRUE(PlatformGetIdentity(path.c_str(), &before));
  std::string tmp = dir.File("id.new");
  // "one" and "two" have the same size, so a replacement within one second cannot be told apart by
  // size and time alone.
  tirvak_test::WriteFile(tmp, "two");
  ASSERT_TRUE(PlatformRename(tmp.c_str(), path.c_str()));
  PlatformFileIdentity after;
  ASSERT_TRUE(PlatformGetIdentity(path.c_str(), &after));
  EXPECT_FALSE(before == after) << "same size, maybe same second: the inode tells";
}

TEST(PlatformFile, ReadStopsAtTheEnd) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("r");
  tirvak_test::WriteFile(path, "hello");
  PlatformFile f = PlatformOpenRead(path.c_str());
  ASSERT_NE(f, kPlatformNoFile);
  char buf[16];
  EXPECT_EQ(PlatformRead(f, buf, sizeof buf), 5);
  EXPECT_EQ(PlatformRead(f, buf, sizeof buf), 0);
  // Seek returns the position reached, 1, and the following read picks up from there with "el".
  EXPECT_EQ(PlatformSeek(f, 1, 0), 1);
  EXPECT_EQ(PlatformRead(f, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "el");
  PlatformClose(f);
  EXPECT_EQ(PlatformOpenRead(dir.File("missing").c_str()), kPlatformNoFile);
}

TEST(PlatformFile, ReadAtLeavesThePositionAndStopsAtTheEnd) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("r");
  tirvak_test::WriteFile(path, "hello");
  PlatformFile f = PlatformOpenRead(path.c_str());
  ASSERT_NE(f, kPlatformNoFile);
  char buf[16];
  EXPECT_EQ(PlatformReadAt(f, buf, 3, 1), 3);
  EXPECT_EQ(std::string(buf, 3), "ell");
  // From offset 3 only "lo" is left, offset 9 lies past the end and gives 0, and a negative offset
  // is rejected with kPlatformBadPosition.
  EXPECT_EQ(PlatformReadAt(f, buf, sizeof buf, 3), 2) << "fewer at the end";
  EXPECT_EQ(PlatformReadAt(f, buf, sizeof buf, 9), 0);
  EXPECT_EQ(PlatformReadAt(f, buf, 1, -1), kPlatformBadPosition);
  EXPECT_EQ(PlatformRead(f, buf, 2), 2) << "the position has not moved";
  EXPECT_EQ(std::string(buf, 2), "he");
  // A failure injected into the seek step is reported as kPlatformBadPosition, while one injected
  // into the read step gives -1.
  PlatformFaultArm(PlatformOp::kSeek, 1);
  EXPECT_EQ(PlatformReadAt(f, buf, 1, 0), kPlatformBadPosition);
  PlatformFaultArm(PlatformOp::kRead, 1);
  EXPECT_EQ(PlatformReadAt(f, buf, 1, 0), -1);
  PlatformFaultClearAll();
  PlatformClose(f);
}

}  // namespace
