// Which segments of a compressed lexicon a suggestion search reads: those
// whose three-byte key scores at least 100 - depth against the misspelled
// word's first three bytes by any of the search's measures. A search meets
// every key of the lexicon, thousands per suggestion, so the typographical
// measure of two three-byte strings is worked out here from tables made for
// the word's first bytes, with the same result as typoScore.
#pragma once

#include <cstdint>

class KeyGate {
 public:
  // For the word (normalised, at least one byte) and depth, with the
  // typographical and the phonetic measure as the options choose.
  void Begin(const char* word, int16_t depth, bool typographical, bool phonetic);

  // Whether the segment with this key (one to three bytes, NUL-terminated)
  // is to be read.
  bool Wanted(const char* key) const;

  // The same, as the compressed-lexicon walk calls it.
  static bool WantedBy(const char* key, void* gate) { return static_cast<const KeyGate*>(gate)->Wanted(key); }

  // typoScore (the word's first three bytes, key) for a word of at least
  // three bytes and a key of exactly three non-NUL bytes.
  int16_t KeyTypoScore(const char* key) const;

 private:
  char prefix_[4] = {};
  uint8_t prefixBase_[3] = {};  // the base letters of the prefix's bytes
  bool fullPrefix_ = false;     // the word has at least three bytes
  int threshold_ = 0;
  bool typographical_ = false;
  bool phonetic_ = false;
  // credit_[i][t]: what typoScore credits the prefix's byte i against byte t
  // at a position where it looks at no neighbour.
  int16_t credit_[3][256] = {};
};
