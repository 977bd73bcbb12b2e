// Positions in a UTF-8 text as editors give them: a line and a column that
// counts UTF-8 bytes or UTF-16 code units (the language server protocol's
// two encodings). Every conversion clamps: a line past the end means the
// end of the text, a column past the line's end means the end of the line,
// and a column inside a character (a byte inside a UTF-8 sequence, the
// second half of a surrogate pair) means the start of that character. The
// line ends are LF, CR LF and a lone CR, as the protocol counts them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tirvak_front {

enum class ColumnUnit { kUtf8, kUtf16 };

struct TextPosition {
  uint32_t line = 0;
  uint32_t column = 0;
  bool operator==(const TextPosition&) const = default;
};

// The byte offset at which each line of a text starts (the first is 0);
// a text ending in a line break has an empty last line.
std::vector<uint32_t> LineStarts(std::string_view text);
// Whether a line starts at byte offset at (0 always; the end of a text
// that ends in a line break too).
bool IsLineStart(std::string_view text, std::size_t at);

// The length of the line break at text[at] (1 or 2), 0 when none stands
// there.
std::size_t LineBreakAt(std::string_view text, std::size_t at);

// The column of byte offset byte within line (clamped to the line, and to
// the start of the character it falls in).
uint32_t ColumnOfByte(std::string_view line, std::size_t byte, ColumnUnit unit);
// The byte offset within line of column (clamped as above).
std::size_t ByteOfColumn(std::string_view line, uint32_t column, ColumnUnit unit);

// A line of text without its line break; an empty view for a line past
// the end.
std::string_view LineText(std::string_view text, const std::vector<uint32_t>& starts, uint32_t line);

// The byte offset in text of position, clamped.
std::size_t OffsetOf(std::string_view text, const std::vector<uint32_t>& starts, TextPosition position,
                     ColumnUnit unit);
// The position of a byte offset in text, clamped.
TextPosition PositionOf(std::string_view text, const std::vector<uint32_t>& starts, std::size_t offset,
                        ColumnUnit unit);

}  // namespace tirvak_front
