// The user's UTF-8 outside, code page 1252 inside. A line of the user's text
// becomes engine text of one byte per character; every character that code
// page 1252 cannot hold (and every byte that is not valid UTF-8) becomes a
// placeholder byte that separates words, and is put back unchanged when the
// text returns. Positions map back to the user's characters and bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tirvak_front {

// The byte that stands in the engine text for a character it cannot hold:
// not a letter, digit, blank or end mark, so it only ever separates words.
inline constexpr char kPlaceholder = '\x01';

struct EngineText {
  std::string bytes;                    // code page 1252
  std::vector<std::string> displaced;   // what each placeholder stands for, in order
  // For engine byte i: the user's character index and UTF-8 byte offset of
  // the character it came from; one more entry for the end of the text.
  std::vector<uint32_t> charIndex;
  std::vector<uint32_t> byteOffset;
};

// Converts UTF-8 (any bytes) to engine text; without positions, charIndex
// and byteOffset stay empty.
EngineText ToEngineText(std::string_view utf8, bool withPositions = true);

// The engine bytes of UTF-8 (any bytes) appended to out, as ToEngineText
// makes them, without positions or displaced characters: for a reader that
// needs only the words, which never hold a placeholder.
void AppendEngineBytes(std::string_view utf8, std::string* out);

// Converts engine text back to UTF-8, putting back the displaced characters
// for its placeholders in order.
std::string FromEngineText(std::string_view cp1252, const std::vector<std::string>& displaced);

// A word or other short engine text (without placeholders) in UTF-8.
std::string ToUtf8(std::string_view cp1252);
// A word from the user in code page 1252; false when it holds a character
// code page 1252 cannot hold or invalid UTF-8.
bool ToCp1252(std::string_view utf8, std::string* cp1252);

// Decodes one UTF-8 character at text[i] (i < text.size()): its length,
// 1 for a byte that starts no valid character (ok false then).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t* cp, bool* ok);

// Lower case in code page 1252.
std::string LowerCp1252(std::string_view cp1252);

}  // namespace tirvak_front
