// Text from one encoding to another through iconv, for the benchmarks that
// hand words to a peer in its dictionary's encoding.
#pragma once

#include <iconv.h>

#include <string>

class Recoder {
 public:
  // Names as iconv takes them; equal names pass text through unchanged.
  Recoder(const std::string& to, const std::string& from);
  ~Recoder();
  Recoder(const Recoder&) = delete;
  Recoder& operator=(const Recoder&) = delete;

  // False when in holds a character the target cannot hold, or is not valid
  // in the source encoding.
  bool Convert(const std::string& in, std::string* out);

 private:
  bool same_;
  iconv_t cd_;
};
