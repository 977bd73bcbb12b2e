#include "front/text_codec.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

namespace tirvak_front {

namespace {

// The code page's table, learnt from iconv once: the code point of each byte
// (0 where the code page leaves the byte undefined) and the byte of each
// code point above 0x7f.
struct CodePage {
  std::array<char32_t, 256> codePoint{};
  std::unordered_map<char32_t, unsigned char> byteOf;

  CodePage() {
    for (int b = 0; b < 0x80; ++b) codePoint[b] = static_cast<char32_t>(b);
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    for (int b = 0x80; b < 0x100; ++b) {
      if (cd == reinterpret_cast<iconv_t>(-1)) break;
      char in = static_cast<char>(b);
      unsigned char out[4] = {};
      char* inPtr = &in;
      char* outPtr = reinterpret_cast<char*>(out);
      size_t inLeft = 1, outLeft = 4;
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 0) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        continue;
      }
      char32_t cp = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
      codePoint[b] = cp;
      byteOf[cp] = static_cast<unsigned char>(b);
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

const CodePage& Table() {
  static const CodePage table;
  return table;
}

}  // namespace

std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t* cp, bool* ok) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  *ok = true;
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  }
  std::size_t length = lead >= 0xf0 && lead < 0xf5 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
  if (lead >= 0xf5) length = 0;
  if (length == 0 || i + length > text.size()) {
    *ok = false;
    return 1;
  }
  char32_t value = lead & (0x7f >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) {
      *ok = false;
      return 1;
    }
    value = value << 6 | (byte(i + k) & 0x3f);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  static const char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff) {
    *ok = false;
    return 1;
  }
  *cp = value;
  return length;
}

namespace {

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xc0 | cp >> 6));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xe0 | cp >> 12));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else {
    out->push_back(static_cast<char>(0xf0 | cp >> 18));
    out->push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  }
}

// The code page byte of a code point; -1 when it has none. The placeholder
// byte itself is never taken as text.
int ByteOf(char32_t cp) {
  if (cp < 0x80) return cp == static_cast<unsigned char>(kPlaceholder) ? -1 : static_cast<int>(cp);
  const auto& byteOf = Table().byteOf;
  auto found = byteOf.find(cp);
  return found == byteOf.end() ? -1 : found->second;
}

}  // namespace

namespace {

// Appends the engine text of utf8 to out; displaced(character) is told the
// UTF-8 of each character that a placeholder stands for, in order.
template <class Displaced>
void AppendEngineText(std::string_view utf8, std::string* out, Displaced&& displaced) {
  // The code point decoded last and its byte: a text repeats the few
  // characters it has beyond ASCII (a table's rules, its quotes). Code
  // point 0, plain ASCII, never comes this way.
  char32_t lastCp = 0;
  int lastByte = -1;
  for (std::size_t i = 0; i < utf8.size();) {
    // A run of plain ASCII is its own engine text: copied whole rather
    // than byte by byte.
    std::size_t run = i;
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80 && utf8[run] != kPlaceholder) ++run;
    if (run > i) {
      out->append(utf8.data() + i, run - i);
      i = run;
      if (i == utf8.size()) break;
    }
    char32_t cp = 0;
    bool ok = false;
    const std::size_t length = DecodeUtf8(utf8, i, &cp, &ok);
    int byte = -1;
    if (ok) {
      if (cp != lastCp) {
        lastCp = cp;
        lastByte = ByteOf(cp);
      }
      byte = lastByte;
    }
    if (byte >= 0) {
      out->push_back(static_cast<char>(byte));
    } else {
      out->push_back(kPlaceholder);
      displaced(utf8.substr(i, length));
    }
    i += length;
  }
}

}  // namespace

EngineText ToEngineText(std::string_view utf8, bool withPositions) {
  EngineText text;
  text.bytes.reserve(utf8.size());
  if (!withPositions) {
    AppendEngineText(utf8, &text.bytes,
                     [&text](std::string_view character) { text.displaced.emplace_back(character); });
    return text;
  }
  text.charIndex.reserve(utf8.size() + 1);
  text.byteOffset.reserve(utf8.size() + 1);
  uint32_t character = 0;
  for (std::size_t i = 0; i < utf8.size(); ++character) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 1;
    int byte = lead;
    // ASCII, by far the most of any text, stands for itself.
    if (lead >= 0x80 || lead == static_cast<unsigned char>(kPlaceholder)) {
      char32_t cp = 0;
      bool ok = false;
      length = DecodeUtf8(utf8, i, &cp, &ok);
      byte = ok ? ByteOf(cp) : -1;
    }
    if (byte >= 0) {
      text.bytes.push_back(static_cast<char>(byte));
    } else {
      text.bytes.push_back(kPlaceholder);
      text.displaced.emplace_back(utf8.substr(i, length));
    }
    text.charIndex.push_back(character);
    text.byteOffset.push_back(static_cast<uint32_t>(i));
    i += length;
  }
  text.charIndex.push_back(character);
  text.byteOffset.push_back(static_cast<uint32_t>(utf8.size()));
  return text;
}

void AppendEngineBytes(std::string_view utf8, std::string* out) {
  AppendEngineText(utf8, out, [](std::string_view) {});
}

std::string FromEngineText(std::string_view cp1252, const std::vector<std::string>& displaced) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  std::size_t next = 0;
  const CodePage& table = Table();
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    // A run of ASCII other than the placeholder is the same in UTF-8.
    std::size_t run = i;
    while (run < cp1252.size() && static_cast<unsigned char>(cp1252[run]) < 0x80 && cp1252[run] != kPlaceholder) ++run;
    if (run > i) {
      out.append(cp1252.data() + i, run - i);
      i = run;
      if (i == cp1252.size()) break;
    }
    const auto byte = static_cast<unsigned char>(cp1252[i]);
    if (byte == static_cast<unsigned char>(kPlaceholder) && next < displaced.size()) {
      out += displaced[next++];
    } else if (char32_t cp = table.codePoint[byte]; cp != 0 || byte == 0) {
      AppendUtf8(cp, &out);
    } else {
      AppendUtf8(0xfffd, &out);  // a byte the code page leaves undefined
    }
  }
  return out;
}

std::string ToUtf8(std::string_view cp1252) { return FromEngineText(cp1252, {}); }

bool ToCp1252(std::string_view utf8, std::string* cp1252) {
  cp1252->clear();
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    bool ok = false;
    std::size_t length = DecodeUtf8(utf8, i, &cp, &ok);
    int byte = ok ? ByteOf(cp) : -1;
    if (byte < 0) return false;
    cp1252->push_back(static_cast<char>(byte));
    i += length;
  }
  return true;
}

std::string LowerCp1252(std::string_view cp1252) {
  std::string out(cp1252);
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xc0 && b <= 0xde && b != 0xd7)) {
      c = static_cast<char>(b + 0x20);
    } else if (b == 0x8a || b == 0x8c || b == 0x8e) {
      c = static_cast<char>(b + 0x10);
    } else if (b == 0x9f) {
      c = static_cast<char>(0xff);
    }
  }
  return out;
}

}  // namespace tirvak_front
