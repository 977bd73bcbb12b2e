#include "host/sentence_reader.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/checked_text.h"

namespace {

// The states of the reader: 0 at the start or after anything that does not
// matter, 1 after a first letter, 2 inside a word, 3 after a word and a
// closer, 4 after a word (and closers) and an end mark, 5 after an end mark
// and a closer. States 6, 7 and 8 end the sentence: a blank or line break in
// state 4 or 5, a line break anywhere else.
constexpr int kStates = 9;
constexpr uint8_t kNextState[7][kStates] = {
    // state:  0  1  2  3  4  5  6  7  8
    /* letter */ {1, 2, 2, 0, 0, 0, 1, 0, 1},
    /* digit  */ {0, 2, 2, 0, 0, 0, 0, 0, 0},
    /* closer */ {0, 3, 3, 3, 5, 5, 0, 0, 0},
    /* end    */ {0, 4, 4, 4, 0, 0, 0, 0, 0},
    /* blank  */ {0, 0, 0, 0, 6, 6, 0, 0, 0},
    /* break  */ {7, 7, 7, 7, 6, 6, 0, 8, 7},
    /* other  */ {0, 0, 0, 0, 0, 0, 0, 0, 0},
};
constexpr uint8_t kAfterEndMark = 4;
constexpr uint8_t kAfterEndMarkAndCloser = 5;

constexpr bool IsSeparator(SentenceClass c) { return c == kSentenceBlank || c == kSentenceLineBreak; }

}  // namespace

namespace {

constexpr SentenceClass ClassOf(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return kSentenceLetter;
  if (byte >= '0' && byte <= '9') return kSentenceDigit;
  switch (byte) {
    case '"':
    case '\'':
    case ')': return kSentenceCloser;
    case '.':
    case '?':
    case '!': return kSentenceEndMark;
    case ' ':
    case '\t': return kSentenceBlank;
    case '\r':
    case '\n': return kSentenceLineBreak;
    default: return kSentenceOther;
  }
}

constexpr auto kClassOf = [] {
  std::array<uint8_t, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) classes[byte] = ClassOf(static_cast<unsigned char>(byte));
  return classes;
}();

// The next state for each state and byte: the two tables in one.
constexpr auto kTransition = [] {
  std::array<std::array<uint8_t, 256>, kStates> next{};
  for (int state = 0; state < kStates; ++state) {
    for (int byte = 0; byte < 256; ++byte) next[state][byte] = kNextState[kClassOf[byte]][state];
  }
  return next;
}();

}  // namespace

SentenceClass sentenceClass(unsigned char byte) { return static_cast<SentenceClass>(kClassOf[byte]); }

int nextTextByte(CheckedText& text) {
  if (text.readPos >= text.textLength) return -1;
  const unsigned char byte = text.textBytes[text.readPos + text.gap];
  // Bytes that are read move down next to the text before them.
  if (text.gap != 0) text.textBytes[text.readPos] = byte;
  ++text.readPos;
  return byte;
}

int skipSeparators(CheckedText& text) {
  for (;;) {
    const int byte = nextTextByte(text);
    if (byte < 0) return 0;
    if (!IsSeparator(sentenceClass(static_cast<unsigned char>(byte)))) {
      --text.readPos;
      return 1;
    }
  }
}

namespace {

constexpr bool IsSeparatorByte(unsigned char byte) { return IsSeparator(static_cast<SentenceClass>(kClassOf[byte])); }

// The offset of the first blank or line break in bytes[from, end), or end.
// Every such byte is at most 0x20, so eight bytes at a time are searched for
// one at most 0x20 first (the lowest such byte of the eight is found exactly;
// bytes from 0x80 up never count).
int32_t FindSeparator(const unsigned char* bytes, int32_t from, int32_t end) {
  int32_t at = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    while (end - at >= 8) {
      uint64_t eight;
      std::memcpy(&eight, bytes + at, sizeof eight);
      uint64_t low = (eight - kOnes * 0x21) & ~eight & kHighBits;
      while (low != 0) {
        const int32_t candidate = at + std::countr_zero(low) / 8;
        if (IsSeparatorByte(bytes[candidate])) return candidate;
        // A control byte other than a separator: look on after it.
        low &= low - 1;
        // Bits above a true hit may be false; they are checked one by one.
      }
      at += 8;
    }
  }
  while (at < end && !IsSeparatorByte(bytes[at])) ++at;
  return at;
}

// The bytes after which alone a sentence can end: line breaks and end marks.
constexpr auto kBreakOrEndMark = [] {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[byte] = kClassOf[byte] == kSentenceLineBreak || kClassOf[byte] == kSentenceEndMark;
  }
  return table;
}();

// The offset of the first line break or end mark in bytes[from, end), or
// end. Such bytes are rare in a text (one in forty or so): sixteen bytes at
// a time are compared with all five.
int32_t FindBreakOrEndMark(const unsigned char* bytes, int32_t from, int32_t end) {
  int32_t at = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i period = _mm_set1_epi8('.');
  const __m128i question = _mm_set1_epi8('?');
  const __m128i exclamation = _mm_set1_epi8('!');
  while (end - at >= 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(sixteen, cr), _mm_cmpeq_epi8(sixteen, lf));
    const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(sixteen, period), _mm_cmpeq_epi8(sixteen, question)),
                                       _mm_cmpeq_epi8(sixteen, exclamation));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(breaks, marks)));
    if (found != 0) return at + std::countr_zero(found);
    at += 16;
  }
#endif
  while (at < end && !kBreakOrEndMark[bytes[at]]) ++at;
  return at;
}

// The reader's state after the bytes [from, to) read from state 0.
uint8_t StateAfter(const unsigned char* bytes, int32_t from, int32_t to) {
  uint8_t state = 0;
  for (int32_t i = from; i < to; ++i) state = kTransition[state][bytes[i]];
  return state;
}

}  // namespace

bool IsSentenceSeparator(unsigned char byte) { return IsSeparatorByte(byte); }

int32_t SentenceLength(const unsigned char* from, int32_t available, int32_t max) {
  // The table, run byte by byte from state 0, ends a sentence only at a
  // blank or line break: at every line break, and at a blank that follows
  // an end mark (or an end mark and closers) after a word. A blank that does
  // not end the sentence puts the reader back in state 0. So the reader
  // looks only at line breaks and end marks, and runs the table over the
  // token (the bytes between two separators) of each end mark.
  const int32_t limit = available < max ? available : max;
  int32_t at = 0;
  for (;;) {
    at = FindBreakOrEndMark(from, at, limit);
    if (at == limit) return limit;
    if (sentenceClass(from[at]) == kSentenceLineBreak) return at + 1;
    int32_t tokenStart = at;
    while (tokenStart > 0 && !IsSeparatorByte(from[tokenStart - 1])) --tokenStart;
    const int32_t tokenEnd = FindSeparator(from, at + 1, limit);
    if (tokenEnd == limit) return limit;
    if (sentenceClass(from[tokenEnd]) == kSentenceLineBreak) return tokenEnd + 1;
    const uint8_t state = StateAfter(from, tokenStart, tokenEnd);
    if (state == kAfterEndMark || state == kAfterEndMarkAndCloser) return tokenEnd + 1;
    at = tokenEnd + 1;
  }
}

int32_t readSentence(CheckedText& text, char* buffer, int32_t max) {
  const unsigned char* from = text.textBytes + text.readPos + text.gap;
  const int32_t n = SentenceLength(from, text.textLength - text.readPos, max);
  std::memcpy(buffer, from, static_cast<std::size_t>(n));
  // Bytes that are read move down next to the text before them.
  if (text.gap != 0) std::memcpy(text.textBytes + text.readPos, buffer, static_cast<std::size_t>(n));
  text.readPos += n;
  return n;
}
