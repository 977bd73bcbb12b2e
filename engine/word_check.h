// The word check: is one word acceptable under an option word and the open
// lexicons of a session, and what is proposed in its place.
#pragma once

#include <cstdint>

struct Session;
struct LexSlot;

// Checks word under options (the session's lexicons and, for the case
// rules, the session's own option word) and returns the check result bits.
// otherWord (otherWordSize bytes, 0 for none) receives the proposed text;
// pieceOffset, when given, the offset of the piece of a hyphenated or
// contracted word that decided the result.
int16_t WordCheck(Session* session, uint32_t options, const char* word, char* otherWord,
                  uint16_t otherWordSize, uint32_t* pieceOffset);

// WordCheck for a word of known length in a whole word buffer (64 bytes)
// that holds NULs from the word's end to at least its 16th byte, as the block
// check reads words: the word need not be measured or copied again to be
// looked up among the checks the session remembers.
int16_t WordCheckInBuffer(Session* session, uint32_t options, const char* buffer, uint32_t length,
                          char* otherWord, uint16_t otherWordSize, uint32_t* pieceOffset);

// Looks word up in every slot with the case rules; the bits of the deciding
// action, or CHECK_MISSPELLED when no lexicon accepts the word.
int16_t LookupAll(Session* session, const char* word, bool caseSensitive, char* otherWord,
                  uint16_t otherWordSize);

// Looks word up in one slot by its kind: the action found (0 to 255), or a
// negative value when the lexicon does not hold the word.
int16_t LookupLex(LexSlot* slot, const char* word, bool caseSensitive, char* otherWord,
                  uint16_t otherWordSize);
