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

}  // namespace tirvak_front
