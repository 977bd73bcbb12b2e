// Finding a key among the index's keys that share its first two bytes (a
// few dozen at most, strictly ascending).
#pragma once

#include <cstdint>

#include "platform/processor.h"

// The index of wanted among the length strictly ascending keys at keys, or
// -1: by the route the processor allows.
int32_t ClexFindKey(const uint32_t* keys, uint32_t length, uint32_t wanted);

// The two routes: halving the range, and on a processor with
// PlatformHasWideVectors() sixteen keys compared at once.
int32_t ClexFindKeyByHalves(const uint32_t* keys, uint32_t length, uint32_t wanted);
#if defined(TIRVAK_WIDE_VECTORS_TARGET)
[[gnu::target(TIRVAK_WIDE_VECTORS_TARGET)]] int32_t ClexFindKeyWide(const uint32_t* keys, uint32_t length,
                                                                    uint32_t wanted);
#endif
