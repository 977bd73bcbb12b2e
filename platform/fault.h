// Fault injection for tests: makes the N-th coming call of one platform
// operation fail as if the system had refused it, so that every I/O error
// path can be proven. Off unless a test arms it.
#pragma once

enum class PlatformOp {
  kOpen,        // opening an existing file
  kCreate,      // creating or truncating a file
  kRead,
  kWrite,
  kSeek,
  kRename,
  kRemove,
  kCreateTemp,  // a unique temporary file
  kLock,        // taking a file lock
  kStat,
  kAlloc,       // a heap allocation through PlatformAlloc
  kCount,
};

// The nth call of op from now on fails (1: the very next one), and with
// times above 1 as many calls in a row from there, for callers that try
// again after a failure. Each operation holds one armed fault at a time.
void PlatformFaultArm(PlatformOp op, int nth, int times = 1);

// Disarms every fault.
void PlatformFaultClearAll();

// Calls of op left before its armed fault; 0 when none is armed. Lets a
// test set the faults aside while it looks at files, then arm them again.
int PlatformFaultPending(PlatformOp op);

// For the platform layer: counts a call of op and tells whether it must fail.
bool PlatformFaultHit(PlatformOp op);
