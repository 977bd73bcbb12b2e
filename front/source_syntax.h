// The comments and string literals of programming languages, by the
// language ids editors use (LSP's languageId): enough of each syntax to
// tell comments and strings from code line by line, without parsing.
#pragma once

#include <string>

namespace tirvak_front {

struct SourceDelimiters {
  const char* open;   // null: no more entries
  const char* close;  // a block comment's or a string's end
  bool escapes;       // a backslash escapes the next character
  bool multiline;     // runs on past the line's end
  bool prose;         // checked (strings); false: passed over (character literals)
};

struct SourceSyntax {
  const char* lineComments[3];        // null-terminated
  bool commentAtWordStart;            // '#' starts a comment only at a word's start (shell, YAML)
  SourceDelimiters blockComments[3];  // ends with {nullptr}
  SourceDelimiters strings[6];        // longest opening first; ends with {nullptr}
  // A quote opens a character literal only when it closes within a few
  // bytes; otherwise it is code (Rust's lifetimes 'a).
  bool shortCharacterLiterals;
};

// The syntax of a language id; null for one that is not source code.
const SourceSyntax* SourceSyntaxFor(const std::string& languageId);

}  // namespace tirvak_front
