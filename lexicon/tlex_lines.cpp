#include "lexicon/tlex_lines.h"

#include <cstdlib>
#include <cstring>

#include "tirvak/talv.h"

namespace {

using talv_limits::kLexLineLength;
using talv_limits::kMaxWordLength;

// The end of the line that starts at p: its first CR or LF, or the end of
// the text. A NUL on the way makes it null (the line does not read back as
// held).
const char* LineEnd(const char* p, const char* end) {
  for (; p < end; ++p) {
    char c = *p;
    if (c == '\n' || c == '\r') return p;
    if (c == '\0') return nullptr;
  }
  return end;
}

// The start of the next line after a line that ends at p: CR LF, a lone CR
// or a lone LF is one line end.
const char* NextLine(const char* p, const char* end) {
  if (p == end) return end;
  if (*p == '\r' && p + 1 < end && p[1] == '\n') return p + 2;
  return p + 1;
}

// The entry line at start: its length up to its line end and its word's.
void Measure(const TLexLines* lines, uint32_t start, uint32_t* lineLength, uint32_t* wordLength) {
  const char* p = lines->text + start;
  const char* end = lines->text + lines->size;
  const char* stop = p;
  while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
  *lineLength = static_cast<uint32_t>(stop - p);
  const auto* tab = static_cast<const char*>(std::memchr(p, '\t', *lineLength));
  *wordLength = tab != nullptr ? static_cast<uint32_t>(tab - p) : *lineLength;
}

// Compares a word of known length with a NUL-terminated one, as unsigned
// bytes (StrCompare's order).
int CompareWord(const char* word, uint32_t length, const char* other) {
  for (uint32_t i = 0; i < length; ++i) {
    auto a = static_cast<unsigned char>(word[i]);
    auto b = static_cast<unsigned char>(other[i]);
    if (a != b) return a < b ? -1 : 1;  // a NUL in other is below any byte
  }
  return other[length] == '\0' ? 0 : -1;
}

// Compares two words of known length as unsigned bytes.
int CompareWords(const char* a, uint32_t aLength, const char* b, uint32_t bLength) {
  uint32_t n = aLength < bLength ? aLength : bLength;
  int c = std::memcmp(a, b, n);
  if (c != 0) return c;
  return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

}  // namespace

TLexLinesResult TLex_LinesMake(char* text, uint32_t size, uint32_t firstEntryLine, TLexLines* lines) {
  *lines = TLexLines{};
  const char* end = text + size;
  // First pass: are the lines fit to be searched in place, and how many?
  int32_t count = 0;
  int32_t wordCount = 0;
  const char* previous = nullptr;
  uint32_t previousLength = 0;
  for (const char* p = text + firstEntryLine; p < end;) {
    const char* stop = LineEnd(p, end);
    if (stop == nullptr || stop - p > static_cast<std::ptrdiff_t>(kLexLineLength)) {
      return TLexLinesResult::kNotInPlace;
    }
    auto length = static_cast<uint32_t>(stop - p);
    if (length > 0 && p[0] != '#') {
      const auto* tab = static_cast<const char*>(std::memchr(p, '\t', length));
      auto wordLength = tab != nullptr ? static_cast<uint32_t>(tab - p) : length;
      if (previous != nullptr && CompareWords(previous, previousLength, p, wordLength) > 0) {
        return TLexLinesResult::kNotInPlace;
      }
      previous = p;
      previousLength = wordLength;
      if (count == INT32_MAX) return TLexLinesResult::kNotInPlace;
      ++count;
      char action = tab == nullptr ? static_cast<char>(TALV_ACTION_IGNORE)
                    : tab + 1 < stop ? tab[1]
                                     : '\0';
      wordCount += action == 'e' || action == 'i' ? 1 : 0;
    }
    p = NextLine(stop, end);
  }
  lines->starts = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * (count > 0 ? count : 1)));
  lines->wordEntries = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (wordCount > 0 ? wordCount : 1)));
  if (lines->starts == nullptr || lines->wordEntries == nullptr) {
    std::free(lines->starts);
    std::free(lines->wordEntries);
    *lines = TLexLines{};
    return TLexLinesResult::kOutOfMemory;
  }
  // Second pass: where each entry line starts.
  for (const char* p = text + firstEntryLine; p < end;) {
    const char* stop = LineEnd(p, end);
    auto length = static_cast<uint32_t>(stop - p);
    if (length > 0 && p[0] != '#') {
      const auto* tab = static_cast<const char*>(std::memchr(p, '\t', length));
      char action = tab == nullptr ? static_cast<char>(TALV_ACTION_IGNORE)
                    : tab + 1 < stop ? tab[1]
                                     : '\0';
      if (action == 'e' || action == 'i') lines->wordEntries[lines->wordEntryCount++] = lines->count;
      lines->starts[lines->count++] = static_cast<uint32_t>(p - text);
    }
    p = NextLine(stop, end);
  }
  lines->text = text;
  lines->size = size;
  return TLexLinesResult::kMade;
}

void TLex_LinesFree(TLexLines* lines) {
  std::free(lines->text);
  std::free(lines->starts);
  std::free(lines->wordEntries);
  *lines = TLexLines{};
}

void TLex_LinesEntry(const TLexLines* lines, int32_t i, char word[kLexLineLength + 1],
                     char action[talv_limits::kWordBufferSize + 1]) {
  uint32_t start = lines->starts[i];
  uint32_t lineLength;
  uint32_t wordLength;
  Measure(lines, start, &lineLength, &wordLength);
  const char* line = lines->text + start;
  std::memcpy(word, line, wordLength);
  word[wordLength] = '\0';
  if (wordLength == lineLength) {  // no TAB: a word to accept
    action[0] = static_cast<char>(TALV_ACTION_IGNORE);
    action[1] = '\0';
    return;
  }
  // After the TAB: the action byte, then the other word cut to 63.
  uint32_t rest = lineLength - wordLength - 1;
  if (rest == 0) {
    action[0] = '\0';
    return;
  }
  uint32_t otherLength = rest - 1 < kMaxWordLength ? rest - 1 : static_cast<uint32_t>(kMaxWordLength);
  std::memcpy(action, line + wordLength + 1, 1 + otherLength);
  action[1 + otherLength] = '\0';
}

int32_t TLex_LinesLowerBound(const TLexLines* lines, const char* word) {
  int32_t low = 0;
  int32_t high = lines->count;
  while (low < high) {
    int32_t mid = low + (high - low) / 2;
    uint32_t lineLength;
    uint32_t wordLength;
    Measure(lines, lines->starts[mid], &lineLength, &wordLength);
    if (CompareWord(lines->text + lines->starts[mid], wordLength, word) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

bool TLex_LinesWordIs(const TLexLines* lines, int32_t i, const char* word) {
  uint32_t lineLength;
  uint32_t wordLength;
  Measure(lines, lines->starts[i], &lineLength, &wordLength);
  return CompareWord(lines->text + lines->starts[i], wordLength, word) == 0;
}
