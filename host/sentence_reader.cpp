#include "host/sentence_reader.h"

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

constexpr bool IsSeparator(SentenceClass c) { return c == kSentenceBlank || c == kSentenceLineBreak; }

}  // namespace

SentenceClass sentenceClass(unsigned char byte) {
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

uint8_t SentenceNextState(uint8_t state, unsigned char byte) {
  return kNextState[sentenceClass(byte)][state];
}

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
  uint8_t state = 0;
  int32_t n = 0;
  while (n < max) {
    const int byte = nextTextByte(text);
    if (byte < 0) break;
    buffer[n++] = static_cast<char>(byte);
    state = SentenceNextState(state, static_cast<unsigned char>(byte));
    if (SentenceEnded(state)) break;
  }
  return n;
}
