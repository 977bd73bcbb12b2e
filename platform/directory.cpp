/*
 * Lists the names of a directory's non-directory entries that match a wildcard pattern; the
 * directory comes from the pattern's part before its last '/'.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <string>

namespace {

bool IsDirectory(const std::string& directory, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  // Only a link or an unknown type needs stat to find out what it leads to.
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat status;
  std::string path = directory + "/" + entry->d_name;
  // An entry that stat cannot examine, such as a broken link, counts as a directory and is not
  // listed.
  return stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode);
}

}  // namespace

bool PlatformListFiles(const char* pattern, const std::function<void(std::string_view)>& visit) {
  std::string_view whole(pattern);
  std::size_t slash = whole.rfind('/');
  // A pattern like "/x*" has its slash at 0, so the directory is the root.
  std::string directory = slash == std::string_view::npos ? "."
                          : slash == 0                   ? "/"
                                                         : std::string(whole.substr(0, slash));
  std::string namePattern(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
  bool matchAll = namePattern == "*.*" || namePattern == "*";

  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    if (IsDirectory(directory, entry)) continue;
    // With FNM_PERIOD a leading dot must be matched literally, so "*.tlx" skips hidden files; the
    // match-all patterns list them too.
    if (!matchAll && fnmatch(namePattern.c_str(), entry->d_name, FNM_PERIOD) != 0) continue;
    visit(entry->d_name);
  }
  closedir(dir);
  return true;
}
