/*
 * Runs a test's operation in a forked child, either under a file size limit or on a private small
 * tmpfs, and passes its 16-bit code back through a pipe. OnSmallFileSystem does its unshare,
 * mounts, setup and operation inside a call to UnderFileSizeLimit with no limit, so all of them
 * run in the child. FillFileSystem runs inside setup to use up the bytes or the inodes before the
 * operation starts.
 */
#include "tests/support/full_disk.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tirvak_test {

int16_t UnderFileSizeLimit(rlim_t limit, const std::function<int16_t()>& operation) {
  int result[2];
  if (pipe(result) != 0) return 1;
  pid_t child = fork();
  if (child == 0) {
    close(result[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit size{limit, limit};
    int16_t code = setrlimit(RLIMIT_FSIZE, &size) == 0 ? operation() : 1;
    (void)!write(result[1], &code, sizeof code);
    _exit(0);
  }
  close(result[1]);
  int16_t code = 1;
  // A short read, such as when the child dies before reporting, gives 2. A failed pipe in the
  // parent, or a failed setrlimit in the child, gives 1.
  if (read(result[0], &code, sizeof code) != sizeof code) code = 2;
  close(result[0]);
  waitpid(child, nullptr, 0);
  return code;
}

int16_t OnSmallFileSystem(const std::string& dir, const char* options,
                          const std::function<bool()>& setup,
                          const std::function<int16_t()>& operation) {
  return UnderFileSizeLimit(RLIM_INFINITY, [&]() -> int16_t {
    // Private, so that the mount is seen by this process alone.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tirvak-test", dir.c_str(), "tmpfs", 0, options) != 0) {
      return kNoNamespace;
    }
    return setup() ? operation() : static_cast<int16_t>(kSetupFailed);
  });
}

bool FillFileSystem(const std::string& dir, bool inodes) {
  for (int i = 0;; ++i) {
    std::string name = dir + "/filler" + std::to_string(i);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // In inode mode, open failing with ENOSPC is the aim and means no inode is left. In byte mode,
    // any failed open means the space was never filled.
    if (fd < 0) return inodes && errno == ENOSPC;
    if (!inodes) {
      static const char block[4096] = {};
      // Writes 4096 zero bytes at a time until a write returns zero or fails; only ENOSPC at that
      // point counts as full.
      while (write(fd, block, sizeof block) > 0) {
      }
      bool full = errno == ENOSPC;
      close(fd);
      return full;
    }
    close(fd);
  }
}

}  // namespace tirvak_test
