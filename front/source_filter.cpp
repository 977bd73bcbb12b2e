// Source code: only comments and string literals are prose, and, when
// asked for, the words of identifiers.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "front/prose_filter.h"
#include "front/prose_output.h"
#include "front/source_syntax.h"

namespace tirvak_front {

namespace {

bool IsLower(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xdf && c != 0xf7); }
bool IsUpper(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7); }
bool IsLetter(char c) { return IsLower(static_cast<unsigned char>(c)) || IsUpper(static_cast<unsigned char>(c)); }
bool IsIdentifierByte(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$'; }

// Words of code that no dictionary holds and every programmer reads: the
// pieces of identifiers that are never reported.
constexpr const char* kCodeWords[] = {
    "args",  "argc",   "argv",   "async",   "auto",     "bool",    "buf",     "cfg",      "chan",
    "const", "constexpr", "ctx", "decltype", "def",    "dict",    "dst",     "elif",     "elsif",
    "endl",  "enum",   "env",    "err",     "esac",     "extern",  "fi",      "fmt",      "fn",
    "func",  "idx",    "impl",   "init",    "int",      "isize",   "len",     "malloc",   "mut",
    "noexcept", "nullptr", "ptr", "pub",    "printf",   "println", "src",     "std",      "str",
    "struct", "sizeof", "tmp",   "typedef", "typename", "typeof",  "uint",    "usize",    "var",
};

bool IsCodeWord(const std::string& in, std::size_t start, std::size_t end) {
  if (end - start > 9) return false;
  std::string lower;
  for (std::size_t k = start; k < end; ++k) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(in[k]))));
  for (const char* word : kCodeWords) {
    if (lower == word) return true;
  }
  return false;
}

// A printf-style conversion at i ('%'): its length, 0 when none.
std::size_t ConversionAt(const std::string& in, std::size_t i, std::size_t end) {
  std::size_t k = i + 1;
  while (k < end && std::strchr("-+ #0123456789.*lhzjtL", in[k]) != nullptr && !(in[k] == 'l' && k + 1 < end && !IsLetter(in[k + 1]))) ++k;
  return k < end && IsLetter(in[k]) ? k + 1 - i : 0;
}

// The prose of a comment or a string in [start, end): escapes and
// conversions are left out, and addresses as everywhere.
void Region(const std::string& in, std::size_t start, std::size_t end, bool checked, bool isString, bool escapes,
            ProseOutput& out) {
  if (!checked) {
    if (start < end) out.drop(start);
    return;
  }
  for (std::size_t k = start; k < end;) {
    if (escapes && in[k] == '\\' && k + 1 < end) {
      out.drop(k);
      k += 2;
    } else if (isString && in[k] == '%' && ConversionAt(in, k, end) > 0) {
      out.drop(k);
      k += ConversionAt(in, k, end);
    } else if (isString && in[k] == '{' && in.find('}', k) < end) {
      // A placeholder of a format string ({name}, ${value}) is code.
      out.drop(k);
      k = in.find('}', k) + 1;
    } else {
      k = Prose(in, k, out);
    }
  }
}

// Where a string of these delimiters that is open at i ends: the index of
// its closing text, npos when it runs past end.
std::size_t StringEnd(const std::string& in, std::size_t i, std::size_t end, const SourceDelimiters& d) {
  for (std::size_t k = i; k < end;) {
    if (d.escapes && in[k] == '\\') {
      k += 2;
    } else if (StartsWith(in, k, d.close)) {
      return k;
    } else {
      ++k;
    }
  }
  return std::string::npos;
}

}  // namespace

void ProseFilter::identifier(const std::string& in, std::size_t start, std::size_t end, ProseOutput& out) {
  // The pieces: runs of letters, cut where a lower-case letter meets a
  // capital (getHTTP) and before the last capital of a run that a
  // lower-case letter follows (HTTPResponse); digits, '_' and '$' cut too.
  std::size_t k = start;
  bool any = false;
  while (k < end) {
    while (k < end && !IsLetter(in[k])) ++k;
    if (k == end) break;
    std::size_t piece = k++;
    while (k < end && IsLetter(in[k])) {
      auto before = static_cast<unsigned char>(in[k - 1]);
      auto here = static_cast<unsigned char>(in[k]);
      if (IsLower(before) && IsUpper(here)) break;
      if (IsUpper(before) && IsUpper(here) && k + 1 < end && IsLower(static_cast<unsigned char>(in[k + 1]))) break;
      ++k;
    }
    if (IsCodeWord(in, piece, k)) continue;
    if (!out.out.bytes.empty() && out.out.bytes.back() != ' ') out.put(piece, ' ');
    for (std::size_t b = piece; b < k; ++b) out.keep(b);
    any = true;
  }
  if (!any) out.drop(start);
}

void ProseFilter::source(const std::string& in, ProseOutput& out) {
  const SourceSyntax& syntax = *syntax_;
  std::size_t i = 0;
  // A script's first line names its interpreter.
  if (sourceComment_ < 0 && sourceString_ < 0 && StartsWith(in, 0, "#!")) {
    out.drop(0);
    return;
  }
  while (i < in.size()) {
    if (sourceComment_ >= 0) {
      const SourceDelimiters& d = syntax.blockComments[sourceComment_];
      std::size_t close = in.find(d.close, i);
      Region(in, i, std::min(close, in.size()), parts_.comments, false, false, out);
      if (close == std::string::npos) return;
      out.drop(close);
      i = close + std::strlen(d.close);
      sourceComment_ = -1;
      continue;
    }
    if (sourceString_ >= 0) {
      const SourceDelimiters& d = syntax.strings[sourceString_];
      std::size_t close = StringEnd(in, i, in.size(), d);
      Region(in, i, std::min(close, in.size()), parts_.strings && d.prose, true, d.escapes, out);
      if (close == std::string::npos) {
        if (!d.multiline) sourceString_ = -1;
        return;
      }
      out.drop(close);
      i = close + std::strlen(d.close);
      sourceString_ = -1;
      continue;
    }
    bool opened = false;
    for (const char* comment : syntax.lineComments) {
      if (comment == nullptr) break;
      if (StartsWith(in, i, comment) && (!syntax.commentAtWordStart || i == 0 || IsBlank(in[i - 1]))) {
        out.drop(i);
        // A block comment that opens like a line comment (Lua's --[[) goes first.
        bool block = false;
        for (const SourceDelimiters& d : syntax.blockComments) block |= d.open != nullptr && StartsWith(in, i, d.open);
        if (block) break;
        Region(in, i + std::strlen(comment), in.size(), parts_.comments, false, false, out);
        return;
      }
    }
    for (int k = 0; !opened && syntax.blockComments[k].open != nullptr; ++k) {
      if (StartsWith(in, i, syntax.blockComments[k].open)) {
        sourceComment_ = k;
        out.drop(i);
        i += std::strlen(syntax.blockComments[k].open);
        opened = true;
      }
    }
    for (int k = 0; !opened && syntax.strings[k].open != nullptr; ++k) {
      const SourceDelimiters& d = syntax.strings[k];
      if (!StartsWith(in, i, d.open)) continue;
      const std::size_t body = i + std::strlen(d.open);
      if (!d.prose && syntax.shortCharacterLiterals) {
        // A character literal closes at once; a quote that does not is code.
        std::size_t close = StringEnd(in, body, std::min(in.size(), body + 12), d);
        if (close == std::string::npos) break;
        out.drop(i);
        i = close + std::strlen(d.close);
        opened = true;
        break;
      }
      sourceString_ = k;
      out.drop(i);
      i = body;
      opened = true;
    }
    if (opened) continue;
    if (IsIdentifierByte(in[i])) {
      std::size_t end = i;
      while (end < in.size() && IsIdentifierByte(in[end])) ++end;
      // A number (0x1F, 1e10) is no identifier.
      if (parts_.identifiers && !(in[i] >= '0' && in[i] <= '9')) {
        identifier(in, i, end, out);
      } else {
        out.drop(i);
      }
      i = end;
      continue;
    }
    out.drop(i++);
  }
}

}  // namespace tirvak_front
