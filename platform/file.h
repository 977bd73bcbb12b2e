// Files by handle: thin wrappers over POSIX that retry on EINTR and answer
// -1 (or false) on failure. The engine touches files only through these.
#pragma once

#include <cstddef>
#include <cstdint>

using PlatformFile = int;
inline constexpr PlatformFile kPlatformNoFile = -1;

// Opens an existing file for reading.
PlatformFile PlatformOpenRead(const char* path);
// Opens an existing file for reading and writing.
PlatformFile PlatformOpenReadWrite(const char* path);
// Creates a file, or truncates an existing one, for writing (mode 0644 less
// the umask).
PlatformFile PlatformCreate(const char* path);
// Creates a new file that must not exist yet; false when it does or on error.
PlatformFile PlatformCreateNew(const char* path);

// Reads up to n bytes, fewer only at the end of the file; -1 on error.
int64_t PlatformRead(PlatformFile file, void* buffer, std::size_t n);
// Reads up to n bytes at offset from the start, fewer only at the end of the
// file, without moving the file's position: one system call where a seek and
// a read take two. -1 when reading fails, kPlatformBadPosition when the
// offset cannot be reached (a failing seek, to the fault injection).
inline constexpr int64_t kPlatformBadPosition = -2;
int64_t PlatformReadAt(PlatformFile file, void* buffer, std::size_t n, int64_t offset);
// Writes all n bytes; -1 on error (a short write is an error).
int64_t PlatformWrite(PlatformFile file, const void* buffer, std::size_t n);
// Moves to offset from the start (whence 0), the current place (1) or the end
// (2); returns the new position or -1.
int64_t PlatformSeek(PlatformFile file, int64_t offset, int whence);
// Flushes the file's data to the disk; false on error.
bool PlatformSync(PlatformFile file);
void PlatformClose(PlatformFile file);

bool PlatformRename(const char* from, const char* to);
bool PlatformRemove(const char* path);
bool PlatformExists(const char* path);

// What tells two versions of a file apart: the modification time with its
// nanoseconds, the size and the inode, so that a change within one second or
// a file replaced by rename is seen.
struct PlatformFileIdentity {
  int64_t mtimeSeconds = 0;
  int64_t mtimeNanoseconds = 0;
  int64_t size = 0;
  uint64_t inode = 0;
  bool operator==(const PlatformFileIdentity&) const = default;
};
bool PlatformGetIdentity(const char* path, PlatformFileIdentity* identity);
// The identity of an open file: exactly the version that was read or written
// through it, even when the name has since been given to another file.
bool PlatformGetFileIdentity(PlatformFile file, PlatformFileIdentity* identity);

// Gives the open file the permission bits of the file at fromPath, so that a
// replacement keeps the access the original granted; false when either step
// fails.
bool PlatformCopyPermissions(const char* fromPath, PlatformFile to);

// Creates a unique file from a template ending in "XXXXXX", which is replaced
// by the name chosen; the file is open for writing and locked (flock) until
// it is closed, so that PlatformRemoveAbandoned never takes it while its
// writer lives. A file that another process's PlatformRemoveAbandoned took
// in the moment between its creation and its lock is given up and another
// name tried, a few times at most; kPlatformNoFile when none could be had.
PlatformFile PlatformCreateTemp(char* pathTemplate);

// Calls visit with every name in the directory but "." and "..", in the
// order the system gives them. False when the directory cannot be read.
bool PlatformListDirectory(const char* dir, void (*visit)(const char* name, void* context),
                           void* context);

// Removes the file at path when it is a regular file (not a symbolic link)
// of this user that no process holds locked: a temporary file whose writer
// died before it could rename or remove it. False when it was left alone.
bool PlatformRemoveAbandoned(const char* path);
