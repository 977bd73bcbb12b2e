/*
 * Builds mkstemp templates beside a file, recognizes the temporary names they produce, and sweeps
 * abandoned ones from the file's directory. It also creates, installs or discards a temporary
 * file. A rewrite calls PlatformCreateTempBeside, which sweeps first and then creates the file,
 * and it ends with PlatformPutTempInPlace or PlatformDiscardTemp, both of which close the file.
 */
#include "platform/temp_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kTempMarker[] = ".tmp-";
constexpr std::size_t kTempMarkerLength = sizeof kTempMarker - 1;
// mkstemp's part of the name: six letters or digits.
constexpr std::size_t kTempRandomLength = 6;
// Stops the build if the header's suffix length, which callers use to size tempPath, ever differs
// from the marker plus six characters.
static_assert(kPlatformTempSuffixLength == kTempMarkerLength + kTempRandomLength);

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

struct Sweep {
  std::string directory;  // up to and including the last '/'; empty for the current one
  const char* fileName;   // after the last '/'
};

void RemoveIfDead(const char* name, void* context) {
  const auto* sweep = static_cast<const Sweep*>(context);
  if (!PlatformIsTempFileName(sweep->fileName, name)) return;
  PlatformRemoveAbandoned((sweep->directory + name).c_str());
}

}  // namespace

bool PlatformTempFileTemplate(const char* path, char* buffer, std::size_t size) {
  int n = std::snprintf(buffer, size, "%s%sXXXXXX", path, kTempMarker);
  return n > 0 && static_cast<std::size_t>(n) < size;
}

bool PlatformIsTempFileName(const char* fileName, const char* name) {
  std::size_t fileLength = std::strlen(fileName);
  // An empty fileName matches nothing, so a path ending in '/' sweeps no files.
  if (fileLength == 0 || std::strncmp(name, fileName, fileLength) != 0) return false;
  const char* rest = name + fileLength;
  if (std::strncmp(rest, kTempMarker, kTempMarkerLength) != 0) return false;
  rest += kTempMarkerLength;
  for (std::size_t i = 0; i < kTempRandomLength; ++i) {
    if (!IsLetterOrDigit(rest[i])) return false;
  }
  // Example: for fileName "words.tlx", the name "words.tlx.tmp-a1B2c3" matches, but
  // "words.tlx.tmp-a1B2c3.x" fails here.
  return rest[kTempRandomLength] == '\0';
}

void PlatformRemoveDeadTempFiles(const char* path) {
  const char* slash = std::strrchr(path, '/');
  Sweep sweep;
  sweep.fileName = slash != nullptr ? slash + 1 : path;
  if (slash != nullptr) sweep.directory.assign(path, static_cast<std::size_t>(slash - path) + 1);
  PlatformListDirectory(sweep.directory.empty() ? "." : sweep.directory.c_str(), RemoveIfDead,
                        &sweep);
}

PlatformFile PlatformCreateTempBeside(const char* path, char* tempPath, std::size_t size) {
  PlatformRemoveDeadTempFiles(path);
  if (!PlatformTempFileTemplate(path, tempPath, size)) {
    errno = ENAMETOOLONG;
    return kPlatformNoFile;
  }
  // mkstemp leaves the template as it likes when it fails; the caller names
  // what was tried.
  std::string tried = tempPath;
  PlatformFile temp = PlatformCreateTemp(tempPath);
  if (temp == kPlatformNoFile) {
    // errno is captured before the template is copied back and restored afterwards, so the caller
    // sees the creation's error.
    int why = errno;
    std::memcpy(tempPath, tried.c_str(), tried.size() + 1);
    errno = why;
  }
  return temp;
}

bool PlatformPutTempInPlace(PlatformFile temp, const char* tempPath, const char* path) {
  if (PlatformRename(tempPath, path)) {
    PlatformClose(temp);
    return true;
  }
  PlatformDiscardTemp(temp, tempPath);
  return false;
}

void PlatformDiscardTemp(PlatformFile temp, const char* tempPath) {
  // A failing removal or close would overwrite errno, so the caller's error is saved and put back.
  int why = errno;
  // Removed while still locked: no sweeper looks at it in between.
  PlatformRemove(tempPath);
  PlatformClose(temp);
  errno = why;
}
