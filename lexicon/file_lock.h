// The exclusive lock of a text lexicon file between processes. It is taken on
// a sidecar file, "<lexicon path>.lock", and never on the lexicon file itself:
// the lexicon file is replaced by rename on every rewrite, and a lock on the
// replaced file would no longer exclude anyone. The sidecar stays in place
// (deleting it could let two processes lock two different files).
#pragma once

#include "platform/lock.h"

// Takes the lock of the lexicon file at lexPath, waiting up to
// talv_limits::kLexLockWaitMs for another holder. The result is not held when
// the wait ran out or the sidecar could not be opened.
PlatformLock FileLock(const char* lexPath);

// Releases a lock that FileLock took; harmless for one that is not held.
void FileUnlock(PlatformLock* lock);
