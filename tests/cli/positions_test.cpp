// Positions as editors give them, in both units the language server
// speaks: accents (two UTF-8 bytes, one UTF-16 unit), characters outside
// the BMP (four bytes, a surrogate pair), CR LF and lone CR line ends,
// invalid UTF-8, and positions past the end or inside a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/positions.h"

namespace tirvak_test {
namespace {

using tirvak_front::ColumnUnit;
using tirvak_front::TextPosition;

TEST(LineStarts, EveryLineEnd) {
  struct Case {
    std::string text;
    std::vector<uint32_t> starts;
  };
  const Case cases[] = {
      {"", {0}},
      {"abc", {0}},
      {"a\nb", {0, 2}},
      {"a\n", {0, 2}},
      {"a\r\nb\r\n", {0, 3, 6}},
      {"a\rb", {0, 2}},
      {"\r\r\n\n", {0, 1, 3, 4}},
      {"a\r", {0, 2}},
      {"\n\r\rb\r\n\r", {0, 1, 2, 3, 6, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(tirvak_front::LineStarts(c.text), c.starts) << c.text;
}

struct ColumnCase {
  std::string line;
  std::size_t byte;
  uint32_t utf8, utf16;
};

// "é" is 2 bytes and 1 unit, "€" 3 bytes and 1 unit, "😀" 4 bytes and 2
// units; "\xff" is a byte that starts nothing, one unit.
const ColumnCase kColumns[] = {
    {"abc", 0, 0, 0},
    {"abc", 3, 3, 3},
    {"abc", 9, 3, 3},           // past the end: the end
    {"caf\xc3\xa9 x", 5, 5, 4},  // after é
    {"caf\xc3\xa9 x", 4, 3, 3},  // inside é: its start
    {"\xe2\x82\xac" "5", 3, 3, 1},
    {"\xf0\x9f\x98\x80" "a", 4, 4, 2},
    {"\xf0\x9f\x98\x80" "a", 5, 5, 3},
    {"\xf0\x9f\x98\x80" "a", 2, 0, 0},
    {"a\xff" "b", 2, 2, 2},
    {"\xc3", 1, 1, 1},  // a cut sequence: one unit per byte
};

TEST(Columns, OfBytes) {
  for (const ColumnCase& c : kColumns) {
    EXPECT_EQ(tirvak_front::ColumnOfByte(c.line, c.byte, ColumnUnit::kUtf8), c.utf8) << c.line << " " << c.byte;
    EXPECT_EQ(tirvak_front::ColumnOfByte(c.line, c.byte, ColumnUnit::kUtf16), c.utf16) << c.line << " " << c.byte;
  }
}

TEST(Columns, BackToBytes) {
  struct Case {
    std::string line;
    uint32_t column;
    ColumnUnit unit;
    std::size_t byte;
  };
  const Case cases[] = {
      {"caf\xc3\xa9 x", 4, ColumnUnit::kUtf16, 5},
      {"caf\xc3\xa9 x", 4, ColumnUnit::kUtf8, 3},  // inside é: its start
      {"caf\xc3\xa9 x", 99, ColumnUnit::kUtf16, 7},
      {"\xf0\x9f\x98\x80" "a", 1, ColumnUnit::kUtf16, 0},  // between the surrogates
      {"\xf0\x9f\x98\x80" "a", 2, ColumnUnit::kUtf16, 4},
      {"\xf0\x9f\x98\x80" "a", 3, ColumnUnit::kUtf16, 5},
      {"a\xff" "b", 2, ColumnUnit::kUtf16, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tirvak_front::ByteOfColumn(c.line, c.column, c.unit), c.byte) << c.line << " " << c.column;
  }
  // Every character boundary goes there and back.
  for (const ColumnCase& c : kColumns) {
    for (ColumnUnit unit : {ColumnUnit::kUtf8, ColumnUnit::kUtf16}) {
      uint32_t column = tirvak_front::ColumnOfByte(c.line, c.byte, unit);
      EXPECT_EQ(tirvak_front::ColumnOfByte(c.line, tirvak_front::ByteOfColumn(c.line, column, unit), unit), column);
    }
  }
}

TEST(Offsets, ThroughLineTables) {
  const std::string text = "h\xc3\xa9llo\r\nw\xf0\x9f\x98\x80rld\rend";
  const std::vector<uint32_t> starts = tirvak_front::LineStarts(text);
  struct Case {
    TextPosition position;
    ColumnUnit unit;
    std::size_t offset;
  };
  const Case cases[] = {
      {{0, 2}, ColumnUnit::kUtf16, 3},
      {{0, 9}, ColumnUnit::kUtf16, 6},   // past the line: before its CR LF
      {{1, 3}, ColumnUnit::kUtf16, 13},  // after the pair
      {{1, 5}, ColumnUnit::kUtf8, 13},
      {{2, 1}, ColumnUnit::kUtf16, 18},  // after a lone CR
      {{7, 0}, ColumnUnit::kUtf16, text.size()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tirvak_front::OffsetOf(text, starts, c.position, c.unit), c.offset) << c.position.line;
    if (c.position.line < starts.size() && c.position.column < 9) {
      EXPECT_EQ(tirvak_front::PositionOf(text, starts, c.offset, c.unit), c.position) << c.position.line;
    }
  }
  EXPECT_EQ(tirvak_front::LineText(text, starts, 0), "h\xc3\xa9llo");
  EXPECT_EQ(tirvak_front::LineText(text, starts, 2), "end");
  EXPECT_EQ(tirvak_front::LineText(text, starts, 3), "");
}

}  // namespace
}  // namespace tirvak_test
