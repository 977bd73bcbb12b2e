// Time of day and a monotonic clock for bounded waits.
#pragma once

#include <cstdint>

struct PlatformTimeOfDay {
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 60
};

PlatformTimeOfDay PlatformLocalTimeOfDay();

// Milliseconds from an arbitrary fixed point; never goes back.
int64_t PlatformMonotonicMs();

// Sleeps for about ms milliseconds.
void PlatformSleepMs(int ms);
