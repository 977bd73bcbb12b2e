#include "suggest/key_gate.h"

#include <algorithm>

#include "engine/char_class.h"
#include "engine/str_helpers.h"
#include "platform/processor.h"
#include "suggest/letter_pairs.h"
#include "suggest/phonetic.h"
#include "suggest/typo_score.h"

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
#include <immintrin.h>
#endif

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

// A phonetic code of at most three letters as it is built, packed first
// letter lowest: a key's code is never longer than its three bytes.
struct PackedCode {
  uint32_t letters = 0;
  uint32_t count = 0;
  uint8_t last = 0;

  // Takes the letter a byte gives (PhoneticLetter), dropping a 0 and a repeat.
  void Add(uint8_t letter) {
    if (letter == 0 || letter == last) return;
    letters |= uint32_t{letter} << (8 * count);
    ++count;
    last = letter;
  }
};

}  // namespace

void KeyGate::Begin(const char* word, int16_t depth, bool typographical, bool phonetic) {
  StrCopy(prefix_, sizeof prefix_, word);
  fullPrefix_ = StrLen(prefix_) == 3;
  threshold_ = 100 - depth;
  typographical_ = typographical;
  phonetic_ = phonetic;
  phoneticCode(prefix_, prefixCode_, sizeof prefixCode_);
  prefixLetters_ = 0;
  for (uint32_t k = 0; prefixCode_[k] != '\0'; ++k) prefixLetters_ |= uint32_t{static_cast<uint8_t>(prefixCode_[k])} << (8 * k);
  if (phonetic_) {
    for (unsigned t = 0; t < 256; ++t) lastLetter_[t] = PhoneticLetter(static_cast<unsigned char>(t), '\0', false);
  }
  packedFits_ = false;
  if (!fullPrefix_ || !typographical_) return;
  for (int i = 0; i < 3; ++i) {
    auto s = static_cast<uint8_t>(prefix_[i]);
    prefixBase_[i] = baseLetter[s];
    mostCredit_[i] = 0;
    for (unsigned t = 0; t < 256; ++t) {
      credit_[i][t] = Credit(s, static_cast<uint8_t>(t));
      mostCredit_[i] = std::max(mostCredit_[i], credit_[i][t]);
    }
  }
  packedFits_ = true;
  for (unsigned t = 0; t < 256; ++t) {
    byteTables_[0][t] = baseLetter[t];
    for (int i = 0; i < 3; ++i) {
      packedFits_ = packedFits_ && credit_[i][t] >= 0 && credit_[i][t] <= 0xFF;
      byteTables_[i + 1][t] = static_cast<uint8_t>(credit_[i][t]);
    }
  }
}

bool KeyGate::Wanted(const char* key) const {
  if (typographical_ && fullPrefix_ && key[0] != '\0' && key[1] != '\0' && key[2] != '\0') {
    uint32_t packed = uint32_t{static_cast<uint8_t>(key[0])} << 16 | uint32_t{static_cast<uint8_t>(key[1])} << 8 |
                      static_cast<uint8_t>(key[2]);
    uint8_t wanted = 0;
    ChooseByTyping(&packed, 1, &wanted);
    return wanted != 0;
  }
  if (typographical_ && typoScore(prefix_, key) >= threshold_) return true;
  return SoundsWanted(key);
}

bool KeyGate::SoundsWanted(const char* key) const {
  if (!phonetic_) return false;
  // The phonetic measure is 0 unless both codes are the same, and most keys
  // sound otherwise.
  if (threshold_ > 0 && !HasPhoneticCode(key, prefixCode_)) return false;
  return phoneticScore(prefix_, key) >= threshold_;
}

void KeyGate::Choose(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* context) {
  const auto* gate = static_cast<const KeyGate*>(context);
  if (gate->typographical_ && gate->fullPrefix_ && !gate->phonetic_ && gate->packedFits_ && PlatformHasWideVectors()) {
    gate->ChooseByTypingSixteenAtATime(keys, count, wanted);
    return;
  }
  ChooseRunByRun(keys, count, wanted, context);
}

void KeyGate::ChooseRunByRun(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* context) {
  const auto* gate = static_cast<const KeyGate*>(context);
  if (gate->typographical_ && gate->fullPrefix_) {
    gate->ChooseByTyping(keys, count, wanted);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    char key[4] = {static_cast<char>(keys[i] >> 16), static_cast<char>(keys[i] >> 8), static_cast<char>(keys[i]),
                   '\0'};
    wanted[i] = (keys[i] & 0xFF) == 0 || gate->Wanted(key) ? 1 : 0;
  }
}

void KeyGate::ChooseByTyping(const uint32_t* keys, uint32_t count, uint8_t* wanted) const {
  // typoScore of the prefix and each key, for runs of keys that share their
  // first two bytes: what those bytes decide is worked out once per run.
  // Two three-byte strings always span three positions: a swap counts two,
  // and a byte too many in one word leaves one byte of the other over at the
  // end, a position of its own worth 50. So the score is the total divided
  // by three, and it reaches the threshold when the total reaches three
  // times it. Nothing is below zero, so the measure's test for nothing
  // earned changes nothing.
  const int least = 3 * threshold_;
  const uint8_t s0 = prefixBase_[0];
  const uint8_t s1 = prefixBase_[1];
  const uint8_t s2 = prefixBase_[2];
  uint32_t pair = UINT32_MAX;
  bool threeBytes = false;
  int fixed = 0;                   // the total but for the third byte's credit
  const int16_t* third = nullptr;  // that credit by the third byte, or none
  bool secondLooksAhead = false;   // the second position may take a neighbour step
  bool anyThirdLetter = false;     // ... with any third byte that has a base letter
  int first = 0;                   // the first position's credit, before such a step
  bool hopeless = false;           // no third byte brings the run's keys to the threshold
  bool maySound = false;           // the phonetic measure may want some key of the run
  // With a threshold above 0 the phonetic measure wants only keys with the
  // prefix's code: the run's code so far, from its first byte and, unless
  // the third byte plays a part in it, its second.
  const bool byCode = phonetic_ && threshold_ > 0;
  PackedCode runCode;
  bool secondByThird = false;  // the second byte's letter depends on the third
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key = keys[i];
    if (key >> 8 != pair) {
      pair = key >> 8;
      auto t0 = static_cast<uint8_t>(key >> 16);
      auto t1 = static_cast<uint8_t>(key >> 8);
      threeBytes = t0 != 0 && t1 != 0;
      uint8_t b0 = baseLetter[t0];
      uint8_t b1 = baseLetter[t1];
      secondLooksAhead = false;
      if (b0 != s0 && s1 != 0 && b1 != 0 && (b0 == s1 || s0 == b1)) {
        if (b0 == s1 && s0 == b1) {
          fixed = 120;  // swapped
          third = credit_[2];
        } else if (b0 == s1) {
          fixed = 100 + credit_[2][t1];  // the prefix's second byte too many
          third = nullptr;
        } else {
          fixed = 100;  // the key's second byte too many
          third = credit_[1];
        }
      } else {
        first = credit_[0][t0];
        fixed = first + credit_[1][t1];
        third = credit_[2];
        secondLooksAhead = b1 != s1 && s2 != 0;
        anyThirdLetter = b1 == s2;
      }
      int best = fixed + (third == credit_[2] ? mostCredit_[2] : third == credit_[1] ? mostCredit_[1] : 0);
      if (secondLooksAhead) best = std::max(best, first + 120);
      // The phonetic measure may still want a key the typing errors do not,
      // unless the letters of the run's code that its first two bytes
      // decide already differ from the prefix's.
      maySound = phonetic_;
      if (byCode) {
        runCode = PackedCode{};
        runCode.Add(PhoneticLetter(t0, t1, true));
        secondByThird = PhoneticLetterLooksAhead(t1);
        if (!secondByThird) runCode.Add(PhoneticLetter(t1, '\0', false));
        // The third byte can only add a letter to the run's.
        uint32_t decided = (uint32_t{1} << (8 * runCode.count)) - 1;
        maySound = (prefixLetters_ & decided) == runCode.letters;
      }
      hopeless = (best < least && !maySound) || !threeBytes;
      // A shorter key is a word the walk hands over whatever the answer; in
      // strictly ascending keys it starts its run.
      if ((key & 0xFF) == 0) {
        wanted[i] = 1;
        continue;
      }
    }
    auto t2 = static_cast<uint8_t>(key);
    wanted[i] = 0;
    if (hopeless) continue;
    int total;
    uint8_t b2 = baseLetter[t2];
    if (secondLooksAhead && b2 != 0 && (anyThirdLetter || b2 == s1)) {
      total = first + (anyThirdLetter && b2 == s1 ? 120 : 100);
    } else {
      total = fixed + (third != nullptr ? third[t2] : 0);
    }
    if (total >= least) {
      wanted[i] = 1;
    } else if (maySound) {
      char text[4] = {static_cast<char>(key >> 16), static_cast<char>(key >> 8), static_cast<char>(key), '\0'};
      if (byCode) {
        PackedCode code = runCode;
        if (secondByThird) code.Add(PhoneticLetter(static_cast<uint8_t>(key >> 8), t2, false));
        code.Add(lastLetter_[t2]);
        wanted[i] = code.letters == prefixLetters_ && phoneticScore(prefix_, text) >= threshold_ ? 1 : 0;
      } else {
        wanted[i] = SoundsWanted(text) ? 1 : 0;
      }
    }
  }
}

#if defined(TIRVAK_WIDE_VECTORS_TARGET)

namespace {

// Each byte of bytes looked up in a table of 256 bytes held in four
// vectors: two permutes of 128 bytes, chosen by the byte's top bit.
__attribute__((target(TIRVAK_WIDE_VECTORS_TARGET))) __m512i LookUpBytes(const __m512i table[4], __m512i bytes) {
  __m512i low = _mm512_permutex2var_epi8(table[0], bytes, table[1]);
  __m512i high = _mm512_permutex2var_epi8(table[2], bytes, table[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), low, high);
}

// The byte at bit shift of each 32-bit lane, as a number. The masked shift:
// with the plain one this compiler warns of an undefined vector inside its
// own headers.
__attribute__((target(TIRVAK_WIDE_VECTORS_TARGET))) __m512i ByteAt(__m512i lanes, unsigned shift) {
  return _mm512_and_si512(_mm512_maskz_srli_epi32(0xFFFF, lanes, shift), _mm512_set1_epi32(0xFF));
}

}  // namespace

__attribute__((target(TIRVAK_WIDE_VECTORS_TARGET))) void KeyGate::ChooseByTypingSixteenAtATime(
    const uint32_t* keys, uint32_t count, uint8_t* wanted) const {
  // Each key's total as ChooseByTyping reckons it for a run (see there),
  // without the run: the branches that depend on each key's bytes, which
  // are hard to foresee, become masks. A run that ChooseByTyping finds
  // hopeless totals below the threshold key by key too, as no key's total
  // exceeds the run's best. Shifts take the masked form: with the plain one
  // this compiler warns of an undefined vector inside its own headers.
  const __m512i byte = _mm512_set1_epi32(0xFF);
  const __m512i zero = _mm512_setzero_si512();
  const __m512i s0 = _mm512_set1_epi32(prefixBase_[0]);
  const __m512i s1 = _mm512_set1_epi32(prefixBase_[1]);
  const __m512i s2 = _mm512_set1_epi32(prefixBase_[2]);
  const __m512i least = _mm512_set1_epi32(3 * threshold_);
  const __m512i hundred = _mm512_set1_epi32(100);
  const __m512i hundredTwenty = _mm512_set1_epi32(120);
  const __mmask16 s1Letter = prefixBase_[1] != 0 ? 0xFFFF : 0;
  const __mmask16 s2Letter = prefixBase_[2] != 0 ? 0xFFFF : 0;
  __m512i tables[4][4];
  for (int t = 0; t < 4; ++t) {
    for (int q = 0; q < 4; ++q) tables[t][q] = _mm512_load_si512(byteTables_[t] + 64 * q);
  }
  for (uint32_t i = 0; i < count; i += 16) {
    const auto live = static_cast<__mmask16>(count - i >= 16 ? 0xFFFF : (1u << (count - i)) - 1);
    __m512i key = _mm512_maskz_loadu_epi32(live, keys + i);
    __m512i t0 = _mm512_and_si512(_mm512_maskz_srli_epi32(0xFFFF, key, 16), byte);
    __m512i t1 = _mm512_and_si512(_mm512_maskz_srli_epi32(0xFFFF, key, 8), byte);
    __m512i t2 = _mm512_and_si512(key, byte);
    // Every byte of the keys looked up at once: base letters, and credits
    // by the prefix's first, second and third bytes. A key's bytes lie
    // third lowest, so its first byte's results are at bits 16 to 23.
    __m512i bases = LookUpBytes(tables[0], key);
    __m512i byFirst = LookUpBytes(tables[1], key);
    __m512i bySecond = LookUpBytes(tables[2], key);
    __m512i byThird = LookUpBytes(tables[3], key);
    __m512i b0 = ByteAt(bases, 16);
    __m512i b1 = ByteAt(bases, 8);
    __m512i b2 = ByteAt(bases, 0);
    __m512i first = ByteAt(byFirst, 16);
    __m512i secondAsSecond = ByteAt(bySecond, 8);
    __m512i thirdAsSecond = ByteAt(bySecond, 0);
    __m512i secondAsThird = ByteAt(byThird, 8);
    __m512i thirdAsThird = ByteAt(byThird, 0);
    const __mmask16 b0IsS0 = _mm512_cmpeq_epi32_mask(b0, s0);
    const __mmask16 b0IsS1 = _mm512_cmpeq_epi32_mask(b0, s1);
    const __mmask16 b1IsS0 = _mm512_cmpeq_epi32_mask(b1, s0);
    const __mmask16 b1IsS1 = _mm512_cmpeq_epi32_mask(b1, s1);
    const __mmask16 b1IsS2 = _mm512_cmpeq_epi32_mask(b1, s2);
    const __mmask16 b2IsS1 = _mm512_cmpeq_epi32_mask(b2, s1);
    const __mmask16 b1Letter = _mm512_cmpneq_epi32_mask(b1, zero);
    const __mmask16 b2Letter = _mm512_cmpneq_epi32_mask(b2, zero);
    // A byte too many or two swapped at the front.
    const __mmask16 shifted = static_cast<__mmask16>(~b0IsS0 & s1Letter & b1Letter & (b0IsS1 | b1IsS0));
    __m512i shiftedTotal = _mm512_mask_blend_epi32(b0IsS1, _mm512_add_epi32(hundred, thirdAsSecond),
                                                   _mm512_add_epi32(hundred, secondAsThird));
    shiftedTotal = _mm512_mask_blend_epi32(static_cast<__mmask16>(b0IsS1 & b1IsS0), shiftedTotal,
                                           _mm512_add_epi32(hundredTwenty, thirdAsThird));
    // Else position by position, the second maybe stepping to a neighbour.
    __m512i total = _mm512_add_epi32(_mm512_add_epi32(first, secondAsSecond), thirdAsThird);
    const auto stepped = static_cast<__mmask16>(~b1IsS1 & s2Letter & b2Letter & (b1IsS2 | b2IsS1));
    __m512i step = _mm512_mask_blend_epi32(static_cast<__mmask16>(b1IsS2 & b2IsS1), hundred, hundredTwenty);
    total = _mm512_mask_blend_epi32(stepped, total, _mm512_add_epi32(first, step));
    total = _mm512_mask_blend_epi32(shifted, total, shiftedTotal);
    const __mmask16 threeBytes = _mm512_cmpneq_epi32_mask(t0, zero) & _mm512_cmpneq_epi32_mask(t1, zero);
    const __mmask16 shortKey = _mm512_cmpeq_epi32_mask(t2, zero);
    const auto yes =
        static_cast<__mmask16>((shortKey | (threeBytes & _mm512_cmpge_epi32_mask(total, least))) & live);
    _mm_mask_storeu_epi8(wanted + i, live, _mm_maskz_set1_epi8(yes, 1));
  }
}

#else

void KeyGate::ChooseByTypingSixteenAtATime(const uint32_t* keys, uint32_t count, uint8_t* wanted) const {
  ChooseByTyping(keys, count, wanted);
}

#endif
