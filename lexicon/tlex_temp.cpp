/*
 * Builds the mkstemp template for a lexicon rewrite, recognizes names that fit it, and clears
 * leftover ones from the lexicon's directory. TLex_RemoveDeadTemps splits the path at its last '/'
 * and lists that directory. For each name, RemoveIfDead checks the pattern with TLex_IsTempName,
 * rebuilds the full path and passes it to PlatformRemoveAbandoned, which removes the file only if
 * nothing holds it locked.
 */
#include "lexicon/tlex_temp.h"

#include <cstdio>
#include <cstring>

#include "engine/limits.h"
#include "platform/file.h"

namespace {

constexpr char kTempMarker[] = ".tmp-";
// sizeof counts the terminating NUL, so one is taken off: 5 for ".tmp-".
constexpr std::size_t kTempMarkerLength = sizeof kTempMarker - 1;
// mkstemp's part of the name: six letters or digits.
constexpr std::size_t kTempRandomLength = 6;

// A temporary path: the lexicon path and the marker and six characters.
constexpr std::size_t kTempPathSize =
    talv_limits::kPathBufferSize + kTempMarkerLength + kTempRandomLength;

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

struct Sweep {
  const char* lexPath;
  const char* lexName;      // after the last '/'
  std::size_t directoryLength;  // up to and including the last '/'
};

void RemoveIfDead(const char* name, void* context) {
  const auto* sweep = static_cast<const Sweep*>(context);
  if (!TLex_IsTempName(sweep->lexName, name)) return;
  char path[kTempPathSize];
  int n = std::snprintf(path, sizeof path, "%.*s%s", static_cast<int>(sweep->directoryLength),
                        sweep->lexPath, name);
  // A failed or truncated path is skipped, so no other file can be removed by mistake.
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return;
  PlatformRemoveAbandoned(path);
}

}  // namespace

bool TLex_TempTemplate(const char* lexPath, char* buffer, std::size_t size) {
  int n = std::snprintf(buffer, size, "%s%sXXXXXX", lexPath, kTempMarker);
  // A result equal to or above size means snprintf cut the template short.
  return n > 0 && static_cast<std::size_t>(n) < size;
}

bool TLex_IsTempName(const char* lexName, const char* name) {
  std::size_t lexLength = std::strlen(lexName);
  // An empty lexName would accept every ".tmp-XXXXXX" name in the directory.
  if (lexLength == 0 || std::strncmp(name, lexName, lexLength) != 0) return false;
  const char* rest = name + lexLength;
  if (std::strncmp(rest, kTempMarker, kTempMarkerLength) != 0) return false;
  rest += kTempMarkerLength;
  for (std::size_t i = 0; i < kTempRandomLength; ++i) {
    // A name that is too short reaches its NUL, which fails this test, so the loop never reads
    // past the name.
    if (!IsLetterOrDigit(rest[i])) return false;
  }
  // For example, "words.tlx.tmp-a1B2c3" matches, but "words.tlx.tmp-a1B2c3.bak" fails here.
  return rest[kTempRandomLength] == '\0';
}

void TLex_RemoveDeadTemps(const char* lexPath) {
  const char* slash = std::strrchr(lexPath, '/');
  // For example, "/d/words.tlx" gives lexName "words.tlx" and directoryLength 3; a path without a
  // slash gives length 0.
  Sweep sweep{lexPath, slash != nullptr ? slash + 1 : lexPath,
              slash != nullptr ? static_cast<std::size_t>(slash - lexPath) + 1 : 0};
  char directory[talv_limits::kPathBufferSize];
  if (sweep.directoryLength == 0) {
    std::strcpy(directory, ".");
  } else if (sweep.directoryLength < sizeof directory) {
    std::memcpy(directory, lexPath, sweep.directoryLength);
    directory[sweep.directoryLength] = '\0';
  } else {
    // A directory longer than the buffer is not swept.
    return;
  }
  // A directory that cannot be listed keeps its files; the rewrite goes on.
  PlatformListDirectory(directory, RemoveIfDead, &sweep);
}
