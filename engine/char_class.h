// Character classes and case mapping of code page 1252, from one fixed table.
// No locale or platform character service is consulted.
#pragma once

#include <array>
#include <cstdint>

enum : uint8_t {
  CC_LETTER = 0x01,
  CC_DIGIT = 0x02,
  CC_PUNCT = 0x04,
  CC_SPACE = 0x08,
  CC_LOWER = 0x10,  // always with CC_LETTER
  CC_UPPER = 0x20,  // always with CC_LETTER
};

// The class bits of each byte value.
extern const std::array<uint8_t, 256> charClass;

// Each byte's unaccented lower-case base letter, or 0 when it has none. Read
// by the typographical similarity only.
extern const std::array<uint8_t, 256> baseLetter;

inline uint8_t CharClassOf(unsigned char c) { return charClass[c]; }
inline bool IsLetter(unsigned char c) { return (charClass[c] & CC_LETTER) != 0; }
inline bool IsDigit(unsigned char c) { return (charClass[c] & CC_DIGIT) != 0; }
inline bool IsPunct(unsigned char c) { return (charClass[c] & CC_PUNCT) != 0; }
inline bool IsSpace(unsigned char c) { return (charClass[c] & CC_SPACE) != 0; }
inline bool IsLower(unsigned char c) { return (charClass[c] & CC_LOWER) != 0; }
inline bool IsUpper(unsigned char c) { return (charClass[c] & CC_UPPER) != 0; }

// Both apostrophes: the ASCII one and the right single quotation mark.
inline bool IsApostrophe(unsigned char c) { return c == 0x27 || c == 0x92; }

// Each letter's partner of the other case, the byte itself for any other:
// letters sit 0x20 apart (0xDF pairs with 0xFF), but for the oe ligature
// (0x8C and 0x9C).
extern const std::array<uint8_t, 256> casePartner;

inline unsigned char ToLower(unsigned char c) { return IsUpper(c) ? casePartner[c] : c; }
inline unsigned char ToUpper(unsigned char c) { return IsLower(c) ? casePartner[c] : c; }
