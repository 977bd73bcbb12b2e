// Heap memory for readers whose every allocation failure must be provable in
// tests: the same as std::malloc and std::free, with a fault that can be armed.
#pragma once

#include <cstddef>

// size bytes, or null when memory runs out (also for an armed fault). A
// request of 0 bytes gives null too: callers that may need none test for 0.
void* PlatformAlloc(std::size_t size);
// Releases what PlatformAlloc gave; null is ignored.
void PlatformFree(void* block);
