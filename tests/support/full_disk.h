// A full disk, for real, in a child process: a file size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored so that a write past it fails with
// EFBIG), or a small file system of its own (a tmpfs mounted in a mount
// namespace of the child's, where the system lets it) filled up first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace tirvak_test {

// Runs operation (which answers a code) in a child process whose files may
// not grow beyond limit bytes, and returns its code; 1 or 2 when the child
// could not run it or report.
int16_t UnderFileSizeLimit(rlim_t limit, const std::function<int16_t()>& operation);

// What OnSmallFileSystem answers instead of the operation's code.
enum : int16_t {
  kNoNamespace = 1000,  // the system does not let it mount one: the case is skipped
  kSetupFailed = 1001,
};

// In a child process with a mount namespace of its own, mounts a tmpfs of
// the given options ("size=256k", "nr_inodes=64") on dir, which nobody else
// then sees, lets setup prepare and fill it, then runs operation and returns
// its code. Everything that looks at the small file system's files must run
// in setup or operation.
int16_t OnSmallFileSystem(const std::string& dir, const char* options,
                          const std::function<bool()>& setup,
                          const std::function<int16_t()>& operation);

// Creates files in dir, then writes bytes (inodes false) until the file
// system refuses; true when it refused for want of room.
bool FillFileSystem(const std::string& dir, bool inodes);

// The two ways a file system is full for a rewrite: no byte left, or no
// inode left for its temporary file.
struct FullFileSystem {
  const char* name;
  const char* options;  // of the small file system
  bool noInodeLeft;
};
inline constexpr FullFileSystem kFullFileSystems[] = {
    {"no byte left", "size=256k", false},
    {"no inode left for the temporary file", "nr_inodes=64", true},
};

}  // namespace tirvak_test
