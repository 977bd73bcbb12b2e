#include "lexicon/tlex_lines.h"

#include <cstdlib>
#include <cstring>

#include "engine/char_class.h"
#include "tirvak/talv.h"

namespace {

using talv_limits::kLexLineLength;
using talv_limits::kMaxWordLength;

// The end of the line that starts at p: its first CR or LF, or the end of
// the text (which holds no NUL).
const char* LineEnd(const char* p, const char* end) {
  const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
  const char* stop = lf != nullptr ? lf : end;
  const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(stop - p)));
  return cr != nullptr ? cr : stop;
}

// The start of the next line after a line that ends at p: CR LF, a lone CR
// or a lone LF is one line end.
const char* NextLine(const char* p, const char* end) {
  if (p == end) return end;
  if (*p == '\r' && p + 1 < end && p[1] == '\n') return p + 2;
  return p + 1;
}

// Entry i's line length and word length.
void Measure(const TLexLines* lines, int32_t i, uint32_t* lineLength, uint32_t* wordLength) {
  *lineLength = lines->lengths[i] >> 8;
  *wordLength = lines->lengths[i] & 0xFF;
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

// The two bits of the filter that stand for a word: a hash of its bytes in
// lower case, mixed so that both halves of it are spread.
struct FilterBits {
  uint32_t first;
  uint32_t second;
};

FilterBits FilterBitsOf(const char* word, uint32_t length, uint32_t mask) {
  uint64_t h = 0xcbf29ce484222325u;
  for (uint32_t i = 0; i < length; ++i) {
    h ^= ToLower(static_cast<unsigned char>(word[i]));
    h *= 0x100000001b3u;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  return {static_cast<uint32_t>(h) & mask, static_cast<uint32_t>(h >> 32) & mask};
}

bool FilterHas(const uint64_t* filter, uint32_t bit) { return (filter[bit >> 6] >> (bit & 63) & 1) != 0; }

// Eight bits or more for each entry, in a power of two (at least 1,024):
// with two bits each, about one absent word in fifty still needs a search.
void MakeFilter(TLexLines* lines) {
  uint64_t bits = 1024;
  while (bits < uint64_t{8} * static_cast<uint64_t>(lines->count)) bits *= 2;
  lines->filter = static_cast<uint64_t*>(std::calloc(bits / 64, sizeof(uint64_t)));
  if (lines->filter == nullptr) return;  // every word then needs a search
  lines->filterMask = static_cast<uint32_t>(bits - 1);
  for (int32_t i = 0; i < lines->count; ++i) {
    uint32_t lineLength;
    uint32_t wordLength;
    Measure(lines, i, &lineLength, &wordLength);
    FilterBits at = FilterBitsOf(lines->text + lines->starts[i], wordLength, lines->filterMask);
    lines->filter[at.first >> 6] |= uint64_t{1} << (at.first & 63);
    lines->filter[at.second >> 6] |= uint64_t{1} << (at.second & 63);
  }
}

}  // namespace

void TLex_LinesHold(char* text, uint32_t size, uint32_t firstEntryLine, TLexLines* lines) {
  *lines = TLexLines{};
  lines->text = text;
  lines->size = size;
  lines->firstEntryLine = firstEntryLine < size ? firstEntryLine : size;
}

TLexLinesResult TLex_LinesScan(TLexLines* lines) {
  if (lines->scanned) return TLexLinesResult::kMade;
  char* text = lines->text;
  uint32_t size = lines->size;
  uint32_t firstEntryLine = lines->firstEntryLine;
  const char* end = text + size;
  // A NUL ends a line's text where it stands: such a file is read line by line.
  if (std::memchr(text, '\0', size) != nullptr) return TLexLinesResult::kNotInPlace;
  const char* previous = nullptr;
  uint32_t previousLength = 0;
  int32_t room = 0;
  int32_t wordRoom = 0;
  auto fail = [&](TLexLinesResult result) {
    std::free(lines->starts);
    std::free(lines->lengths);
    std::free(lines->wordEntries);
    std::free(lines->filter);
    lines->filter = nullptr;
    lines->starts = nullptr;
    lines->lengths = nullptr;
    lines->wordEntries = nullptr;
    lines->count = 0;
    lines->wordEntryCount = 0;
    return result;
  };
  for (const char* p = text + firstEntryLine; p < end;) {
    const char* stop = LineEnd(p, end);
    auto length = static_cast<uint32_t>(stop - p);
    if (length > kLexLineLength) return fail(TLexLinesResult::kNotInPlace);
    if (length > 0 && p[0] != '#') {
      const auto* tab = static_cast<const char*>(std::memchr(p, '\t', length));
      auto wordLength = tab != nullptr ? static_cast<uint32_t>(tab - p) : length;
      // Entries must already stand in table order.
      if (previous != nullptr && CompareWords(previous, previousLength, p, wordLength) > 0) {
        return fail(TLexLinesResult::kNotInPlace);
      }
      previous = p;
      previousLength = wordLength;
      if (lines->count == room || lines->wordEntryCount == wordRoom) {
        if (room > INT32_MAX / 4) return fail(TLexLinesResult::kNotInPlace);
        int32_t grown = room == 0 ? 1024 : room * 2;
        auto* starts = static_cast<uint32_t*>(std::realloc(lines->starts, sizeof(uint32_t) * grown));
        if (starts != nullptr) lines->starts = starts;
        auto* lengths = static_cast<uint16_t*>(std::realloc(lines->lengths, sizeof(uint16_t) * grown));
        if (lengths != nullptr) lines->lengths = lengths;
        auto* words = static_cast<int32_t*>(std::realloc(lines->wordEntries, sizeof(int32_t) * grown));
        if (words != nullptr) lines->wordEntries = words;
        if (starts == nullptr || lengths == nullptr || words == nullptr) {
          return fail(TLexLinesResult::kOutOfMemory);
        }
        room = grown;
        wordRoom = grown;
      }
      char action = tab == nullptr ? static_cast<char>(TALV_ACTION_IGNORE)
                    : tab + 1 < stop ? tab[1]
                                     : '\0';
      if (action == 'e' || action == 'i') lines->wordEntries[lines->wordEntryCount++] = lines->count;
      lines->lengths[lines->count] = static_cast<uint16_t>((length << 8) | wordLength);
      lines->starts[lines->count++] = static_cast<uint32_t>(p - text);
    }
    p = NextLine(stop, end);
  }
  MakeFilter(lines);
  lines->scanned = true;
  return TLexLinesResult::kMade;
}

void TLex_LinesFree(TLexLines* lines) {
  std::free(lines->text);
  std::free(lines->starts);
  std::free(lines->lengths);
  std::free(lines->wordEntries);
  std::free(lines->filter);
  *lines = TLexLines{};
}

void TLex_LinesEntry(const TLexLines* lines, int32_t i, char word[kLexLineLength + 1],
                     char action[talv_limits::kWordBufferSize + 1]) {
  uint32_t start = lines->starts[i];
  uint32_t lineLength;
  uint32_t wordLength;
  Measure(lines, i, &lineLength, &wordLength);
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
    Measure(lines, mid, &lineLength, &wordLength);
    if (CompareWord(lines->text + lines->starts[mid], wordLength, word) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

bool TLex_LinesMayHold(const TLexLines* lines, const char* word) {
  if (lines->filter == nullptr) return true;
  FilterBits at = FilterBitsOf(word, static_cast<uint32_t>(std::strlen(word)), lines->filterMask);
  return FilterHas(lines->filter, at.first) && FilterHas(lines->filter, at.second);
}

bool TLex_LinesWordIs(const TLexLines* lines, int32_t i, const char* word) {
  uint32_t lineLength;
  uint32_t wordLength;
  Measure(lines, i, &lineLength, &wordLength);
  return CompareWord(lines->text + lines->starts[i], wordLength, word) == 0;
}
