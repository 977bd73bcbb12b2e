#include "suggest/key_gate.h"

#include "engine/char_class.h"
#include "engine/str_helpers.h"
#include "suggest/letter_pairs.h"
#include "suggest/phonetic.h"
#include "suggest/typo_score.h"

namespace {

// What typoScore credits a position where no neighbour is looked at: the
// same byte, a difference in case or accent, or the letter-pair credit.
int16_t Credit(uint8_t s, uint8_t t) {
  if (s == t) return 100;
  uint8_t bs = baseLetter[s];
  uint8_t bt = baseLetter[t];
  if (bs == bt) return static_cast<int16_t>((IsLower(s) != IsLower(t) ? 95 : 0) + (ToLower(s) != ToLower(t) ? 90 : 0));
  return static_cast<int16_t>(IsLetter(s) && IsLetter(t) ? LetterPairCredit(bs, bt) : 0);
}

}  // namespace

void KeyGate::Begin(const char* word, int16_t depth, bool typographical, bool phonetic) {
  StrCopy(prefix_, sizeof prefix_, word);
  fullPrefix_ = StrLen(prefix_) == 3;
  threshold_ = 100 - depth;
  typographical_ = typographical;
  phonetic_ = phonetic;
  if (!fullPrefix_ || !typographical_) return;
  for (int i = 0; i < 3; ++i) {
    auto s = static_cast<uint8_t>(prefix_[i]);
    prefixBase_[i] = baseLetter[s];
    for (unsigned t = 0; t < 256; ++t) credit_[i][t] = Credit(s, static_cast<uint8_t>(t));
  }
}

int16_t KeyGate::KeyTypoScore(const char* key) const {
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

bool KeyGate::Wanted(const char* key) const {
  if (typographical_) {
    int score = fullPrefix_ && key[0] != '\0' && key[1] != '\0' && key[2] != '\0' ? KeyTypoScore(key)
                                                                                  : typoScore(prefix_, key);
    if (score >= threshold_) return true;
  }
  return phonetic_ && phoneticScore(prefix_, key) >= threshold_;
}
