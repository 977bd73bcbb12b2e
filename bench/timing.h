// How long a piece of work takes, for the benchmarks that time checkers
// taking turns in one process.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

namespace bench {

// Wall-clock seconds.
inline double SecondsOf(const std::function<void()>& run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time the process spends: work that does no input or output
// once its files are loaded is timed so, since other work on a shared
// machine does not count against it as it does against the wall clock.
inline double CpuSecondsOf(const std::function<void()>& run) {
  std::clock_t start = std::clock();
  run();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace bench
