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
  phoneticCode(prefix_, prefixCode_, sizeof prefixCode_);
  if (!fullPrefix_ || !typographical_) return;
  for (int i = 0; i < 3; ++i) {
    auto s = static_cast<uint8_t>(prefix_[i]);
    prefixBase_[i] = baseLetter[s];
    for (unsigned t = 0; t < 256; ++t) credit_[i][t] = Credit(s, static_cast<uint8_t>(t));
  }
}

bool KeyGate::Wanted(const char* key) const {
  if (typographical_) {
    int score = fullPrefix_ && key[0] != '\0' && key[1] != '\0' && key[2] != '\0' ? KeyTypoScore(key)
                                                                                  : typoScore(prefix_, key);
    if (score >= threshold_) return true;
  }
  if (!phonetic_) return false;
  // The phonetic measure is 0 unless both codes are the same, and most keys
  // sound otherwise.
  if (threshold_ > 0 && !HasPhoneticCode(key, prefixCode_)) return false;
  return phoneticScore(prefix_, key) >= threshold_;
}
