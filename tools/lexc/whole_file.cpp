/*
 * Reads a file whole through standard streams. Writing fills a '.partial' file beside the target,
 * syncs and closes it, and only then renames it to the target's name.
 */
#include "tools/lexc/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/file.h"

namespace lexc {

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = path + ": read error";
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string temp = path + ".partial";
  PlatformFile file = PlatformCreate(temp.c_str());
  if (file == kPlatformNoFile) {
    *error = "cannot create " + temp;
    return false;
  }
  bool written =
      PlatformWrite(file, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
  // The sync runs even after a short write, and the file is closed either way; any failed step
  // removes the partial file.
  written = PlatformSync(file) && written;
  PlatformClose(file);
  if (!written || !PlatformRename(temp.c_str(), path.c_str())) {
    PlatformRemove(temp.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace lexc
