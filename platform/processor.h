// What the processor offers beyond the instructions every x86-64 one has, for
// code built twice: plainly, and for such a processor (the suggestion
// search's walk, screen and segment gate).
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
// The instructions of the wide copies, for __attribute__((target(...))):
// AVX-512 with its population count and byte permutes, and the population
// count of a single word.
#define TIRVAK_WIDE_VECTORS_TARGET "popcnt,avx512f,avx512bw,avx512vl,avx512vpopcntdq,avx512vbmi"
#endif

// Whether the processor runs code built for TIRVAK_WIDE_VECTORS_TARGET; false
// where that is not defined. Asked once, then remembered.
bool PlatformHasWideVectors();

// PlatformHasWideVectors() as asked when the library was loaded, for the
// routes chosen at every word: one flag read rather than a call. False
// before that, which only means the plain route.
extern const bool platformWideVectors;

// Whether it has the population count of a single word.
bool PlatformHasPopulationCount();
