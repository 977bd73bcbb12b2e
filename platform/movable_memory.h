// Movable memory: blocks that a host and the plug-in make, grow, lock and free
// through one service, so that a text handed over in a block can be resized
// and freed by either side. A handle stays the same while its block moves;
// a pointer is valid only while the block is locked.
//
// Every operation checks its handle against the live ones: a handle that was
// freed, or never given out, is refused instead of followed, since handles
// arrive from a host as plain numbers.
#pragma once

#include <cstddef>

struct MovableBlock;
using MovableHandle = MovableBlock*;

// A block of size bytes (0 allowed), zero-filled; null when memory runs out.
MovableHandle MovableAlloc(std::size_t size);
// Frees the block; null when done, the handle itself when it is not live.
MovableHandle MovableFree(MovableHandle handle);
// The block's first byte (a valid pointer even for 0 bytes); null for a handle
// that is not live. Locks nest: each lock wants its unlock.
void* MovableLock(MovableHandle handle);
// true while the block stays locked by an earlier lock.
bool MovableUnlock(MovableHandle handle);
// Gives the block size bytes, keeping its first bytes and zero-filling new
// ones; the handle stays the same. Null (and the block unchanged) when memory
// runs out or the handle is not live. A locked block may move: a caller takes
// its pointer afresh from MovableLock.
MovableHandle MovableReAlloc(MovableHandle handle, std::size_t size);
// The size of the block; 0 for a handle that is not live.
std::size_t MovableSize(MovableHandle handle);
// The handle of a block from the first-byte pointer MovableLock gave; null
// for any other pointer.
MovableHandle MovableHandleOf(const void* pointer);
