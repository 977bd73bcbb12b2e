// Word lists for the lexicon compiler: one word a line, in UTF-8 or already
// in code page 1252, and the conversions between the two encodings.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexc {

enum class ListEncoding { kUtf8, kCp1252 };

// A line that holds no word the engine can store, and why.
struct RejectedWord {
  std::size_t line;  // from 1
  std::string text;  // the line as it stands in the list
  std::string reason;
};

struct WordList {
  std::vector<std::string> words;  // code page 1252, in list order
  std::vector<RejectedWord> rejected;
};

// Why a code page 1252 word cannot be stored, or "" when it can: it must have
// 1 to 63 bytes, no control characters and no byte that code page 1252
// leaves undefined.
std::string WordProblem(std::string_view cp1252);

// UTF-8 to code points; false for bytes that are not UTF-8 (overlong forms
// and surrogates included).
bool DecodeUtf8(std::string_view text, std::u32string* out);
// Code points to UTF-8.
std::string EncodeUtf8(std::u32string_view text);

// UTF-8 to code page 1252; false, with the reason, for text that is not
// UTF-8 or holds a character code page 1252 does not have.
bool Utf8ToCp1252(std::string_view utf8, std::string* cp1252, std::string* reason);

// A word of a list in its encoding, as the lexicon would hold it; false with
// the reason when it cannot be converted or held.
bool DecodeListWord(std::string_view text, ListEncoding encoding, std::string* word,
                    std::string* reason);
// Code page 1252 to UTF-8; false for a byte code page 1252 leaves undefined.
bool Cp1252ToUtf8(std::string_view cp1252, std::string* utf8);

// Splits text into lines (LF or CRLF; a UTF-8 byte order mark at the start is
// dropped), converts each line and keeps those that are words. Empty lines
// are passed over silently; other unusable lines are rejected with a reason.
WordList ParseWordList(std::string_view text, ListEncoding encoding);

// Calls visit(lineNumber, line) for every line of a list (numbered from 1),
// without its line end (LF or CR LF); a UTF-8 byte order mark at the start
// is passed over.
void ForEachListLine(std::string_view text, ListEncoding encoding,
                     const std::function<void(std::size_t, std::string_view)>& visit);

// ParseWordList over a file; false, with the reason, when it cannot be read.
bool ReadWordList(const std::string& path, ListEncoding encoding, WordList* list,
                  std::string* error);

}  // namespace lexc
