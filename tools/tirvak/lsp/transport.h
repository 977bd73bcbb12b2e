// The language server's transport: JSON-RPC messages framed by headers on a
// byte stream, as the protocol frames them:
//
//   Content-Length: N\r\n          (required; other header fields are passed over)
//   Content-Type: ...\r\n          (optional)
//   \r\n
//   N bytes of JSON
//
// The reader takes any bytes: a frame without a usable length, or with a
// length past kMaxMessage, is reported as bad and skipped up to the next
// header, so that a client's mistake never stops the server.
#pragma once

#include <cstddef>
#include <string>

namespace tirvak_lsp {

// The longest message read: a document of 64 MB, escaped.
inline constexpr std::size_t kMaxMessage = 256u << 20;

enum class ReadResult { kMessage, kBadFrame, kEnd };

// Reads frames from a source of bytes: a file descriptor, or a string
// (the tests and the fuzz target).
class MessageReader {
 public:
  explicit MessageReader(int fd) : fd_(fd) {}
  explicit MessageReader(std::string bytes) : buffer_(std::move(bytes)), fd_(-1) {}

  // The next message's body; kBadFrame with why in *error; kEnd at the end
  // of the stream.
  ReadResult next(std::string* body, std::string* error);
  // Whether bytes are waiting (buffered, or readable within timeoutMs).
  bool waiting(int timeoutMs);

 private:
  bool fill();
  bool readLine(std::string* line);

  std::string buffer_;
  std::size_t at_ = 0;
  int fd_;
  bool ended_ = false;
};

// Makes a pipe to or from the client hold a megabyte, as a long document
// and its diagnostics take: with the 64 KB of a pipe by default, one side
// writes them in turns with the other's reads, each turn waiting for the
// other process to be scheduled.
void WidenPipe(int fd);

// Writes one message with its header to fd; false when it cannot (the
// client went away).
bool WriteMessage(int fd, const std::string& body);

}  // namespace tirvak_lsp
