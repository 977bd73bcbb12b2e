/*
 * Wraps the C and POSIX clocks to give the local time of day, a monotonic millisecond count and a
 * sleep.
 */
#include "platform/clock.h"

#include <ctime>

PlatformTimeOfDay PlatformLocalTimeOfDay() {
  std::time_t now = std::time(nullptr);
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) return {0, 0, 0};
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t PlatformMonotonicMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // For example, 2 s and 500000000 ns give 2500 ms.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void PlatformSleepMs(int ms) {
  struct timespec ts {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // nanosleep writes the remaining time back into ts, so an interrupted sleep resumes with only
  // what was left.
  while (nanosleep(&ts, &ts) != 0) {
  }
}
