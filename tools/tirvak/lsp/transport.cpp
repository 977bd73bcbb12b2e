#include "tools/tirvak/lsp/transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tirvak_lsp {

bool MessageReader::fill() {
  if (fd_ < 0 || ended_) return false;
  // What was consumed goes, so the buffer holds at most one frame and a read.
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  char chunk[65536];
  for (;;) {
    ssize_t got = read(fd_, chunk, sizeof chunk);
    if (got > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    ended_ = true;
    return false;
  }
}

bool MessageReader::waiting(int timeoutMs) {
  if (at_ < buffer_.size()) return true;
  if (fd_ < 0 || ended_) return true;  // next() reports the end
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, timeoutMs) != 0;
}

bool MessageReader::readLine(std::string* line) {
  for (;;) {
    std::size_t end = buffer_.find('\n', at_);
    if (end != std::string::npos) {
      line->assign(buffer_, at_, end - at_);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      at_ = end + 1;
      return true;
    }
    // A header line longer than any header is no header.
    if (buffer_.size() - at_ > 4096) {
      line->assign(buffer_, at_, 4096);
      at_ = buffer_.size();
      return true;
    }
    if (!fill()) {
      if (at_ >= buffer_.size()) return false;
      line->assign(buffer_, at_, std::string::npos);
      at_ = buffer_.size();
      return true;
    }
  }
}

namespace {

bool HeaderIs(const std::string& line, const char* name, std::string* value) {
  std::size_t length = std::strlen(name);
  if (line.size() < length + 1 || strncasecmp(line.c_str(), name, length) != 0 || line[length] != ':') {
    return false;
  }
  std::size_t start = line.find_first_not_of(" \t", length + 1);
  std::size_t end = line.find_last_not_of(" \t");
  *value = start == std::string::npos ? "" : line.substr(start, end - start + 1);
  return true;
}

}  // namespace

ReadResult MessageReader::next(std::string* body, std::string* error) {
  std::string line;
  bool any = false;
  bool haveLength = false;
  bool badLength = false;
  std::size_t length = 0;
  for (;;) {
    if (!readLine(&line)) {
      if (!any) return ReadResult::kEnd;
      *error = "the stream ended inside a header";
      return ReadResult::kBadFrame;
    }
    if (line.empty()) {
      if (!any) continue;  // blank lines between frames are passed over
      break;
    }
    any = true;
    std::string value;
    if (HeaderIs(line, "Content-Length", &value)) {
      char* end = nullptr;
      errno = 0;
      unsigned long long parsed = value.empty() || value[0] == '-' ? 0 : std::strtoull(value.c_str(), &end, 10);
      if (end == nullptr || *end != '\0' || errno != 0 || parsed > kMaxMessage) {
        badLength = true;
      } else {
        haveLength = true;
        length = static_cast<std::size_t>(parsed);
      }
    } else if (line.find(':') == std::string::npos) {
      // Not a header at all: the frame is lost; what follows may be a
      // header again.
      *error = "a header line without a field name";
      return ReadResult::kBadFrame;
    }
  }
  if (badLength || !haveLength) {
    *error = badLength ? "a Content-Length that is not a length" : "a frame without a Content-Length";
    return ReadResult::kBadFrame;
  }
  while (buffer_.size() - at_ < length) {
    if (!fill()) {
      at_ = buffer_.size();
      *error = "the stream ended inside a message";
      return ReadResult::kBadFrame;
    }
  }
  body->assign(buffer_, at_, length);
  at_ += length;
  return ReadResult::kMessage;
}

void WidenPipe(int fd) {
#ifdef F_SETPIPE_SZ
  // Fails for anything but a pipe, and past the system's limit: the
  // default stays, which only costs time.
  fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
  (void)fd;
#endif
}

bool WriteMessage(int fd, const std::string& body) {
  // The header and the body go out together without copying the body: a
  // long document's diagnostics are most of a megabyte.
  const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  iovec parts[2] = {{const_cast<char*>(header.data()), header.size()}, {const_cast<char*>(body.data()), body.size()}};
  iovec* part = parts;
  int count = 2;
  while (count > 0) {
    ssize_t wrote = writev(fd, part, count);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    auto done = static_cast<std::size_t>(wrote);
    while (count > 0 && done >= part->iov_len) {
      done -= part->iov_len;
      ++part;
      --count;
    }
    if (count > 0) {
      part->iov_base = static_cast<char*>(part->iov_base) + done;
      part->iov_len -= done;
    }
  }
  return true;
}

}  // namespace tirvak_lsp
