// Lexicon slots: each open lexicon of a session, compressed (read-only) or
// text (editable), under its id 0 to 31. The slot number is also the lookup
// order: the lowest slot that holds a word decides for it.
#pragma once

#include <cstdint>

#include "lexicon/clex.h"
#include "lexicon/tlex.h"

enum : int16_t {
  kLexKindCompressed = 0,
  kLexKindText = 1,
};

struct LexSlot {
  int16_t kind;        // kLexKindCompressed or kLexKindText; never changes while open
  int16_t language;    // two ASCII letters, first in the high byte
  CLex compressed;     // the body when kind is kLexKindCompressed
  TLex text;           // the body when kind is kLexKindText
};
