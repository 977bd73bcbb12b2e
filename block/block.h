// A text block: a text under check with a cursor at its current word, read
// word by word and edited in place when a word is replaced or deleted.
#pragma once

#include <cstdint>

#include "engine/char_class.h"

struct Block {
  char* text;         // the text bytes, not NUL-terminated
  uint32_t length;    // text bytes in use
  uint32_t size;      // capacity of text; fixed at opening, never reached by an insertion
  uint32_t cursor;    // 0 to length: the current word's first byte, or length at the end
  uint32_t prevWord;  // start of the word read before the current one; >= length: none
  uint16_t ownsText;  // 1: text is the block's own copy, released when the block closes
};

// Letters and digits make words; apostrophes, periods and hyphens join them
// only under the rules of BlockGetWord.
inline bool IsWordChar(unsigned char c) { return (charClass[c] & (CC_LETTER | CC_DIGIT)) != 0; }

// Sets up block over text (length bytes in a buffer of size bytes). With copy
// non-zero the block works in a copy of its own; otherwise in text itself,
// which must hold size writable bytes until the block is closed. The cursor
// goes to the first word. 0, ERR_BUFFER_TOO_SMALL or ERR_OUT_OF_MEMORY.
int16_t BlockOpen(char* text, uint32_t length, uint32_t size, int16_t copy, Block* block);

// Releases the block's own copy of the text, if it has one.
void BlockClose(Block* block);

// Copies the word at or after the cursor into out (outSize bytes, 0 for
// none; at most 63 characters) without moving the cursor. Returns the byte
// after the word (0 to 255; 0 when the word ends the text), or ERR_NOT_FOUND.
int16_t BlockGetWord(const Block* block, char* out, uint32_t outSize);

// BlockGetWord into a whole word buffer, with the word's length in length.
int16_t BlockReadWord(const Block* block, char* out, uint32_t* length);

// The offset of the first word character at or after the cursor, or length.
uint32_t BlockWordStart(const Block* block);

// Moves the cursor past the current word to the next one and remembers the
// current word as the previous one. 0, or ERR_NOT_FOUND at the end.
int16_t BlockNextWord(Block* block);

// BlockNextWord for a caller that has just read the current word with
// BlockGetWord (a whole word buffer) and passes its length, so that the word
// is not read again.
int16_t BlockNextWordAfter(Block* block, uint32_t wordLength);

// 1 when the current word repeats the previous one with only white space or
// unclassified bytes between them, else 0.
int16_t BlockIsDoubled(Block* block, bool caseSensitive);

// BlockIsDoubled for a caller that has both words at hand: current as
// BlockGetWord gives it at the cursor, previous as it gave it at prevWord,
// with the byte it returned after it.
int16_t BlockIsDoubledWith(const Block* block, bool caseSensitive, const char* current,
                           const char* previous, int16_t afterPrevious);

// Puts the cursor at position (at most length) and forgets the previous word.
int16_t BlockSetCursor(Block* block, uint32_t position);

// Removes n bytes at the cursor; ERR_BUFFER_TOO_SMALL when fewer follow it.
int16_t BlockDeleteChars(Block* block, uint32_t n);

// Inserts s at the cursor, which stays at its start; ERR_BUFFER_TOO_SMALL
// (logged) when the text would reach the buffer's size.
int16_t BlockInsertText(Block* block, const char* s);

// Removes the word at the cursor with the white space before it, copies what
// was removed into out (outSize bytes, 0 for none) and moves the cursor to
// the next word. Returns the offset of the removal, or ERR_NOT_FOUND.
int32_t BlockDeleteWord(Block* block, char* out, uint32_t outSize);

// Replaces the word at the cursor by newWord (only the part before its first
// hyphen when newWord has none); the cursor ends on the new word. 0,
// ERR_NOT_FOUND, or ERR_BUFFER_TOO_SMALL with text and cursor unchanged.
int16_t BlockReplaceWord(Block* block, const char* newWord);

// Fills the outputs that are not null; wordCount counts the words of the
// whole text. Returns 0.
int16_t BlockGetInfo(Block* block, uint32_t* length, uint32_t* size, uint32_t* cursor,
                     uint32_t* wordCount);
