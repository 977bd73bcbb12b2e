#include "host/sentence_reader.h"

#include <array>
#include <cstring>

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
constexpr uint8_t kFirstEndState = 6;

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

int32_t readSentence(CheckedText& text, char* buffer, int32_t max) {
  // nextTextByte, with the checks of the end and of the gap made once for
  // the whole sentence: the reader takes every byte of the text.
  int32_t n = 0;
  const int32_t left = text.textLength - text.readPos;
  const int32_t limit = left < max ? left : max;
  const unsigned char* from = text.textBytes + text.readPos + text.gap;
  uint8_t state = 0;
  while (n < limit) {
    const unsigned char byte = from[n];
    buffer[n++] = static_cast<char>(byte);
    state = kNextState[kClassOf[byte]][state];
    if (state >= kFirstEndState) break;
  }
  // Bytes that are read move down next to the text before them.
  if (text.gap != 0) std::memcpy(text.textBytes + text.readPos, buffer, static_cast<std::size_t>(n));
  text.readPos += n;
  return n;
}
