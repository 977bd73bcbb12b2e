// File names of the lexicons the commands open: a path prefix put directly
// before a script's name, and the companion text lexicon of a language
// lexicon.
#pragma once

#include <cstddef>

#include "host/host_state.h"

// A full file name: the prefix (which ends with its own '/'), then the name,
// cut to fit the buffer.
struct LexiconFileName {
  char text[host_limits::kNameBufferSize] = {};
  // The bytes left for a name after the prefix, its NUL included.
  std::size_t roomAfter() const;
  std::size_t prefixLength = 0;
  void setPrefix(const char* prefix);
  // Puts name after the prefix, cut to the room left.
  void setName(const char* name);
  char* nameStart() { return text + prefixLength; }
};

// Turns a language lexicon's file name into its companion's, in place: the
// last five characters become ".TLX" ("en_US1.CLX" gives "en_US.TLX").
// false, and the name unchanged, when it has fewer than five characters.
bool MakeCompanionName(char* fileName);

// Opens the language lexicon from a full file name and its companion, sets
// the language and whether phonetic suggestions are made; returns the new
// langLexId (an error code when the open failed).
int16_t setLanguageLexicon(char* path, int16_t language);
