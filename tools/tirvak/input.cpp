/*
 * Helpers the subcommands share: reading a whole file or standard input, printing errors with the
 * program's prefix, and opening and finishing the plug-in checker, whose failures go through
 * PrintError.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/tirvak/commands.h"
#include "front/plugin_checker.h"

namespace tirvak_cli {

bool ReadInput(const std::string& path, std::string* text, std::string* error) {
  FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  text->clear();
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, got);
  bool failed = std::ferror(file) != 0;
  // errno is kept before fclose, which may change it.
  int readErrno = errno;
  // Standard input is left open.
  if (file != stdin) std::fclose(file);
  if (failed) {
    *error = "cannot read " + (path == "-" ? std::string("standard input") : path) + ": " +
             std::strerror(readErrno);
    return false;
  }
  return true;
}

void PrintError(const std::string& message) { std::fprintf(stderr, "tirvak: %s\n", message.c_str()); }

bool OpenChecker(PluginChecker& checker, const Settings& settings) {
  std::string error;
  if (checker.open(settings, &error)) {
    // A warning is shown, but opening still counts as a success.
    if (!checker.warning().empty()) PrintError("warning: " + checker.warning());
    return true;
  }
  PrintError(error);
  return false;
}

int FinishRun(PluginChecker& checker, int status) {
  std::string error;
  if (checker.finish(&error)) return status;
  PrintError(error);
  return kExitError;
}

}  // namespace tirvak_cli
