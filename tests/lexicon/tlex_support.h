// Scratch text lexicons for tests, and their lists read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lexicon/tlex.h"

namespace tirvak_test {

// A zero-filled lexicon, closed when the test ends.
struct ScratchLex {
  TLex lex{};
  ~ScratchLex() { TLex_Close(&lex); }
  TLex* operator->() { return &lex; }
};

// The list as "word<TAB>action string" items, in table order.
inline std::vector<std::string> EntriesOf(const TLex& lex) {
  std::vector<std::string> entries;
  for (int32_t i = 0; i < lex.entries.count; ++i) {
    entries.push_back(std::string(lex.entries.items[i].word) + "\t" + lex.entries.items[i].action);
  }
  return entries;
}

// What TLex_Get copies out, as one string.
inline std::string CopiedOut(const TLex& lex) {
  uint32_t size = 0;
  TLex_GetSize(&lex, &size);
  std::string buffer(size, '\x7f');
  int32_t count = TLex_Get(&lex, buffer.data(), size);
  return count < 0 ? std::string("error") : buffer;
}

}  // namespace tirvak_test
