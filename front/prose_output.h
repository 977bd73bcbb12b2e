// What the filters of the formats share (front/prose_filter.cpp and the
// files beside it): the filtered line as it is built, and the pieces of
// text every format reads the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "front/text_codec.h"

namespace tirvak_front {

// The filtered line as it is built: kept bytes with the positions of the
// user's characters they stand for.
struct ProseOutput {
  const EngineText& in;
  EngineText out;
  bool positions;

  // The output is seldom longer than the line (an entity or a run of markup
  // gives one byte; only split identifiers add blanks): room is made once.
  explicit ProseOutput(const EngineText& text) : in(text), positions(!text.charIndex.empty()) {
    out.bytes.reserve(text.bytes.size());
    if (positions) {
      out.charIndex.reserve(text.bytes.size() + 1);
      out.byteOffset.reserve(text.bytes.size() + 1);
    }
  }

  void keep(std::size_t i, char byte) { put(i, byte); }
  void keep(std::size_t i) { keep(i, in.bytes[i]); }
  // A run of markup from i on: one blank stands for it.
  void drop(std::size_t i) {
    if (out.bytes.empty() || out.bytes.back() != ' ') put(i, ' ');
  }
  void put(std::size_t i, char byte) {
    out.bytes.push_back(byte);
    if (positions) {
      out.charIndex.push_back(in.charIndex[i]);
      out.byteOffset.push_back(in.byteOffset[i]);
    }
  }
  EngineText finish() {
    if (positions) {
      out.charIndex.push_back(in.charIndex.back());
      out.byteOffset.push_back(in.byteOffset.back());
    }
    out.displaced = in.displaced;
    return std::move(out);
  }
};

inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline bool StartsWith(const std::string& text, std::size_t at, std::string_view prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// Whether an address may start at i: only at the start of a token.
inline bool MayStartAddress(const std::string& text, std::size_t i) {
  if (i == 0) return true;
  const char before = text[i - 1];
  return IsBlank(before) || before == '(' || before == '<' || before == '"' || before == '\'' || before == '[';
}

// Prose at a token's start: an address is left out whole, anything else kept.
std::size_t ProseAtTokenStart(const std::string& in, std::size_t i, ProseOutput& out);

// Prose at i: an address (a URL, an e-mail address) is left out whole,
// anything else kept. Returns where the next byte to look at is. Most
// bytes are inside a word: those are kept here, without a call.
inline std::size_t Prose(const std::string& in, std::size_t i, ProseOutput& out) {
  if (MayStartAddress(in, i)) return ProseAtTokenStart(in, i, out);
  out.keep(i);
  return i + 1;
}

// The HTML entity at i, which starts with '&'.
std::size_t EntityAtAmpersand(const std::string& in, std::size_t i, ProseOutput& out);

// An HTML entity at i becomes its character (or a blank when the code page
// has none); returns its length, 0 when no entity stands there.
inline std::size_t Entity(const std::string& in, std::size_t i, ProseOutput& out) {
  return in[i] == '&' ? EntityAtAmpersand(in, i, out) : 0;
}

}  // namespace tirvak_front
