// Phonetic similarity: words that sound alike when spelt by ear.
#pragma once

#include <array>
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

// The code letter that a word's byte gives where it stands, before a repeat
// of the letter before it is dropped: by a two-byte rule with the byte after
// it (next, the NUL at the end of the word), else by its own letter code, a
// vowel only at the start of the word (atStart). 0 when it gives none. A
// word's code is the letters of its bytes in turn, each that is not 0 and
// not the last one kept.
// Inline: the segment gate asks about thousands of keys.
inline unsigned char PhoneticLetter(unsigned char byte, unsigned char next, bool atStart);

// Whether PhoneticLetter of byte may depend on the byte after it.
inline bool PhoneticLetterLooksAhead(unsigned char byte);

// 0 unless both words have the same phonetic code; then the share of their
// bytes that the two words have in common, from 0 to 100 (100 for identical
// words). Two empty words score 0, like every pair that holds no word.
// Reads each word only up to its NUL and needs no buffer of its own.
int16_t phoneticScore(const char* misspelled, const char* candidate);

namespace phonetic_internal {

// The code letter of each byte on its own (0 for bytes that add nothing),
// and whether a two-byte rule starts with the byte.
extern const std::array<uint8_t, 256> kLetterCode;
extern const std::array<bool, 256> kStartsRule;
// PhoneticLetter of a byte that starts a rule.
unsigned char LetterByRule(unsigned char byte, unsigned char next, bool atStart);

}  // namespace phonetic_internal

inline unsigned char PhoneticLetter(unsigned char byte, unsigned char next, bool atStart) {
  if (phonetic_internal::kStartsRule[byte]) return phonetic_internal::LetterByRule(byte, next, atStart);
  unsigned char code = phonetic_internal::kLetterCode[byte];
  // A vowel counts only as the first character of the word.
  return code == 'a' && !atStart ? 0 : code;
}

inline bool PhoneticLetterLooksAhead(unsigned char byte) { return phonetic_internal::kStartsRule[byte]; }
