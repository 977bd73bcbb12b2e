// Which segments of a compressed lexicon a suggestion search reads: those
// whose three-byte key scores at least 100 - depth against the misspelled
// word's first three bytes by any of the search's measures. A search meets
// every key of the lexicon, thousands per suggestion, so the typographical
// measure of two three-byte strings is worked out here from tables made for
// the word's first bytes, with the same result as typoScore.
#pragma once

#include <cstdint>

#include "engine/char_class.h"

class KeyGate {
 public:
  // For the word (normalised, at least one byte) and depth, with the
  // typographical and the phonetic measure as the options choose.
  void Begin(const char* word, int16_t depth, bool typographical, bool phonetic);

  // Whether the segment with this key (one to three bytes, NUL-terminated)
  // is to be read.
  bool Wanted(const char* key) const;

  // Wanted for each of count keys packed first byte highest, as the
  // compressed-lexicon walk asks (CLexKeyChooser).
  static void Choose(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* gate);

  // typoScore (the word's first three bytes, key) for a word of at least
  // three bytes and a key of exactly three non-NUL bytes. Inline: the gate
  // asks it for every key.
  int16_t KeyTypoScore(const char* key) const {
    const auto* t = reinterpret_cast<const uint8_t*>(key);
    const uint8_t b0 = baseLetter[t[0]];
    const uint8_t b1 = baseLetter[t[1]];
    const uint8_t b2 = baseLetter[t[2]];
    const uint8_t s0 = prefixBase_[0];
    const uint8_t s1 = prefixBase_[1];
    const uint8_t s2 = prefixBase_[2];
    // Two three-byte strings always span three positions: a swap counts two,
    // and a byte too many in one word leaves one byte of the other over at the
    // end, a position of its own worth 50. Nothing is below zero, so the
    // measure's test for nothing earned changes nothing.
    // The first position looks at the second bytes when its base letters
    // differ.
    if (b0 != s0 && s1 != 0 && b1 != 0) {
      if (b0 == s1 && s0 == b1) return static_cast<int16_t>((120 + credit_[2][t[2]]) / 3);  // swapped
      // The prefix's second byte too many: its third meets the key's second.
      if (b0 == s1) return static_cast<int16_t>((50 + credit_[2][t[1]] + 50) / 3);
      // The key's second byte too many: the prefix's second meets its third.
      if (s0 == b1) return static_cast<int16_t>((50 + credit_[1][t[2]] + 50) / 3);
    }
    int total = credit_[0][t[0]];
    if (b1 != s1 && s2 != 0 && b2 != 0) {
      if (b1 == s2 && s1 == b2) return static_cast<int16_t>((total + 120) / 3);
      if (b1 == s2 || s1 == b2) return static_cast<int16_t>((total + 50 + 50) / 3);
    }
    // The last position has nothing after it in either word.
    return static_cast<int16_t>((total + credit_[1][t[1]] + credit_[2][t[2]]) / 3);
  }

 private:
  void ChooseByTyping(const uint32_t* keys, uint32_t count, uint8_t* wanted) const;

  // Whether the phonetic measure, when asked for, wants the key.
  bool SoundsWanted(const char* key) const;

  // The code of three bytes is never longer than three bytes.
  static constexpr uint32_t kCodeSize = 4;
  char prefix_[4] = {};
  char prefixCode_[kCodeSize] = {};
  uint8_t prefixBase_[3] = {};  // the base letters of the prefix's bytes
  bool fullPrefix_ = false;     // the word has at least three bytes
  int threshold_ = 0;
  bool typographical_ = false;
  bool phonetic_ = false;
  // credit_[i][t]: what typoScore credits the prefix's byte i against byte t
  // at a position where it looks at no neighbour.
  int16_t credit_[3][256] = {};
  int16_t mostCredit_[3] = {};  // the most each row of credit_ gives
};
