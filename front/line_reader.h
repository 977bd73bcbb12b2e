// Reads a text line by line, or in runs of whole lines, so that front ends
// hold one line or one run at a time whatever the text's size. A UTF-8 byte
// order mark at the start is passed over (it would shift every column of the
// first line).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tirvak_front {

class LineReader {
 public:
  // How much a read of the file asks for at a time.
  static constexpr std::size_t kReadSize = 64 * 1024;

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // "-" is standard input. false with a message when the file cannot be
  // opened.
  bool open(const std::string& path, std::string* error);
  // The next line without its line feed; newline tells whether one ended
  // it. false at the end or on a read error (error() then says which).
  bool next(std::string* line, bool* newline);
  // The next run of whole lines, as many as a read brings (a longer line is
  // read on to its end): each line with its line feed, but for the last line
  // of a text that ends without one. The run stays valid until the next
  // call. false at the end or on a read error (error() then says which). A
  // reader gives either lines or runs of them, never both.
  bool nextRun(std::string_view* run);
  // A read error's message; empty when the text ended normally.
  const std::string& error() const { return error_; }
  // Whether the text began with a byte order mark.
  bool hadByteOrderMark() const { return byteOrderMark_; }

 private:
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  std::unique_ptr<char[]> readBuffer_;  // a file's own, from before its first read
  bool first_ = true;
  bool byteOrderMark_ = false;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::string run_;           // the bytes read for runs
  std::size_t runTaken_ = 0;  // those given out as the last run; the rest are a line's beginning
  std::string path_;
  std::string error_;
};

}  // namespace tirvak_front
