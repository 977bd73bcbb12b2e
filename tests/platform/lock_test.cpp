/*
 * Tests the file lock: a taker waits up to a given bound and reports through held() whether it got
 * the lock. Unlocking frees the lock for the next taker and may be repeated. A path that is a
 * symbolic link is refused. The named lock path carries the caller's user id and needs a buffer
 * large enough to hold it.
 */
#include "platform/lock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/test_files.h"

namespace {

TEST(PlatformLock, SecondTakerWaitsOutItsBound) {
  tirvak_test::TempDir dir;
  std::string path = dir.File("x.lock");
  // A bound of 0 still takes a free lock at once.
  PlatformLock first = PlatformLockFile(path.c_str(), 0);
  ASSERT_TRUE(first.held());
  // flock locks belong to the open file, so a second open in the same process
  // contends like another process would.
  PlatformLock second = PlatformLockFile(path.c_str(), 20);
  EXPECT_FALSE(second.held());
  PlatformUnlock(&first);
  EXPECT_FALSE(first.held());
  // Once the first holder unlocks, a new taker gets the lock with no wait.
  PlatformLock third = PlatformLockFile(path.c_str(), 0);
  EXPECT_TRUE(third.held());
  PlatformUnlock(&third);
  PlatformUnlock(&third);  // harmless twice
}

TEST(PlatformLock, NeverFollowsASymbolicLink) {
  tirvak_test::TempDir dir;
  std::string target = dir.File("target");
  std::string link = dir.File("link.lock");
  tirvak_test::WriteFile(target, "keep");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  PlatformLock lock = PlatformLockFile(link.c_str(), 0);
  // The lock is not taken through the link, and the target's content stays "keep", so nothing was
  // written to it.
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(tirvak_test::ReadFile(target), "keep");
}

TEST(PlatformLock, NamedLockPathHoldsTheUserId) {
  char path[516];
  ASSERT_TRUE(PlatformNamedLockPath("TALV_Mutex", path, sizeof path));
  EXPECT_NE(std::strstr(path, ("TALV_Mutex." + std::to_string(getuid()) + ".lock").c_str()),
            nullptr);
  char tiny[8];
  // An 8-byte buffer cannot hold the name with its user id and suffix, so the call fails instead
  // of writing a cut-off path.
  EXPECT_FALSE(PlatformNamedLockPath("TALV_Mutex", tiny, sizeof tiny));
}

}  // namespace
