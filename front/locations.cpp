/*
 * Works out where the plug-in library, the lexicon directory and the user's configuration
 * directory lie. One family starts from the running executable through /proc/self/exe; the other
 * starts from the shared object that holds a given address, found through dladdr and realpath.
 * Each lookup takes its environment variable first when it is non-empty, then the build's
 * configured relative layouts if that path exists, and otherwise falls back to a path that is not
 * checked. The TIRVAK_* macros are spliced in as string literals.
 */
#include "front/locations.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace tirvak_front {

namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give "", so callers treat both as absent.
  return value != nullptr ? value : "";
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

std::string ProgramDirectory() {
  char path[PATH_MAX];
  // readlink does not add a terminator, so the returned length bounds the string. On failure the
  // result is "./", which is relative to the current directory.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "./";
  return DirectoryOf(std::string(path, static_cast<std::size_t>(length)));
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // For example "/usr/bin/tirvak" gives "/usr/bin/", and "tirvak" gives "./".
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
  // Not checked for existence; loading it reports the failure.
  return ProgramDirectory() + "../lib/libtirvak.so";
}

std::string DefaultLexiconDir() {
  std::string fromEnvironment = FromEnvironment("TIRVAK_LEXICON_DIR");
  if (!fromEnvironment.empty()) return fromEnvironment;
  std::string installed = ProgramDirectory() + TIRVAK_BIN_TO_DATA "/tirvak";
  if (Exists(installed)) return installed;
  return ProgramDirectory() + "../share/tirvak";
}

namespace {

// The library directories where a module's plug-in may lie: its own
// directory, the one above, and the configured prefix's.
std::vector<std::string> LibraryCandidates(const void* addressInModule) {
  std::string dir = ModuleDirectory(addressInModule);
  std::vector<std::string> candidates;
  // The directory is empty when dladdr or realpath fails, leaving only the configured directory.
  if (!dir.empty()) {
    candidates.push_back(dir);
    candidates.push_back(dir + "../");
  }
  candidates.push_back(TIRVAK_INSTALL_LIBDIR "/");
  return candidates;
}

}  // namespace

std::string ModuleDirectory(const void* addressInModule) {
  Dl_info info{};
  if (dladdr(addressInModule, &info) == 0 || info.dli_fname == nullptr) return "";
  char resolved[PATH_MAX];
  // realpath follows symbolic links, so a linked module resolves to its real file's directory.
  if (realpath(info.dli_fname, resolved) == nullptr) return "";
  return DirectoryOf(resolved);
}

std::string PluginPathForModule(const void* addressInModule) {
  std::string fromEnvironment = FromEnvironment("TIRVAK_PLUGIN");
  if (!fromEnvironment.empty()) return fromEnvironment;
  std::vector<std::string> candidates = LibraryCandidates(addressInModule);
  for (const std::string& dir : candidates) {
    if (Exists(dir + "libtirvak.so")) return dir + "libtirvak.so";
  }
  // The configured directory is always pushed, so the list is never empty.
  return candidates.back() + "libtirvak.so";
}

std::string LexiconDirForModule(const void* addressInModule) {
  std::string fromEnvironment = FromEnvironment("TIRVAK_LEXICON_DIR");
  if (!fromEnvironment.empty()) return fromEnvironment;
  // The data lies where the install layout puts it from the library
  // directory, or, in the build tree, in share/ beside lib/.
  for (const std::string& dir : LibraryCandidates(addressInModule)) {
    // Within each candidate, the install layout is tried before the build tree's.
    for (const char* toData : {TIRVAK_LIB_TO_DATA "/tirvak", "../share/tirvak"}) {
      if (Exists(dir + toData)) return dir + toData;
    }
  }
  return TIRVAK_INSTALL_DATADIR "/tirvak";
}

std::string UserConfigDirectory() {
  std::string config = FromEnvironment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
  if (!config.empty() && config[0] == '/') return config + "/tirvak";
  std::string home = FromEnvironment("HOME");
  return home.empty() ? "" : home + "/.config/tirvak";
}

bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  // The search starts at index 1 so that a leading '/' yields no empty component. For "/a/b" it
  // makes "/a", then "/a/b".
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    // EEXIST is also returned for an existing plain file, so the final stat checks for a
    // directory.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  return stat(dir.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace tirvak_front
