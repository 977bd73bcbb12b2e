#include "platform/file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fault.h"

namespace {

PlatformFile OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

PlatformFile PlatformOpenRead(const char* path) {
  if (PlatformFaultHit(PlatformOp::kOpen)) return kPlatformNoFile;
  return OpenRetrying(path, O_RDONLY, 0);
}

PlatformFile PlatformOpenReadWrite(const char* path) {
  if (PlatformFaultHit(PlatformOp::kOpen)) return kPlatformNoFile;
  return OpenRetrying(path, O_RDWR, 0);
}

PlatformFile PlatformCreate(const char* path) {
  if (PlatformFaultHit(PlatformOp::kCreate)) return kPlatformNoFile;
  return OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

PlatformFile PlatformCreateNew(const char* path) {
  if (PlatformFaultHit(PlatformOp::kCreate)) return kPlatformNoFile;
  return OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
}

int64_t PlatformRead(PlatformFile file, void* buffer, std::size_t n) {
  if (PlatformFaultHit(PlatformOp::kRead)) return -1;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::read(file, bytes + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<int64_t>(done);
}

int64_t PlatformReadAt(PlatformFile file, void* buffer, std::size_t n, int64_t offset) {
  if (PlatformFaultHit(PlatformOp::kSeek) || offset < 0) return kPlatformBadPosition;
  if (PlatformFaultHit(PlatformOp::kRead)) return -1;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(file, bytes + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno == EINVAL ? kPlatformBadPosition : -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<int64_t>(done);
}

int64_t PlatformWrite(PlatformFile file, const void* buffer, std::size_t n) {
  if (PlatformFaultHit(PlatformOp::kWrite)) return -1;
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    ssize_t put = ::write(file, bytes + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (put == 0) return -1;
    done += static_cast<std::size_t>(put);
  }
  return static_cast<int64_t>(done);
}

int64_t PlatformSeek(PlatformFile file, int64_t offset, int whence) {
  if (PlatformFaultHit(PlatformOp::kSeek)) return -1;
  int how = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  off_t at = ::lseek(file, static_cast<off_t>(offset), how);
  return at < 0 ? -1 : static_cast<int64_t>(at);
}

bool PlatformSync(PlatformFile file) {
  if (PlatformFaultHit(PlatformOp::kWrite)) return false;
  while (::fsync(file) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void PlatformClose(PlatformFile file) {
  if (file >= 0) ::close(file);  // never retried: the descriptor is gone either way
}

bool PlatformRename(const char* from, const char* to) {
  if (PlatformFaultHit(PlatformOp::kRename)) return false;
  return std::rename(from, to) == 0;
}

bool PlatformRemove(const char* path) {
  if (PlatformFaultHit(PlatformOp::kRemove)) return false;
  return ::unlink(path) == 0;
}

bool PlatformExists(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0;
}

namespace {

void IdentityFromStat(const struct stat& st, PlatformFileIdentity* identity) {
  identity->mtimeSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  identity->mtimeNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  identity->size = static_cast<int64_t>(st.st_size);
  identity->inode = static_cast<uint64_t>(st.st_ino);
}

}  // namespace

bool PlatformGetIdentity(const char* path, PlatformFileIdentity* identity) {
  if (PlatformFaultHit(PlatformOp::kStat)) return false;
  struct stat st {};
  if (::stat(path, &st) != 0) return false;
  IdentityFromStat(st, identity);
  return true;
}

bool PlatformGetFileIdentity(PlatformFile file, PlatformFileIdentity* identity) {
  if (PlatformFaultHit(PlatformOp::kStat)) return false;
  struct stat st {};
  if (::fstat(file, &st) != 0) return false;
  IdentityFromStat(st, identity);
  return true;
}

bool PlatformCopyPermissions(const char* fromPath, PlatformFile to) {
  if (PlatformFaultHit(PlatformOp::kStat)) return false;
  struct stat st {};
  if (::stat(fromPath, &st) != 0) return false;
  return ::fchmod(to, st.st_mode & 07777) == 0;
}

namespace {

// Names tried when a sweep in another process takes each new file first;
// every such loss needs a sweep that lands in the moment between a file's
// creation and its lock, so a few suffice.
constexpr int kCreateTempAttempts = 8;
constexpr std::size_t kTempRandomLength = 6;  // mkstemp's "XXXXXX"

// Whether the file just created at path is this writer's: its lock taken,
// and the name still leading to it. Between mkostemp and flock a sweeper in
// another process may see the new file unlocked: it then holds the lock
// itself, or has already removed the name.
bool HoldsNewFile(int fd, const char* path) {
  struct stat opened {};
  struct stat named {};
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
         ::lstat(path, &named) == 0 && named.st_ino == opened.st_ino &&
         named.st_dev == opened.st_dev;
}

}  // namespace

PlatformFile PlatformCreateTemp(char* pathTemplate) {
  if (PlatformFaultHit(PlatformOp::kCreateTemp)) return kPlatformNoFile;
  std::size_t length = std::strlen(pathTemplate);
  if (length < kTempRandomLength) {
    errno = EINVAL;
    return kPlatformNoFile;
  }
  char* random = pathTemplate + length - kTempRandomLength;
  char wanted[kTempRandomLength];
  std::memcpy(wanted, random, kTempRandomLength);
  for (int attempt = 0; attempt < kCreateTempAttempts; ++attempt) {
    std::memcpy(random, wanted, kTempRandomLength);
    int fd;
    do {
      fd = ::mkostemp(pathTemplate, O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return kPlatformNoFile;
    if (HoldsNewFile(fd, pathTemplate)) return fd;
    // The file is the sweeper's to remove now; a new name is tried.
    ::close(fd);
  }
  errno = EAGAIN;
  return kPlatformNoFile;
}

bool PlatformListDirectory(const char* dir, void (*visit)(const char* name, void* context),
                           void* context) {
  DIR* listing = ::opendir(dir);
  if (listing == nullptr) return false;
  while (const dirent* item = ::readdir(listing)) {
    const char* name = item->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    visit(name, context);
  }
  ::closedir(listing);
  return true;
}

bool PlatformRemoveAbandoned(const char* path) {
  // O_NONBLOCK: a FIFO of that name must not hold the caller up.
  int fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
  if (fd < 0) return false;
  struct stat opened {};
  struct stat named {};
  bool removed = false;
  // The lock is taken only when no writer holds it, and kept until the name
  // is gone; the name must still lead to the file that was examined.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path, &named) == 0 &&
      named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
    removed = ::unlink(path) == 0;
  }
  ::close(fd);
  return removed;
}
