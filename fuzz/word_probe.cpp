#include "fuzz/word_probe.h"

#include <cstring>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "tirvak/talv.h"

namespace tirvak_fuzz {

namespace {

// The bits TALV_CheckWord may answer with; the end of a block and a doubled
// word belong to the block check alone.
constexpr int16_t kWordCheckBits = CHECK_MISSPELLED | CHECK_AUTO_CHANGE |
                                   CHECK_CONDITIONAL_CHANGE | CHECK_UNCAPPED | CHECK_MIXED_CASE |
                                   CHECK_MIXED_DIGITS;

constexpr std::size_t kMaxSuggestionLength = 63;

}  // namespace

int16_t ProbeCheckWord(int16_t session, const std::string& word, uint16_t otherWordSize) {
  std::unique_ptr<char[]> other(otherWordSize > 0 ? new char[otherWordSize] : nullptr);
  if (otherWordSize > 0) std::memset(other.get(), 0x7f, otherWordSize);
  int16_t result = TALV_CheckWord(session, word.c_str(), other.get(), otherWordSize);
  FUZZ_CHECK(result >= 0);
  FUZZ_CHECK((result & ~kWordCheckBits) == 0);
  if (otherWordSize > 0) {
    // A word that is empty once normalised leaves the other word untouched.
    bool untouched = true;
    for (uint16_t i = 0; i < otherWordSize; ++i) untouched = untouched && other[i] == 0x7f;
    FUZZ_CHECK(untouched || std::memchr(other.get(), '\0', otherWordSize) != nullptr);
  }
  return result;
}

int16_t ProbeSuggest(int16_t session, const std::string& word, int16_t depth, int16_t capacity,
                     SuggestRoom room, uint8_t tightSize) {
  int32_t wanted = capacity > 0 ? capacity : 0;
  int32_t size = room == SuggestRoom::kAlwaysEnough ? 64 * wanted + 1
                 : room == SuggestRoom::kTight     ? tightSize
                                                   : 0;
  std::unique_ptr<char[]> buffer(size > 0 ? new char[size] : nullptr);
  if (size > 0) std::memset(buffer.get(), 0x7f, static_cast<std::size_t>(size));
  // One more score than asked for, marked, to see that none is written past
  // the capacity.
  constexpr int16_t kUnwritten = INT16_MIN;
  std::unique_ptr<int16_t[]> scores(new int16_t[wanted + 1]);
  for (int32_t i = 0; i <= wanted; ++i) scores[i] = kUnwritten;

  int16_t result =
      TALV_Suggest(session, word.c_str(), depth, buffer.get(), size, scores.get(), capacity);
  FUZZ_CHECK(result == 0 || result == ERR_BUFFER_TOO_SMALL || result == ERR_OUT_OF_MEMORY);
  if (room == SuggestRoom::kAlwaysEnough) FUZZ_CHECK(result == 0);
  FUZZ_CHECK(scores[wanted] == kUnwritten);
  if (result != 0 || size == 0) return result;

  // Texts one after another, each with its NUL, then an empty one.
  int32_t at = 0;
  int32_t texts = 0;
  std::string previous;
  for (;;) {
    FUZZ_CHECK(at < size);
    const char* text = buffer.get() + at;
    const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(size - at));
    FUZZ_CHECK(nul != nullptr);
    auto length = static_cast<int32_t>(static_cast<const char*>(nul) - text);
    if (length == 0) break;
    FUZZ_CHECK(static_cast<std::size_t>(length) <= kMaxSuggestionLength);
    FUZZ_CHECK(texts < wanted);
    FUZZ_CHECK(scores[texts] != kUnwritten);
    FUZZ_CHECK(texts == 0 || previous != text);
    previous = text;
    ++texts;
    at += length + 1;
  }
  FUZZ_CHECK(texts == wanted || scores[texts] == kUnwritten);
  return result;
}

}  // namespace tirvak_fuzz
