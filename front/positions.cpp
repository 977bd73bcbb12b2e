#include "front/positions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "front/text_codec.h"

namespace tirvak_front {

std::size_t LineBreakAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

bool IsLineStart(std::string_view text, std::size_t at) {
  if (at == 0) return true;
  if (at > text.size()) return false;
  const char before = text[at - 1];
  return before == '\n' || (before == '\r' && (at == text.size() || text[at] != '\n'));
}

std::vector<uint32_t> LineStarts(std::string_view text) {
  std::vector<uint32_t> starts{0};
  // The next CR and the next LF, each found by one pass of memchr: a text
  // is mostly bytes that break no line.
  auto find = [&](char c, std::size_t from) {
    std::size_t at = text.find(c, from);
    return at == std::string_view::npos ? text.size() : at;
  };
  std::size_t cr = find('\r', 0);
  std::size_t lf = find('\n', 0);
  while (cr < text.size() || lf < text.size()) {
    const std::size_t at = std::min(cr, lf);
    const std::size_t next = at + LineBreakAt(text, at);
    starts.push_back(static_cast<uint32_t>(next));
    if (cr < next) cr = find('\r', next);
    if (lf < next) lf = find('\n', next);
  }
  return starts;
}

namespace {

// The length of the character at line[i] and its width in the unit.
std::size_t Step(std::string_view line, std::size_t i, ColumnUnit unit, uint32_t* width) {
  auto lead = static_cast<unsigned char>(line[i]);
  if (lead < 0x80) {
    *width = 1;
    return 1;
  }
  char32_t cp = 0;
  bool ok = false;
  std::size_t length = DecodeUtf8(line, i, &cp, &ok);
  // A byte that starts no character is one character to an editor (it
  // shows U+FFFD in its place).
  *width = unit == ColumnUnit::kUtf8 ? static_cast<uint32_t>(length) : (ok && cp >= 0x10000 ? 2 : 1);
  return length;
}

// Walks the characters of line from its start while the next one ends
// within both maxByte and maxColumn: the byte and the column reached.
std::pair<std::size_t, uint32_t> Walk(std::string_view line, std::size_t maxByte, uint32_t maxColumn,
                                      ColumnUnit unit) {
  std::size_t i = 0;
  uint32_t column = 0;
  while (i < line.size()) {
    uint32_t width = 0;
    std::size_t length = Step(line, i, unit, &width);
    if (i + length > maxByte || column + width > maxColumn) break;
    i += length;
    column += width;
  }
  return {i, column};
}

}  // namespace

uint32_t ColumnOfByte(std::string_view line, std::size_t byte, ColumnUnit unit) {
  return Walk(line, byte, UINT32_MAX, unit).second;
}

std::size_t ByteOfColumn(std::string_view line, uint32_t column, ColumnUnit unit) {
  return Walk(line, SIZE_MAX, column, unit).first;
}

std::string_view LineText(std::string_view text, const std::vector<uint32_t>& starts, uint32_t line) {
  if (line >= starts.size()) return {};
  std::size_t start = std::min<std::size_t>(starts[line], text.size());
  std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
  end = std::max(start, std::min(end, text.size()));
  // Less the line break that ends it.
  if (end > start && text[end - 1] == '\n') --end;
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

std::size_t OffsetOf(std::string_view text, const std::vector<uint32_t>& starts, TextPosition position,
                     ColumnUnit unit) {
  if (position.line >= starts.size()) return text.size();
  std::string_view line = LineText(text, starts, position.line);
  return std::min<std::size_t>(starts[position.line], text.size()) + ByteOfColumn(line, position.column, unit);
}

TextPosition PositionOf(std::string_view text, const std::vector<uint32_t>& starts, std::size_t offset,
                        ColumnUnit unit) {
  offset = std::min(offset, text.size());
  auto after = std::upper_bound(starts.begin(), starts.end(), static_cast<uint32_t>(offset));
  auto line = static_cast<uint32_t>(after - starts.begin() - 1);
  std::string_view lineText = LineText(text, starts, line);
  return {line, ColumnOfByte(lineText, offset - starts[line], unit)};
}

}  // namespace tirvak_front
