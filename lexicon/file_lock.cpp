/*
 * Appends ".lock" to the lexicon path and locks that sidecar file; a path too long for the buffer
 * gets a default PlatformLock, with no lock attempted.
 */
#include "lexicon/file_lock.h"

#include <cstdio>

#include "engine/limits.h"

PlatformLock FileLock(const char* lexPath) {
  char lockPath[talv_limits::kPathBufferSize + 8];
  int n = std::snprintf(lockPath, sizeof lockPath, "%s.lock", lexPath);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof lockPath) return PlatformLock{};
  return PlatformLockFile(lockPath, talv_limits::kLexLockWaitMs);
}

void FileUnlock(PlatformLock* lock) { PlatformUnlock(lock); }
