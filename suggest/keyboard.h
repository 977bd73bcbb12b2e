// Which keys sit next to each other on the keyboard a language is typed on:
// a finger that slips types a neighbouring key, so such a substitution is a
// likely typing error. Each language has its layout (QWERTZ in German,
// AZERTY in French, the Spanish, Portuguese, Nordic and Italian keys beside
// the home row); English and any language without one of its own use QWERTY.
#pragma once

#include <cstdint>

// Where each character's key sits on one layout. A letter with a key of its
// own (n with tilde on a Spanish keyboard) sits there; any other letter sits
// on its base letter's key (e with acute on an English keyboard sits on e).
struct KeyboardLayout {
  int8_t row[256];
  int8_t column[256];  // -1 in row and column: no key
  char letters[48];    // the small letters with keys of their own, NUL-terminated
};

const KeyboardLayout& QwertyKeyboard();

// The layout of a language id (two ASCII letters, the first in the high
// byte); QWERTY for English and any language not known here.
const KeyboardLayout& KeyboardOfLanguage(int16_t language);

// True when the code page 1252 characters a and b, in either case, sit on
// neighbouring keys of layout, in the same row or the rows just above and
// below; false for characters on the same key and characters with no key.
bool AreNeighbourKeys(const KeyboardLayout& layout, uint8_t a, uint8_t b);
