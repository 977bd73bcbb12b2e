/*
 * Wraps malloc and free; a zero-size request and an armed allocation fault both return null.
 */
#include "platform/memory.h"

#include <cstdlib>

#include "platform/fault.h"

void* PlatformAlloc(std::size_t size) {
  if (size == 0) return nullptr;
  if (PlatformFaultHit(PlatformOp::kAlloc)) return nullptr;
  return std::malloc(size);
}

void PlatformFree(void* block) { std::free(block); }
