// The word check and the suggestion search as every fuzz target calls them:
// buffers of exactly the size passed, so that the sanitizers see a byte
// written past them, and the promises of talv.h checked on every answer.
#pragma once

#include <cstdint>
#include <string>

namespace tirvak_fuzz {

// TALV_CheckWord with an other-word buffer of otherWordSize bytes (none for
// 0). Checks that the result is a set of the word check's bits and that the
// other word ends within its buffer (or, for a word that is empty once
// normalised, is left untouched). Returns the result.
int16_t ProbeCheckWord(int16_t session, const std::string& word, uint16_t otherWordSize);

// How the suggestion buffer is sized.
enum class SuggestRoom : uint8_t {
  kAlwaysEnough,  // 64 * capacity + 1 bytes: must succeed
  kTight,         // a few bytes: may fail with ERR_BUFFER_TOO_SMALL
  kNone,          // a null buffer of size 0
};

// TALV_Suggest with capacity scores and a buffer sized by room. Checks the
// result code and, on success, the layout of the texts: each shorter than
// 64 bytes, no more than capacity of them, no two equal neighbours, one
// score each, and the closing empty string within the buffer.
int16_t ProbeSuggest(int16_t session, const std::string& word, int16_t depth, int16_t capacity,
                     SuggestRoom room, uint8_t tightSize);

}  // namespace tirvak_fuzz
