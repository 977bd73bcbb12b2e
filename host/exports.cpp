// The services libtirvak.so offers its host besides TIRVAK: the movable
// memory that text blocks travel in, and the library's own resources.
#include "host/host_state.h"
#include "platform/movable_memory.h"
#include "platform/resources.h"
#include "tirvak/host.h"

extern "C" {

// Each memory wrapper hands its arguments to the matching movable-memory function and returns its
// result unchanged.
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalAlloc(size_t size) { return MovableAlloc(size); }
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalReAlloc(TirvakMemHandle handle, size_t size) {
  return MovableReAlloc(handle, size);
}
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalFree(TirvakMemHandle handle) {
  return MovableFree(handle);
}
TIRVAK_EXPORT void* TirvakGlobalLock(TirvakMemHandle handle) { return MovableLock(handle); }
// The platform's bool result is turned into 1 or 0 for C callers.
TIRVAK_EXPORT int TirvakGlobalUnlock(TirvakMemHandle handle) {
  return MovableUnlock(handle) ? 1 : 0;
}
TIRVAK_EXPORT size_t TirvakGlobalSize(TirvakMemHandle handle) { return MovableSize(handle); }
TIRVAK_EXPORT TirvakMemHandle TirvakGlobalHandle(const void* pointer) {
  return MovableHandleOf(pointer);
}

// Both resource services search g_host.moduleHandle. The load-time constructor in the entry file
// sets it to the library's own table, so they work before any set-up message.
TIRVAK_EXPORT int TirvakLoadString(unsigned id, char* buffer, int size) {
  return PlatformLoadString(g_host.moduleHandle, id, buffer, size);
}
TIRVAK_EXPORT const void* TirvakFindResource(const char* name, uint16_t language, size_t* size) {
  return PlatformFindResource(g_host.moduleHandle, name, language, size);
}

}  // extern "C"
