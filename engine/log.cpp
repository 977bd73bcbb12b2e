/*
 * Keeps the log file name in a fixed buffer, set when the library loads from the TIRVAK_LOG
 * environment variable and later through TALV_SetLogFile. LogMessage opens the file in append mode
 * for each message, writes one time-stamped line and closes the file again.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/limits.h"
#include "platform/clock.h"
#include "tirvak/talv.h"

namespace {

// Empty while logging is off.
char logFileName[talv_limits::kPathBufferSize] = "";

// The name is read once, when the library is loaded.
__attribute__((constructor)) void LogReadNameFromEnvironment() {
  const char* fromEnv = std::getenv("TIRVAK_LOG");
  if (fromEnv != nullptr) LogSetFileName(fromEnv);
}

}  // namespace

bool LogSetFileName(const char* path) {
  if (path == nullptr) path = "";
  std::size_t len = std::strlen(path);
  // A name of 516 bytes or more leaves the old name in place; len + 1 also copies the NUL.
  if (len >= sizeof logFileName) return false;
  std::memcpy(logFileName, path, len + 1);
  return true;
}

const char* LogFileName() { return logFileName; }

void LogMessage(const char* format, ...) {
  PlatformTimeOfDay now = PlatformLocalTimeOfDay();
  // The clock is read before this test, so it is read even while logging is off.
  if (logFileName[0] == '\0') return;
  std::FILE* file = std::fopen(logFileName, "a");
  if (file == nullptr) return;
  std::fprintf(file, "%02d:%02d:%02d ", now.hour, now.minute, now.second);
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fclose(file);
}

extern "C" TALV_API int16_t TALV_SetLogFile(const char* path) {
  return LogSetFileName(path) ? 0 : ERR_BUFFER_TOO_SMALL;
}
