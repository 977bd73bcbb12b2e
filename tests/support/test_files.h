// Scratch files and log capture for tests.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace tirvak_test {

// A fresh directory under the system's temporary directory, removed with all
// it holds when the object goes.
class TempDir {
 public:
  TempDir();
  // Under parent instead of the system's temporary directory.
  explicit TempDir(const std::string& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The names in a directory, without "." and "..".
std::set<std::string> NamesIn(const std::string& dir);
// How many temporary files of rewrites of fileName (platform/temp_files.h)
// the directory holds.
int TempFilesOf(const std::string& dir, const std::string& fileName);

// A parent for scratch directories on a file system in memory where there is
// one (/dev/shm), else the system's temporary directory. Tests that kill
// writers use it: a kill takes the process, not the system, so what the
// process wrote is in the page cache either way, and a file system in memory
// shows the same versions as a disk without a disk flush in every rewrite.
std::string MemoryFileSystem();

// Points the diagnostic log at a scratch file while it lives; Lines() gives
// what was logged since, without the time prefix.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> Lines() const;
  std::vector<std::string> RawLines() const;
  void Clear();
  const std::string& path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
};

}  // namespace tirvak_test
