// Where the user's own tirvak files go, and the directories made for them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "front/locations.h"
#include "support/test_files.h"

namespace tirvak_test {
namespace {

// Sets an environment variable (nullopt: unsets it) while it lives.
class ScopedVariable {
 public:
  // The old value is saved before the change so that the destructor can restore it, or unset the
  // variable when none existed.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Held as a raw pointer, so the name must outlive the object; the test passes string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LocationsTest, UserConfigDirectoryFollowsXdgThenHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  } cases[] = {
      {"/x/config", "/home/u", "/x/config/tirvak"},
      {"relative", "/home/u", "/home/u/.config/tirvak"},  // XDG says to ignore a relative one
      {"", "/home/u", "/home/u/.config/tirvak"},
      {std::nullopt, "/home/u", "/home/u/.config/tirvak"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Both variables are restored at the end of each iteration, HOME first, so no row sees values
    // left over from an earlier one.
    ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedVariable home("HOME", c.home);
    // XDG_CONFIG_HOME is used only when it is absolute. Empty, relative or unset values fall back
    // to HOME plus ".config", and with neither variable set the result is the empty string.
    EXPECT_EQ(tirvak_front::UserConfigDirectory(), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST(LocationsTest, MakeDirectoriesMakesEveryMissingParent) {
  TempDir dir;
  EXPECT_TRUE(tirvak_front::MakeDirectories(dir.File("a/b/c")));
  struct stat status {};
  ASSERT_EQ(stat(dir.File("a/b/c").c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  // New directories are made readable only by their owner.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_TRUE(tirvak_front::MakeDirectories(dir.File("a/b/c")));  // already there
  WriteFile(dir.File("file"), "");
  // A path that exists as a file, or that runs through one, fails, as does the empty path.
  EXPECT_FALSE(tirvak_front::MakeDirectories(dir.File("file")));
  EXPECT_FALSE(tirvak_front::MakeDirectories(dir.File("file/sub")));
  EXPECT_FALSE(tirvak_front::MakeDirectories(""));
}

}  // namespace
}  // namespace tirvak_test
