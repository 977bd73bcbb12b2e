// Which segments of a compressed lexicon a suggestion search reads: those
// whose three-byte key scores at least 100 - depth against the misspelled
// word's first three bytes by any of the search's measures. A search meets
// every key of the lexicon, thousands per suggestion, so the typographical
// measure of two three-byte strings is worked out here from tables made for
// the word's first bytes, with the same answer as typoScore gives.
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

  // Wanted for each of count keys packed first byte highest, as the
  // compressed-lexicon walk asks (CLexKeyChooser), but 1 for every key of one
  // or two bytes: the walk hands over such a key's word whatever the answer,
  // and told so, sets no answers of its own.
  static void Choose(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* gate);

  // The same answers as Choose, always reckoned key run by key run: the
  // route Choose takes on a processor without AVX-512, or with the
  // phonetic measure.
  static void ChooseRunByRun(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* gate);

 private:
  void ChooseByTyping(const uint32_t* keys, uint32_t count, uint8_t* wanted) const;
  // ChooseByTyping without the phonetic measure, sixteen keys at a time,
  // each on its own: on a processor with AVX-512 (PlatformHasWideVectors).
  void ChooseByTypingSixteenAtATime(const uint32_t* keys, uint32_t count, uint8_t* wanted) const;

  // Whether the phonetic measure, when asked for, wants the key.
  bool SoundsWanted(const char* key) const;

  // The code of three bytes is never longer than three bytes.
  static constexpr uint32_t kCodeSize = 4;
  char prefix_[4] = {};
  char prefixCode_[kCodeSize] = {};
  uint32_t prefixLetters_ = 0;  // the same code packed, first letter lowest
  // With the phonetic measure: the code letter of each byte as a key's third
  // (PhoneticLetter).
  uint8_t lastLetter_[256] = {};
  uint8_t prefixBase_[3] = {};  // the base letters of the prefix's bytes
  bool fullPrefix_ = false;     // the word has at least three bytes
  int threshold_ = 0;
  bool typographical_ = false;
  bool phonetic_ = false;
  // credit_[i][t]: what typoScore credits the prefix's byte i against byte t
  // at a position where it looks at no neighbour.
  int16_t credit_[3][256] = {};
  int16_t mostCredit_[3] = {};  // the most each row of credit_ gives
  // For sixteen keys at a time: byteTables_[0][t] is byte t's base letter,
  // byteTables_[i + 1][t] its credit_[i][t]; usable when every credit fits a
  // byte (packedFits_).
  alignas(64) uint8_t byteTables_[4][256] = {};
  bool packedFits_ = false;
};
