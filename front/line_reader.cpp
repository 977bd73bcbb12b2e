#include "front/line_reader.h"

#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "front/text_encoding.h"

namespace tirvak_front {

LineReader::~LineReader() {
  if (ownsFile_ && file_ != nullptr) std::fclose(file_);
  std::free(buffer_);
}

bool LineReader::open(const std::string& path, std::string* error) {
  path_ = path == "-" ? "standard input" : path;
  file_ = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  ownsFile_ = path != "-";
  if (file_ == nullptr) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // A file is read 64 KB at a time rather than 4 KB: each read is a call
  // into the system. Standard input gets its buffer in main, before any use.
  if (ownsFile_) {
    readBuffer_ = std::make_unique_for_overwrite<char[]>(kReadSize);
    std::setvbuf(file_, readBuffer_.get(), _IOFBF, kReadSize);
  }
  return true;
}

bool LineReader::next(std::string* line, bool* newline) {
  if (file_ == nullptr) return false;
  errno = 0;
  ssize_t got = getline(&buffer_, &capacity_, file_);
  if (got < 0) {
    if (std::ferror(file_) != 0) error_ = "cannot read " + path_ + ": " + std::strerror(errno);
    return false;
  }
  std::size_t length = static_cast<std::size_t>(got);
  *newline = length > 0 && buffer_[length - 1] == '\n';
  if (*newline) --length;
  std::size_t skip = 0;
  if (first_) {
    first_ = false;
    if (length >= kByteOrderMark.size() && std::memcmp(buffer_, kByteOrderMark.data(), kByteOrderMark.size()) == 0) {
      skip = kByteOrderMark.size();
      byteOrderMark_ = true;
    }
  }
  line->assign(buffer_ + skip, length - skip);
  return true;
}

bool LineReader::nextRun(std::string_view* run) {
  if (file_ == nullptr) return false;
  run_.erase(0, runTaken_);
  runTaken_ = 0;
  for (;;) {
    const std::size_t before = run_.size();
    run_.resize(before + kReadSize);
    const std::size_t got = std::fread(run_.data() + before, 1, kReadSize, file_);
    run_.resize(before + got);
    if (got == 0) {
      if (std::ferror(file_) != 0) {
        error_ = "cannot read " + path_ + ": " + std::strerror(errno);
        return false;
      }
      // The end: the last line, if it has no line feed.
      if (run_.empty()) return false;
      runTaken_ = run_.size();
      break;
    }
    // The run ends with the last line feed read; a read without one is part
    // of a long line.
    const auto* lastFeed = static_cast<const char*>(memrchr(run_.data() + before, '\n', got));
    if (lastFeed != nullptr) {
      runTaken_ = static_cast<std::size_t>(lastFeed - run_.data()) + 1;
      break;
    }
  }
  std::size_t skip = 0;
  if (first_) {
    first_ = false;
    if (std::string_view(run_).substr(0, runTaken_).starts_with(kByteOrderMark)) {
      skip = kByteOrderMark.size();
      byteOrderMark_ = true;
    }
  }
  *run = std::string_view(run_).substr(skip, runTaken_ - skip);
  return true;
}

}  // namespace tirvak_front
