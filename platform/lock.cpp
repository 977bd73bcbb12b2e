/*
 * Takes an exclusive flock on a lock file by polling with non-blocking attempts every 2 ms until a
 * deadline, releases it by unlocking and closing, and builds a per-user lock file path.
 * PlatformLockFile opens the file and then loops. The returned PlatformLock carries the descriptor
 * only on success, and PlatformUnlock resets it to -1, so a second call does nothing.
 */
#include "platform/lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/fault.h"

namespace {

// How often a waiting process tries the lock again.
constexpr int kPollIntervalMs = 2;

}  // namespace

PlatformLock PlatformLockFile(const char* lockPath, int waitMs) {
  PlatformLock lock;
  if (PlatformFaultHit(PlatformOp::kLock)) return lock;
  int fd;
  do {
    fd = ::open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return lock;
  // A waitMs of 0 or less gives a deadline of now, so exactly one attempt is made.
  int64_t deadline = PlatformMonotonicMs() + (waitMs > 0 ? waitMs : 0);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock.fd = fd;
      return lock;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (PlatformMonotonicMs() >= deadline) break;
    PlatformSleepMs(kPollIntervalMs);
  }
  ::close(fd);
  return lock;
}

void PlatformUnlock(PlatformLock* lock) {
  if (!lock->held()) return;
  ::flock(lock->fd, LOCK_UN);
  ::close(lock->fd);
  lock->fd = -1;
}

bool PlatformNamedLockPath(const char* name, char* path, std::size_t size) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
  int n = std::snprintf(path, size, "%s/%s.%lu.lock", dir, name,
                        static_cast<unsigned long>(::getuid()));
  return n > 0 && static_cast<std::size_t>(n) < size;
}
