/*
 * Detects at run time whether the processor has the popcnt and AVX-512 subsets that the wide code
 * paths need, and caches each answer in a function-local static. Other builds answer false.
 */
#include "platform/processor.h"

const bool platformWideVectors = PlatformHasWideVectors();

#if defined(__x86_64__) && defined(__GNUC__)

bool PlatformHasWideVectors() {
  static const bool has = [] {
    // __builtin_cpu_init must run before __builtin_cpu_supports when it is reached during static
    // initialization, as it is here through platformWideVectors.
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512vbmi");
  }();
  return has;
}

bool PlatformHasPopulationCount() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
  }();
  return has;
}

#else

bool PlatformHasWideVectors() { return false; }
bool PlatformHasPopulationCount() { return false; }

#endif
