/*
 * Parses resource script text in one forward pass. A Scanner keeps a position and a line count
 * over the borrowed text, skips blanks, commas and line comments, and hands out words and quoted
 * strings. ParseResourceScript reads top-level words: LANGUAGE sets the language stamped on every
 * later STRINGTABLE entry and RCDATA block. Parsing stops at the first error, whose message
 * carries the Scanner's current line.
 */
#include "tools/rc/resource_script.h"

#include <cctype>
#include <cstdlib>

namespace {

class Scanner {
 public:
  explicit Scanner(const std::string& text) : text_(text) {}

  int line() const { return line_; }

  // Skips blanks, line ends and comments; false at the end of the text.
  bool skipSpace() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
        ++pos_;
      } else if (text_.compare(pos_, 2, "//") == 0) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return true;
      }
    }
    return false;
  }

  bool atString() { return skipSpace() && text_[pos_] == '"'; }

  // A word or a number (letters, digits, '_', 'x').
  std::string token() {
    // Returns an empty token when the next character is not a letter, digit or '_' (a quote or a
    // brace, say), and moves nothing.
    if (!skipSpace()) return "";
    std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  bool string(std::string* out, std::string* error) {
    if (!atString()) return fail("a string expected", error);
    ++pos_;
    out->clear();
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '\n') return fail("a string runs past its line", error);
      if (c == '"') {
        // A doubled quote inside a string stands for one quote, so "a""b" gives a"b.
        if (pos_ < text_.size() && text_[pos_] == '"') {
          out->push_back('"');
          ++pos_;
          continue;
        }
        return true;
      }
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      // A backslash that ends the text falls through to the missing closing quote error.
      if (pos_ >= text_.size()) break;
      char e = text_[pos_++];
      switch (e) {
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case '0': out->push_back('\0'); break;
        case '\\': out->push_back('\\'); break;
        case '"': out->push_back('"'); break;
        case 'x': {
          std::string hex = text_.substr(pos_, 2);
          if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
              !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
            return fail("\\x wants two hex digits", error);
          }
          // Exactly two hex digits give one byte: \x41 gives 0x41.
          out->push_back(static_cast<char>(std::strtoul(hex.c_str(), nullptr, 16)));
          pos_ += 2;
          break;
        }
        default: return fail("unknown escape", error);
      }
    }
    return fail("a string without its closing quote", error);
  }

  bool fail(const std::string& what, std::string* error) const {
    *error = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

 private:
  // Only a reference is held, so the Scanner must not outlive the string it was built on.
  const std::string& text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

bool Number(const std::string& token, unsigned long* value) {
  if (token.empty()) return false;
  char* end = nullptr;
  *value = std::strtoul(token.c_str(), &end, 0);
  // Base 0 reads "0x10" as 16 and "010" as octal 8; the whole token must be a number.
  return *end == '\0';
}

}  // namespace

bool ParseResourceScript(const std::string& text, ResourceScript* script, std::string* error) {
  Scanner in(text);
  // Entries read before any LANGUAGE statement get language 0.
  uint16_t language = 0;
  while (in.skipSpace()) {
    std::string word = in.token();
    if (word == "LANGUAGE") {
      unsigned long primary = 0, sub = 0;
      if (!Number(in.token(), &primary) || !Number(in.token(), &sub) || primary > 0x3ff ||
          sub > 0x3f) {
        return in.fail("LANGUAGE wants a primary and a sub language", error);
      }
      // The sub language sits above the ten primary bits: primary 9, sub 1 gives 0x0409.
      language = static_cast<uint16_t>(sub << 10 | primary);
    } else if (word == "STRINGTABLE") {
      if (in.token() != "BEGIN") return in.fail("STRINGTABLE wants BEGIN", error);
      for (;;) {
        std::string id = in.token();
        if (id == "END") break;
        unsigned long value = 0;
        if (!Number(id, &value) || value > 0xffff) return in.fail("a string id expected", error);
        ScriptString entry{static_cast<unsigned>(value), language, ""};
        if (!in.string(&entry.text, error)) return false;
        script->strings.push_back(entry);
      }
    } else if (!word.empty()) {
      // Any other word is taken as a resource name, which must be followed by RCDATA BEGIN.
      if (in.token() != "RCDATA" || in.token() != "BEGIN") {
        return in.fail("a resource is NAME RCDATA BEGIN ... END", error);
      }
      ScriptData entry{word, language, ""};
      std::string piece;
      // Adjacent strings are joined into one block of bytes.
      while (in.atString()) {
        if (!in.string(&piece, error)) return false;
        entry.bytes += piece;
      }
      if (in.token() != "END") return in.fail("RCDATA wants END", error);
      script->data.push_back(entry);
    } else {
      // An empty word means the next character cannot start a token.
      return in.fail("unexpected character", error);
    }
  }
  return true;
}
