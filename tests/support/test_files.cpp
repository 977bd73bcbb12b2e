/*
 * Provides scratch directories, whole-file reads and writes, directory listings and log capture
 * for tests. TempDir makes a unique directory with mkdtemp and removes its whole tree on
 * destruction. LogCapture owns one such directory, points the engine's log at talv.log inside it,
 * and reads that file back line by line.
 */
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/log.h"
#include "platform/temp_files.h"

namespace tirvak_test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& parent) {
  std::string pattern = (std::filesystem::path(parent) / "tirvak-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  // mkdtemp replaces the X's in place in the string's own buffer. A failure throws from the
  // constructor, so a TempDir never exists without its directory.
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

TempDir::~TempDir() {
  // The error_code overload keeps remove_all from throwing inside a destructor; a failed removal
  // is ignored.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode avoids newline translation. A missing file gives an empty string, because the
  // failed stream ends the iterator at once.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    names.insert(item.path().filename().string());
  }
  return names;
}

int TempFilesOf(const std::string& dir, const std::string& fileName) {
  int count = 0;
  for (const std::string& name : NamesIn(dir)) {
    // For each name in dir, PlatformIsTempFileName decides whether it is a temporary file of
    // fileName.
    count += PlatformIsTempFileName(fileName.c_str(), name.c_str()) ? 1 : 0;
  }
  return count;
}

std::string MemoryFileSystem() {
  std::error_code ignored;
  return std::filesystem::is_directory("/dev/shm", ignored)
             ? "/dev/shm"
             : std::filesystem::temp_directory_path().string();
}

// dir_ is declared before path_, so it is built first and dir_.File can be used here.
LogCapture::LogCapture() : path_(dir_.File("talv.log")) { LogSetFileName(path_.c_str()); }

LogCapture::~LogCapture() { LogSetFileName(""); }

std::vector<std::string> LogCapture::RawLines() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path_));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines = RawLines();
  // Drops the first 9 characters of each line; lines shorter than that are kept whole.
  for (std::string& line : lines) line = line.size() >= 9 ? line.substr(9) : line;
  return lines;
}

// Truncates the log file, so Lines afterwards returns only entries logged later.
void LogCapture::Clear() { WriteFile(path_, ""); }

}  // namespace tirvak_test
