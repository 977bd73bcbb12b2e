// The run of bytes that carries a word on once it has started: word
// characters and apostrophes. The block's reader copies each run it meets
// in one step.
#pragma once

#include <array>
#include <cstdint>

#include "platform/processor.h"

// One entry for each byte: 1 when it continues a word that has started.
// 64-byte aligned, so that a whole row of it loads as one vector.
extern const std::array<uint8_t, 256> kContinuesWordTable;

inline bool ContinuesWord(unsigned char byte) { return kContinuesWordTable[byte] != 0; }

// Copies the bytes at from that continue a word, at most room of them
// (room is below 64), to to, and returns how many. Reads no byte past the
// room and writes none past the run.
uint32_t CopyWordRun(const unsigned char* from, uint32_t room, char* to);

// The two ways CopyWordRun may take, the second only on a processor with
// PlatformHasWideVectors(): a byte at a time, and one masked load, look-up
// and store for the whole room.
uint32_t CopyWordRunByBytes(const unsigned char* from, uint32_t room, char* to);
#if defined(TIRVAK_WIDE_VECTORS_TARGET)
[[gnu::target(TIRVAK_WIDE_VECTORS_TARGET)]] uint32_t CopyWordRunWide(const unsigned char* from, uint32_t room,
                                                                     char* to);
#endif
