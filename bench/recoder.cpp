/*
 * Wraps one iconv descriptor, which is opened at construction unless the names are equal and
 * closed at destruction.
 */
#include "bench/recoder.h"

Recoder::Recoder(const std::string& to, const std::string& from)
    : same_(to == from), cd_(same_ ? reinterpret_cast<iconv_t>(-1) : iconv_open(to.c_str(), from.c_str())) {}

Recoder::~Recoder() {
  if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

bool Recoder::Convert(const std::string& in, std::string* out) {
  if (same_) {
    *out = in;
    return true;
  }
  // iconv_open failed, for example on an unknown encoding name.
  if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
  // Resets the shift state so that an earlier conversion cannot affect this one.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  std::string source = in;
  // Allows four output bytes per input byte, plus four more.
  out->assign(in.size() * 4 + 4, '\0');
  char* src = source.data();
  std::size_t srcLeft = source.size();
  char* dst = out->data();
  std::size_t dstLeft = out->size();
  if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
  out->resize(out->size() - dstLeft);
  return true;
}
