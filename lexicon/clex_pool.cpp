// The descriptor pool: descriptors live as long as their lexicon, so they are
// carved from a few large blocks instead of being allocated one by one, and
// the blocks are freed together.
#include <cstring>

#include "lexicon/clex.h"
#include "platform/memory.h"

namespace {

// Each block starts with the link to the block made before it; the link's
// room keeps the carved space aligned for pointers.
struct PoolBlockHeader {
  void* older;
};
static_assert(sizeof(PoolBlockHeader) % 8 == 0);

}  // namespace

void CLexPoolPrepare(CLexPool* pool, uint32_t blockSize) {
  CLexPoolFree(pool);
  pool->blockSize = blockSize;
}

void* CLexPoolAlloc(CLexPool* pool, uint32_t size) {
  // Every request takes the next multiple of 8 strictly above it (a 20-byte
  // request takes 24, a 24-byte one 32), which keeps each piece aligned.
  uint64_t rounded = (static_cast<uint64_t>(size) / 8 + 1) * 8;
  if (rounded > pool->blockSize) return nullptr;
  if (rounded > pool->left) {
    // The rest of the current block is left over.
    auto* block = static_cast<uint8_t*>(PlatformAlloc(sizeof(PoolBlockHeader) + pool->blockSize));
    if (block == nullptr) return nullptr;
    reinterpret_cast<PoolBlockHeader*>(block)->older = pool->blocks;
    pool->blocks = block;
    pool->next = block + sizeof(PoolBlockHeader);
    pool->left = pool->blockSize;
  }
  void* piece = pool->next;
  pool->next += rounded;
  pool->left -= static_cast<uint32_t>(rounded);
  return piece;
}

void CLexPoolFree(CLexPool* pool) {
  void* block = pool->blocks;
  while (block != nullptr) {
    void* older = static_cast<PoolBlockHeader*>(block)->older;
    PlatformFree(block);
    block = older;
  }
  std::memset(pool, 0, sizeof *pool);
}
