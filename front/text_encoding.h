// How the user's text is encoded, line by line. By default a line is UTF-8,
// and a line that is not valid UTF-8 is read as code page 1252 (a superset
// of ISO-8859-1's printable characters, which is what an editor sends when
// it is set up for a Latin-1 checker) and answered in the same encoding.
// A named encoding (-i) goes through iconv both ways.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "front/text_codec.h"

namespace tirvak_front {

// What a line was read as, and so how answers about it are written.
enum class LineForm { kUtf8, kCp1252, kNamed };

bool IsValidUtf8(std::string_view bytes);

// The UTF-8 byte order mark, skipped at the start of a text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class TextEncoding {
 public:
  TextEncoding() = default;
  ~TextEncoding();
  TextEncoding(const TextEncoding&) = delete;
  TextEncoding& operator=(const TextEncoding&) = delete;

  // "" (or UTF-8 by any of its names) for the default; false with a
  // message when iconv does not know the name.
  bool open(const std::string& name, std::string* error);
  // UTF-8, with code page 1252 for lines that are not (no -i given).
  bool isDefault() const { return !strictUtf8_ && toUtf8_ == reinterpret_cast<iconv_t>(-1); }

  // A line of the user's text as engine text; form says how it was read.
  EngineText decode(std::string_view line, bool withPositions, LineForm* form);
  // Engine text (a word, a suggestion, a fixed line) in the line's form.
  std::string encode(std::string_view cp1252, LineForm form,
                     const std::vector<std::string>& displaced = {});

 private:
  bool strictUtf8_ = false;
  iconv_t toUtf8_ = reinterpret_cast<iconv_t>(-1);
  iconv_t fromUtf8_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace tirvak_front
