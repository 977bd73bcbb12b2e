// The command layer's own rules, tested in-process: reading the parameter
// count and numbers, reading options file values and lines, the suggestion
// cut, companion names, movable memory and the resource script reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/callback.h"
#include "host/lexicon_names.h"
#include "host/options_entries.h"
#include "host/options_file.h"
#include "host/suggestion_filter.h"
#include "platform/movable_memory.h"
#include "tools/rc/resource_script.h"

namespace {

TEST(ParamCount, ReadsAsAScriptWritesIt) {
  struct Case {
    const char* text;
    int16_t expected;
  } cases[] = {
      {"2", 2},    {"  2", 2},   {"\t 2", 2},     {"+2", 2},   {"2abc", 2}, {"", 0},
      {"abc", 0},  {"-3", -3},   {"+-2", 0},      {"-", 0},    {"65537", 1}, {"32768", -32768},
      {"0012", 12}, {" \n2", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseParamCount(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberConversion, TruncatesTowardZeroAndKeepsTheLowBits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {
      {5.9, 5},
      {-5.9, -5},
      {std::nan(""), 0},
      {inf, 0},
      {-inf, 0},
      {1e300, 0},  // a multiple of 2^32
      {4294967296.0 + 7, 7},
      {2147483650.0, static_cast<int32_t>(0x80000002u)},
      {-1, -1},
      {-4294967297.0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberToInt32(c.value), c.expected) << c.value;
  EXPECT_EQ(NumberToInt16(65539.0), 3);
  EXPECT_EQ(NumberToInt16(-1.5), -1);
  EXPECT_EQ(NumberToInt16(32768.0), -32768);
}

TEST(OptionsValue, IntegerOrText) {
  struct Case {
    std::string value;
    bool isInteger;
    int32_t integer;
  } cases[] = {
      {"1 000", true, 1000},       {"+5", true, 5},
      {"1-2", true, -12},          {"12a", false, 0},
      {"", true, 0},               {"--1", false, 0},
      {"12345678901", false, 0},   {"2147483648", false, 0},
      {"2147483647", true, 2147483647}, {"-2147483647", true, -2147483647},
      {"\xe9" "7", true, 7},       {"-", true, 0},
      {"en_US1.CLX", false, 0},    {"\t4\r", true, 4},
  };
  for (const Case& c : cases) {
    int32_t integer = 0;
    EXPECT_EQ(ReadIntegerValue(c.value, &integer), c.isInteger) << c.value;
    if (c.isInteger) {
      EXPECT_EQ(integer, c.integer) << c.value;
    }
  }
}

// Reads text into the entry list and describes what it holds for keys.
std::string Entries(const std::string& text, const std::vector<std::string>& keys) {
  OptionsEntriesSetUsable(true);
  ReadOptionsText(text);
  std::string out;
  for (const std::string& key : keys) {
    if (!HasEntry(key)) {
      out += key + ":-;";
    } else if (const std::string* t = getTextEntry(key)) {
      out += key + ":'" + *t + "';";
    } else {
      out += key + ":" + std::to_string(getIntEntry(key, -99)) + ";";
    }
  }
  OptionsEntriesSetUsable(false);
  return out;
}

TEST(OptionsText, CutsLinesIntoEntries) {
  // Each case uses keys of its own: the entry list lives for the process.
  EXPECT_EQ(Entries("A1 = 5\r\nB1 = x y\r\n", {"A1", "B1"}), "A1:5;B1:'x y';");
  // The last line counts only when a line feed ends it.
  EXPECT_EQ(Entries("A2 = 5\r\nB2 = 6", {"A2", "B2"}), "A2:5;B2:-;");
  // An empty value is the integer 0; a line end right after "=" stops.
  EXPECT_EQ(Entries("A3 = \r\nB3 =\r\nC3 = 1\r\n", {"A3", "B3", "C3"}), "A3:0;B3:-;C3:-;");
  // A line without "=" runs on into the next one's key.
  EXPECT_EQ(Entries("junk\r\nA4 = 1\r\n", {"A4", "junk\r\nA4"}), "A4:-;junk\r\nA4:1;");
  // A "=" first in the rest stops the reading.
  EXPECT_EQ(Entries("= 1\r\nA5 = 2\r\n", {"A5"}), "A5:-;");
  // The text ends at a NUL.
  EXPECT_EQ(Entries(std::string("A6 = 1\r\n\0B6 = 2\r\n", 16), {"A6", "B6"}), "A6:1;B6:-;");
  // A "=" at the very end.
  EXPECT_EQ(Entries("A7 =", {"A7"}), "A7:-;");
  // The byte before the line feed is dropped even when it is no CR.
  EXPECT_EQ(Entries("A8 = 1\n", {"A8"}), "A8:0;");
  // A later value of a key replaces the earlier one, also its kind.
  EXPECT_EQ(Entries("A9 = 1\r\nA9 = one\r\n", {"A9"}), "A9:'one';");
}

TEST(OptionsText, KeysAndValuesAreCutTo255Bytes) {
  std::string key(300, 'k');
  std::string value(300, 'v');
  OptionsEntriesSetUsable(true);
  ReadOptionsText(key + " = " + value + "\r\n");
  const std::string* text = getTextEntry(key.substr(0, 255));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, value.substr(0, 255));
  OptionsEntriesSetUsable(false);
}

TEST(OptionsText, ListIsUnusableWhileNoFileIsOpen) {
  OptionsEntriesSetUsable(false);
  setIntEntry("Closed", 3);
  EXPECT_FALSE(HasEntry("Closed"));
  EXPECT_EQ(getIntEntry("Closed", 7), 7);
  EXPECT_EQ(getTextEntry("Closed"), nullptr);
}

struct SuggestionList {
  std::string bytes;
  std::vector<int16_t> scores;
  SuggestionList(std::vector<std::pair<std::string, int16_t>> items) {
    for (auto& [text, score] : items) {
      bytes += text;
      bytes.push_back('\0');
      scores.push_back(score);
    }
    bytes.push_back('\0');
    scores.resize(18);
  }
  std::vector<std::string> passing(const char* repWord = "") const {
    std::vector<std::string> out;
    for (const char* t : PassingSuggestions(bytes.data(), bytes.size(), scores.data(), 18, repWord)) {
      out.emplace_back(t);
    }
    return out;
  }
};

TEST(SuggestionCut, KeepsTheClosePlausibleOnes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SuggestionList({{"a", 90}, {"b", 75}, {"c", 70}, {"d", 69}, {"e", 60}}).passing(),
            (V{"a", "b", "c"}));
  EXPECT_EQ(SuggestionList({{"a", 55}, {"b", 49}}).passing(), (V{"a"}));
  EXPECT_EQ(SuggestionList({{"a", 49}}).passing(), V{});
  EXPECT_EQ(SuggestionList({}).passing(), V{});
  EXPECT_EQ(SuggestionList({{"a", 80}, {"b", 78}, {"c", 70}}).passing("b"), (V{"a", "c"}));
}

TEST(SuggestionCut, StopsAtTheEndOfTheBuffer) {
  std::string unterminated = "abc";
  int16_t scores[18] = {90};
  EXPECT_TRUE(PassingSuggestions(unterminated.data(), unterminated.size(), scores, 18, "").empty());
}

TEST(CompanionName, ReplacesTheLastFiveCharacters) {
  struct Case {
    std::string name;
    bool made;
    std::string companion;
  } cases[] = {
      {"en_US1.CLX", true, "en_US.TLX"},
      {"/a/b/x1.CLX", true, "/a/b/x.TLX"},
      {"abcde", true, ".TLX"},
      {"abcd", false, "abcd"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    char buffer[64] = {};
    c.name.copy(buffer, sizeof buffer - 1);
    EXPECT_EQ(MakeCompanionName(buffer), c.made) << c.name;
    EXPECT_EQ(std::string(buffer), c.companion);
  }
}

TEST(MovableMemory, HandleStaysWhileTheBlockMoves) {
  MovableHandle block = MovableAlloc(4);
  ASSERT_NE(block, nullptr);
  auto* bytes = static_cast<unsigned char*>(MovableLock(block));
  EXPECT_EQ(bytes[0] + bytes[3], 0);  // zero-filled
  std::memcpy(bytes, "abcd", 4);
  EXPECT_EQ(MovableHandleOf(bytes), block);
  EXPECT_FALSE(MovableUnlock(block));
  EXPECT_EQ(MovableReAlloc(block, 100000), block);
  EXPECT_EQ(MovableSize(block), 100000u);
  bytes = static_cast<unsigned char*>(MovableLock(block));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "abcd");
  EXPECT_EQ(bytes[99999], 0);
  EXPECT_EQ(MovableHandleOf(bytes + 1), nullptr);
  MovableUnlock(block);
  EXPECT_EQ(MovableFree(block), nullptr);
  // A freed handle, or one never given out, is refused everywhere.
  EXPECT_EQ(MovableFree(block), block);
  EXPECT_EQ(MovableLock(block), nullptr);
  EXPECT_EQ(MovableSize(block), 0u);
  EXPECT_EQ(MovableReAlloc(block, 8), nullptr);
  int local = 0;
  auto* stranger = reinterpret_cast<MovableHandle>(&local);
  EXPECT_EQ(MovableLock(stranger), nullptr);
  EXPECT_EQ(MovableHandleOf(&local), nullptr);
}

// A host as the callback contract has it: a text block travels as the
// address of a variable holding a movable-memory handle, to the host and
// from it. The host dereferences the pointer and finds a live handle.
struct BlockHost {
  static inline std::string received;
  static inline std::string toSend;
  static inline bool sawLiveHandle = false;

  static intptr_t Callback(intptr_t selector, ...) {
    va_list args;
    va_start(args, selector);
    intptr_t slot = va_arg(args, intptr_t);
    intptr_t type = va_arg(args, intptr_t);
    (void)slot;
    if (selector == HOST_SET_VALUE && type == HOST_TYPE_TEXT_BLOCK) {
      auto* variable = reinterpret_cast<MovableHandle*>(va_arg(args, intptr_t));
      MovableHandle handle = *variable;
      sawLiveHandle = MovableSize(handle) >= 4;
      if (sawLiveHandle) {
        auto* bytes = static_cast<const char*>(MovableLock(handle));
        int32_t length;
        std::memcpy(&length, bytes, 4);
        received.assign(bytes + 4, static_cast<std::size_t>(length));
        MovableUnlock(handle);
      }
    } else if (selector == HOST_GET_VALUE && type == HOST_TYPE_TEXT_BLOCK) {
      (void)va_arg(args, intptr_t);  // the limit
      auto* variable = reinterpret_cast<MovableHandle*>(va_arg(args, intptr_t));
      // The host may grow the block, or put another handle in its place.
      MovableHandle grown = MovableAlloc(4 + toSend.size());
      auto* bytes = static_cast<char*>(MovableLock(grown));
      auto length = static_cast<int32_t>(toSend.size());
      std::memcpy(bytes, &length, 4);
      std::memcpy(bytes + 4, toSend.data(), toSend.size());
      MovableUnlock(grown);
      MovableFree(*variable);
      *variable = grown;
    }
    va_end(args);
    return 0;
  }
};

TEST(HostCallTextBlock, TravelsAsTheAddressOfAHandleVariableBothWays) {
  HostCall host(&BlockHost::Callback);
  MovableHandle block = MovableAlloc(4 + 5);
  auto* bytes = static_cast<char*>(MovableLock(block));
  const int32_t five = 5;
  std::memcpy(bytes, &five, 4);
  std::memcpy(bytes + 4, "hello", 5);
  MovableUnlock(block);
  host.setTextBlock(211, block);
  EXPECT_TRUE(BlockHost::sawLiveHandle);
  EXPECT_EQ(BlockHost::received, "hello");
  MovableFree(block);

  BlockHost::toSend = "a longer text than four bytes";
  MovableHandle read = MovableAlloc(4);
  int32_t length = 0;
  ASSERT_TRUE(host.textBlock(211, 10000000, &read, &length));
  ASSERT_EQ(length, static_cast<int32_t>(BlockHost::toSend.size()));
  bytes = static_cast<char*>(MovableLock(read));
  EXPECT_EQ(std::string(bytes + 4, static_cast<std::size_t>(length)), BlockHost::toSend);
  MovableUnlock(read);
  EXPECT_EQ(MovableFree(read), nullptr);  // the handle the host put in is the live one
}

TEST(ResourceScript, ReadsStringsAndRawData) {
  ResourceScript script;
  std::string error;
  ASSERT_TRUE(ParseResourceScript(
      "// comment\nLANGUAGE 0x09, 0x01\nSTRINGTABLE\nBEGIN\n  10, \"a \"\"b\"\" (c)\"\n"
      "  40, \"*X\"\nEND\nQ7INF RCDATA\nBEGIN\n  \"7CMD\\n\\0\\x41\"\nEND\n",
      &script, &error))
      << error;
  ASSERT_EQ(script.strings.size(), 2u);
  EXPECT_EQ(script.strings[0].id, 10u);
  EXPECT_EQ(script.strings[0].language, 1033);
  EXPECT_EQ(script.strings[0].text, "a \"b\" (c)");
  ASSERT_EQ(script.data.size(), 1u);
  EXPECT_EQ(script.data[0].bytes, std::string("7CMD\n\0A", 7));
}

TEST(ResourceScript, RefusesWhatItCannotRead) {
  for (const char* bad : {"STRINGTABLE BEGIN 10 \"open", "STRINGTABLE BEGIN x, \"a\" END",
                          "X RCDATA BEGIN \"\\q\" END", "LANGUAGE 9", "X RCDATA \"a\"", "#"}) {
    ResourceScript script;
    std::string error;
    EXPECT_FALSE(ParseResourceScript(bad, &script, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
