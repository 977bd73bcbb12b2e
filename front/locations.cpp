#include "front/locations.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace tirvak_front {

namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

std::string ProgramDirectory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "./";
  return DirectoryOf(std::string(path, static_cast<std::size_t>(length)));
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DefaultPluginPath() {
  std::string fromEnvironment = FromEnvironment("TIRVAK_PLUGIN");
  if (!fromEnvironment.empty()) return fromEnvironment;
  std::string installed = ProgramDirectory() + TIRVAK_BIN_TO_LIB "/libtirvak.so";
  if (Exists(installed)) return installed;
  return ProgramDirectory() + "../lib/libtirvak.so";
}

std::string DefaultLexiconDir() {
  std::string fromEnvironment = FromEnvironment("TIRVAK_LEXICON_DIR");
  if (!fromEnvironment.empty()) return fromEnvironment;
  std::string installed = ProgramDirectory() + TIRVAK_BIN_TO_DATA "/tirvak";
  if (Exists(installed)) return installed;
  return ProgramDirectory() + "../share/tirvak";
}

}  // namespace tirvak_front
