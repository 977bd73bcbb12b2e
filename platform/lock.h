// Exclusive locks between processes: flock on a lock file, taken by polling
// up to a bound. The kernel drops the lock of a process that dies, so a dead
// holder never blocks anyone.
#pragma once

#include <cstddef>

struct PlatformLock {
  int fd = -1;
  bool held() const { return fd >= 0; }
};

// Tries to lock lockPath (created when missing, mode 0600, never through a
// symbolic link) for at most waitMs milliseconds. The result is not held when
// the bound passed or the file could not be opened.
PlatformLock PlatformLockFile(const char* lockPath, int waitMs);

// Releases a held lock; does nothing for one that is not held.
void PlatformUnlock(PlatformLock* lock);

// The per-user lock file that stands for a system-wide named lock: under
// $XDG_RUNTIME_DIR, else /tmp, with the user id in its name. Returns false
// when the name would not fit in size bytes.
bool PlatformNamedLockPath(const char* name, char* path, std::size_t size);
