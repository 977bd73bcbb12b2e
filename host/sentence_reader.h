// The sentence reader of the block commands: cuts the whole text into the
// sentences that are handed to the engine one at a time.
//
// A sentence runs from the first byte after blanks and line breaks to the
// blank or line break that ends it, that byte included: a blank or line
// break after a word and an end mark (with closing quotes or parentheses
// around the mark), or a line break anywhere. A sentence that reaches the
// buffer's size is cut there and the next one starts at the very next byte.
// The reader has its own byte classes: letters and digits are the ASCII
// ones only, so that an accented letter before a period (café.) does not
// end a sentence there.
#pragma once

#include <cstdint>

struct CheckedText;

enum SentenceClass : uint8_t {
  kSentenceLetter = 0,     // A to Z, a to z
  kSentenceDigit = 1,      // 0 to 9
  kSentenceCloser = 2,     // " ' )
  kSentenceEndMark = 3,    // . ? !
  kSentenceBlank = 4,      // space, TAB
  kSentenceLineBreak = 5,  // CR, LF
  kSentenceOther = 6,      // every other byte
};

SentenceClass sentenceClass(unsigned char byte);

// True for the bytes passed over between sentences: blanks and line breaks.
bool IsSentenceSeparator(unsigned char byte);

// The length of the sentence that starts at from (a byte that is no
// separator), with available bytes left in the text: up to and with the
// blank or line break that ends it, or max (or available) bytes when none
// does before.
int32_t SentenceLength(const unsigned char* from, int32_t available, int32_t max);

// The next byte of the text (0 to 255), or -1 at its end.
int nextTextByte(CheckedText& text);

// Passes over blanks and line breaks. 1 with readPos on the first byte of
// another class, 0 at the end of the text.
int skipSeparators(CheckedText& text);

// Reads the next sentence into buffer (at most max bytes) and returns its
// length; 0 at the end of the text.
int32_t readSentence(CheckedText& text, char* buffer, int32_t max);
