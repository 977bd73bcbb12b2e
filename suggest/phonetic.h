// Phonetic similarity: words that sound alike when spelt by ear.
#pragma once

#include <cstdint>

// Writes the phonetic code of word into code (size bytes, NUL included) and
// returns its length. The code keeps one letter per sound: consonants by
// their group, a vowel only at the start of the word (an upper-case E
// anywhere), no code letter twice in a row; h, w and y vanish. It is never
// longer than the word, so a 64-byte buffer holds the code of any word of the
// engine; a longer code is cut to size - 1 characters. A size of 0 writes
// nothing.
uint32_t phoneticCode(const char* word, char* code, uint32_t size);

// Whether word's phonetic code is code (a whole code, as phoneticCode
// writes it); stops at the first character that differs.
bool HasPhoneticCode(const char* word, const char* code);

// The first letter of the phonetic code of every word that begins with the
// bytes first and second (second may be the NUL), or 0 when it depends on
// the bytes after them (first has no sound of its own).
unsigned char FirstPhoneticLetter(unsigned char first, unsigned char second);

// 0 unless both words have the same phonetic code; then the share of their
// bytes that the two words have in common, from 0 to 100 (100 for identical
// words). Two empty words score 0, like every pair that holds no word.
// Reads each word only up to its NUL and needs no buffer of its own.
int16_t phoneticScore(const char* misspelled, const char* candidate);
