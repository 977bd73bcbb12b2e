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
std::unordered_set<MovableHandle>& LiveHandles() {
  static std::unordered_set<MovableHandle> live;
  return live;
}
std::unordered_map<const void*, MovableHandle>& HandleByBytes() {
  static std::unordered_map<const void*, MovableHandle> byBytes;
  return byBytes;
}

bool IsLive(MovableHandle handle) { return handle != nullptr && LiveHandles().count(handle) != 0; }

unsigned char* AllocBytes(std::size_t size) {
  if (PlatformFaultHit(PlatformOp::kAlloc)) return nullptr;
  return static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1));
}

}  // namespace

MovableHandle MovableAlloc(std::size_t size) {
  unsigned char* bytes = AllocBytes(size);
  if (bytes == nullptr) return nullptr;
  auto* block = new (std::nothrow) MovableBlock{bytes, size, 0};
  if (block == nullptr) {
    std::free(bytes);
    return nullptr;
  }
  try {
    LiveHandles().insert(block);
    HandleByBytes()[bytes] = block;
  } catch (const std::bad_alloc&) {
    LiveHandles().erase(block);
    std::free(bytes);
    delete block;
    return nullptr;
  }
  return block;
}

MovableHandle MovableFree(MovableHandle handle) {
  if (!IsLive(handle)) return handle;
  HandleByBytes().erase(handle->bytes);
  LiveHandles().erase(handle);
  std::free(handle->bytes);
  delete handle;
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
  unsigned char* bytes = AllocBytes(size);
  if (bytes == nullptr) return nullptr;
  try {
    HandleByBytes()[bytes] = handle;
  } catch (const std::bad_alloc&) {
    std::free(bytes);
    return nullptr;
  }
  std::memcpy(bytes, handle->bytes, size < handle->size ? size : handle->size);
  HandleByBytes().erase(handle->bytes);
  std::free(handle->bytes);
  handle->bytes = bytes;
  handle->size = size;
  return handle;
}

std::size_t MovableSize(MovableHandle handle) { return IsLive(handle) ? handle->size : 0; }

MovableHandle MovableHandleOf(const void* pointer) {
  auto found = HandleByBytes().find(pointer);
  return found == HandleByBytes().end() ? nullptr : found->second;
}
