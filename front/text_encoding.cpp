/*
 * Turns each line of the user's text into engine text, and turns engine text back into that line's
 * encoding. open chooses the mode: default, strict UTF-8, or a pair of iconv converters for a
 * named encoding. decode reports the route it took in a LineForm, and encode needs that same form
 * to answer in the line's encoding. Named encodings go through UTF-8 and ToEngineText both ways,
 * while a default-mode line that is not valid UTF-8 passes through byte for byte.
 */
#include "front/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tirvak_front {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

bool IsUtf8Name(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "utf-8" || name == "utf8";
}

// The whole of in through one converter; characters it cannot convert
// become '?' so that a line always comes through.
std::string Convert(iconv_t converter, std::string_view in) {
  std::string out;
  // Resets the converter to its initial shift state, so state left over from the previous line
  // cannot change how this one is read.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t rc = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    // E2BIG only means the buffer filled; the loop drains it and goes on. Any other error, such as
    // EILSEQ or EINVAL, skips a single input byte so the loop always advances.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid or unconvertible sequence: one byte is passed over.
      out.push_back('?');
      ++inPtr;
      --inLeft;
    }
  }
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  // Flushing writes any closing shift sequence that a stateful encoding needs.
  iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, sizeof buffer - outLeft);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // ASCII, most of any text, is passed over eight bytes at a time.
    if (i + 8 <= bytes.size()) {
      uint64_t eight;
      std::memcpy(&eight, bytes.data() + i, sizeof eight);
      // The mask keeps each byte's high bit, so zero means all eight bytes are ASCII.
      if ((eight & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Leads 0xC0 and 0xC1 can only start overlong forms, and leads from 0xF5 up exceed U+10FFFF,
    // so all of these give length 0.
    std::size_t length = lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                         : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    // The mask keeps the lead's payload bits; for a 3-byte lead, 0x7F >> 3 = 0x0F keeps four.
    char32_t value = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      value = value << 6 | (next & 0x3f);
    }
    static const char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (E0 80 80 decodes to 0, which is below 0x800), surrogates, and values
    // above U+10FFFF.
    if (value < kMinimum[length] || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff) return false;
    i += length;
  }
  return true;
}

TextEncoding::~TextEncoding() {
  if (toUtf8_ != kNoConverter) iconv_close(toUtf8_);
  if (fromUtf8_ != kNoConverter) iconv_close(fromUtf8_);
}

bool TextEncoding::open(const std::string& name, std::string* error) {
  if (name.empty()) return true;
  if (IsUtf8Name(name)) {
    strictUtf8_ = true;
    return true;
  }
  toUtf8_ = iconv_open("UTF-8", name.c_str());
  fromUtf8_ = iconv_open((name + "//TRANSLIT").c_str(), "UTF-8");
  if (toUtf8_ == kNoConverter || fromUtf8_ == kNoConverter) {
    *error = "unknown encoding " + name;
    return false;
  }
  return true;
}

EngineText TextEncoding::decode(std::string_view line, bool withPositions, LineForm* form) {
  if (toUtf8_ != kNoConverter) {
    *form = LineForm::kNamed;
    return ToEngineText(Convert(toUtf8_, line), withPositions);
  }
  // In strict mode an invalid line still goes to ToEngineText, which turns its bad bytes into
  // placeholders.
  if (strictUtf8_ || IsValidUtf8(line)) {
    *form = LineForm::kUtf8;
    return ToEngineText(line, withPositions);
  }
  // Code page 1252 is the engine's own text: one byte, one character.
  *form = LineForm::kCp1252;
  EngineText text;
  text.bytes.assign(line);
  if (withPositions) {
    // Identity positions with one entry for the end: "abc" gives 0, 1, 2, 3.
    text.charIndex.resize(line.size() + 1);
    for (std::size_t i = 0; i <= line.size(); ++i) text.charIndex[i] = static_cast<uint32_t>(i);
    text.byteOffset = text.charIndex;
  }
  return text;
}

std::string TextEncoding::encode(std::string_view cp1252, LineForm form,
                                 const std::vector<std::string>& displaced) {
  switch (form) {
    case LineForm::kCp1252: return std::string(cp1252);
    // The displaced characters are restored in UTF-8 first, then the whole line goes back through
    // iconv.
    case LineForm::kNamed: return Convert(fromUtf8_, FromEngineText(cp1252, displaced));
    case LineForm::kUtf8: break;
  }
  return FromEngineText(cp1252, displaced);
}

}  // namespace tirvak_front
