/*
 * Converts words between UTF-8, code points and code page 1252, checks that a word can be stored,
 * and splits list text into numbered lines. DecodeListWord joins the conversion with WordProblem,
 * and ParseWordList feeds each line from ForEachListLine through it. UTF-8 to code page 1252 is
 * mapped by hand through kCp1252High, while the reverse direction goes through iconv.
 */
#include "tools/lexc/word_list.h"

#include <iconv.h>

#include "engine/limits.h"
#include "tools/lexc/whole_file.h"

namespace lexc {

namespace {

// Byte values that code page 1252 assigns no character.
bool IsUndefinedInCp1252(unsigned char c) {
  // These five bytes are exactly the ones whose entries in kCp1252High are 0.
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// The characters of code page 1252's bytes 0x80 to 0x9F; 0 where it has none.
constexpr uint32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// One iconv conversion of a whole text; false when a character has no form
// in the target.
bool Convert(const char* to, const char* from, std::string_view in, std::string* out) {
  // Opens a converter for this one call and closes it before returning; a converter that cannot be
  // opened counts as a failed conversion.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input(in);
  // Code page 1252 needs one byte per character and UTF-8 at most three.
  out->assign(input.size() * 3 + 4, '\0');
  char* src = input.data();
  std::size_t srcLeft = input.size();
  char* dst = out->data();
  std::size_t dstLeft = out->size();
  // A single iconv call converts the whole input; it returns -1 when a character has no form in
  // the target or the input ends inside a character.
  std::size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return false;
  // dstLeft is the unused tail of the buffer, so this trims out to the bytes actually written.
  out->resize(out->size() - dstLeft);
  return true;
}

}  // namespace

// The lead byte gives the number of continuation bytes and its own payload bits; each continuation
// byte adds six more bits.
bool DecodeUtf8(std::string_view text, std::u32string* out) {
  out->clear();
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra;
    char32_t point;
    if (c < 0x80) {
      out->push_back(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      point = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      point = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      point = c & 0x07;
    } else {
      return false;
    }
    // The sequence needs extra bytes after the lead: with a lone 0xC3 at the end, size minus i is
    // 1 and extra is 1, so the text is refused.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      // For 0xC3 0xA9 the lead gives 0x03 and the continuation gives 0x29, so point is (0x03 << 6)
      // | 0x29 = 0xE9.
      point = (point << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // The two-byte form 0xC0 0x80 decodes to 0, below the 0x80 a two-byte form must reach, so it
    // is refused.
    if (point < kLeast[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    out->push_back(point);
    i += extra + 1;
  }
  return true;
}

// The byte count follows the code point's size: one byte below 0x80, two below 0x800, three below
// 0x10000, four otherwise; 0xE9 gives 0xC3 0xA9.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Checks run in order and the first problem found is the reason: empty, then too long, then a bad
// byte. Bytes 0xA0 to 0xFF are all allowed.
std::string WordProblem(std::string_view word) {
  if (word.empty()) return "empty";
  if (word.size() > talv_limits::kMaxWordLength) return "longer than 63 bytes in code page 1252";
  for (char ch : word) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return "holds a control character";
    if (IsUndefinedInCp1252(c)) return "holds a byte that is no character of code page 1252";
  }
  return "";
}

bool Utf8ToCp1252(std::string_view utf8, std::string* cp1252, std::string* reason) {
  // ASCII is the same in both, and nearly every line of an English list is
  // ASCII: it needs no conversion.
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    cp1252->assign(utf8);
    return true;
  }
  std::u32string points;
  if (!DecodeUtf8(utf8, &points)) {
    *reason = "not valid UTF-8";
    return false;
  }
  // Mapped here rather than by iconv: an expanded dictionary converts
  // millions of forms, and a converter costs more to open than a word to
  // convert.
  cp1252->clear();
  for (char32_t point : points) {
    int byte = -1;
    // ASCII and 0xA0 to 0xFF have the same value as code point and byte. A point in between is
    // looked up in kCp1252High, and a point found in neither fails the whole word.
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
      byte = static_cast<int>(point);
    } else {
      for (int b = 0x80; b < 0xA0; ++b) {
        if (kCp1252High[b - 0x80] == point && point != 0) byte = b;
      }
    }
    if (byte < 0) {
      *reason = "holds a character that code page 1252 does not have";
      return false;
    }
    cp1252->push_back(static_cast<char>(byte));
  }
  return true;
}

// Undefined bytes are refused before iconv is asked, matching the bytes WordProblem refuses.
bool Cp1252ToUtf8(std::string_view cp1252, std::string* utf8) {
  for (char ch : cp1252) {
    if (IsUndefinedInCp1252(static_cast<unsigned char>(ch))) return false;
  }
  return Convert("UTF-8", "CP1252", cp1252, utf8);
}

// Code page 1252 text is taken as it stands. Either way the word must then pass WordProblem, whose
// answer becomes the reason and is empty on success.
bool DecodeListWord(std::string_view text, ListEncoding encoding, std::string* word,
                    std::string* reason) {
  if (encoding == ListEncoding::kUtf8) {
    if (!Utf8ToCp1252(text, word, reason)) return false;
  } else {
    word->assign(text);
  }
  *reason = WordProblem(*word);
  return reason->empty();
}

// Empty lines are visited and counted, so numbers match the file's lines. A last line without a
// line end is still visited, and a line end at the very end adds no extra empty line: 'a\r\nb\n'
// gives (1, 'a') and (2, 'b').
void ForEachListLine(std::string_view text, ListEncoding encoding,
                     const std::function<void(std::size_t, std::string_view)>& visit) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The byte order mark is dropped only for UTF-8; a code page 1252 list keeps those bytes in its
  // first line.
  if (encoding == ListEncoding::kUtf8 && text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(lineNumber, line);
  }
}

// Empty lines are skipped without a rejection but still counted, so rejected line numbers stay
// those of the file.
WordList ParseWordList(std::string_view text, ListEncoding encoding) {
  WordList list;
  ForEachListLine(text, encoding, [&](std::size_t lineNumber, std::string_view line) {
    if (line.empty()) return;
    std::string word;
    std::string reason;
    if (!DecodeListWord(line, encoding, &word, &reason)) {
      list.rejected.push_back({lineNumber, std::string(line), reason});
      return;
    }
    list.words.push_back(std::move(word));
  });
  return list;
}

bool ReadWordList(const std::string& path, ListEncoding encoding, WordList* list,
                  std::string* error) {
  std::string text;
  // Only read failures return false; lines that hold no word do not fail the read but end up in
  // list->rejected.
  if (!ReadWholeFile(path, &text, error)) return false;
  *list = ParseWordList(text, encoding);
  return true;
}

}  // namespace lexc
