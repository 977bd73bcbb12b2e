#include "platform/movable_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "platform/fault.h"

struct MovableBlock {
  unsigned char* bytes;  // never null: a 0-byte block still has one byte behind it
  std::size_t size;
  unsigned lockCount;
};

namespace {

// The live handles, and each block's first byte back to its handle. The
// library starts no threads and a host uses it from one thread at a time.
// The record exists only while some block is live: a library that is
// unloaded with every block freed leaves nothing behind.
struct Registry {
  std::unordered_set<MovableHandle> live;
  std::unordered_map<const void*, MovableHandle> byBytes;
};
Registry* registry = nullptr;

// The registry, made when the first block is; null when memory runs out.
Registry* TakeRegistry() {
  if (registry == nullptr) registry = new (std::nothrow) Registry();
  return registry;
}

void DropRegistryIfEmpty() {
  if (registry != nullptr && registry->live.empty() && registry->byBytes.empty()) {
    delete registry;
    registry = nullptr;
  }
}

bool IsLive(MovableHandle handle) {
  return handle != nullptr && registry != nullptr && registry->live.count(handle) != 0;
}

unsigned char* AllocBytes(std::size_t size) {
  if (PlatformFaultHit(PlatformOp::kAlloc)) return nullptr;
  return static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1));
}

}  // namespace

MovableHandle MovableAlloc(std::size_t size) {
  unsigned char* bytes = AllocBytes(size);
  if (bytes == nullptr) return nullptr;
  auto* block = new (std::nothrow) MovableBlock{bytes, size, 0};
  Registry* handles = TakeRegistry();
  if (block == nullptr || handles == nullptr) {
    std::free(bytes);
    delete block;
    DropRegistryIfEmpty();
    return nullptr;
  }
  try {
    handles->live.insert(block);
    handles->byBytes[bytes] = block;
  } catch (const std::bad_alloc&) {
    handles->live.erase(block);
    handles->byBytes.erase(bytes);
    std::free(bytes);
    delete block;
    DropRegistryIfEmpty();
    return nullptr;
  }
  return block;
}

MovableHandle MovableFree(MovableHandle handle) {
  if (!IsLive(handle)) return handle;
  registry->byBytes.erase(handle->bytes);
  registry->live.erase(handle);
  std::free(handle->bytes);
  delete handle;
  DropRegistryIfEmpty();
  return nullptr;
}

void* MovableLock(MovableHandle handle) {
  if (!IsLive(handle)) return nullptr;
  ++handle->lockCount;
  return handle->bytes;
}

bool MovableUnlock(MovableHandle handle) {
  if (!IsLive(handle) || handle->lockCount == 0) return false;
  return --handle->lockCount > 0;
}

MovableHandle MovableReAlloc(MovableHandle handle, std::size_t size) {
  if (!IsLive(handle)) return nullptr;
  if (size == handle->size) return handle;
  if (PlatformFaultHit(PlatformOp::kAlloc)) return nullptr;
  // realloc keeps the bytes, and moves a large block by remapping its pages
  // rather than by copying them: a text of millions of bytes grows cheaply.
  auto* bytes = static_cast<unsigned char*>(std::realloc(handle->bytes, size == 0 ? 1 : size));
  if (bytes == nullptr) return nullptr;
  if (size > handle->size) std::memset(bytes + handle->size, 0, size - handle->size);
  if (bytes != handle->bytes) {
    // The same entry under its new key: no allocation, so nothing can fail
    // once the block has moved.
    auto entry = registry->byBytes.extract(handle->bytes);
    if (!entry.empty()) {
      entry.key() = bytes;
      registry->byBytes.insert(std::move(entry));
    }
  }
  handle->bytes = bytes;
  handle->size = size;
  return handle;
}

std::size_t MovableSize(MovableHandle handle) { return IsLive(handle) ? handle->size : 0; }

MovableHandle MovableHandleOf(const void* pointer) {
  if (registry == nullptr) return nullptr;
  auto found = registry->byBytes.find(pointer);
  return found == registry->byBytes.end() ? nullptr : found->second;
}
