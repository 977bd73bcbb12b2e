#include "suggest/typo_score.h"

#include "engine/char_class.h"
#include "suggest/letter_pairs.h"

namespace {

// Credits of one position.
constexpr int64_t kSameByte = 100;
constexpr int64_t kCaseOnly = 95;
constexpr int64_t kAccentOnly = 90;
constexpr int64_t kSwappedPair = 120;  // spans two positions
constexpr int64_t kExtraOrMissing = 50;

}  // namespace

int16_t typoScore(const char* misspelled, const char* candidate) {
  const auto* s = reinterpret_cast<const unsigned char*>(misspelled);
  const auto* t = reinterpret_cast<const unsigned char*>(candidate);
  if (s[0] == '\0') return 0;

  // 64-bit sums: words of any length cannot overflow them.
  int64_t score = 0;
  int64_t positions = 0;
  uint64_t i = 0;
  uint64_t j = 0;
  // Inside the loop s[i] and t[j] are never the NUL, so s[i + 1] and t[j + 1]
  // are still within the words; an extra step is taken only over a byte that
  // has a base letter, so it never passes a NUL either.
  while (t[j] != '\0') {
    ++positions;
    if (s[i] == t[j]) {
      score += kSameByte;
    } else {
      uint8_t bs = baseLetter[s[i]];
      uint8_t bt = baseLetter[t[j]];
      if (bs == bt) {
        // Same letter but for case or accent, or two bytes without a base
        // letter (digits, punctuation): both differences can add up.
        if (IsLower(s[i]) != IsLower(t[j])) score += kCaseOnly;
        if (ToLower(s[i]) != ToLower(t[j])) score += kAccentOnly;
      } else {
        bool neighbourMatched = false;
        uint8_t ns = baseLetter[s[i + 1]];
        uint8_t nt = baseLetter[t[j + 1]];
        if (ns != 0 && nt != 0) {
          if (bt == ns && bs == nt) {
            score += kSwappedPair;
            ++positions;
            ++i;
            ++j;
            neighbourMatched = true;
          } else if (bt == ns) {
            score += kExtraOrMissing;  // the misspelled word has a byte too many
            ++i;
            neighbourMatched = true;
          } else if (bs == nt) {
            score += kExtraOrMissing;  // the candidate has a byte too many
            ++j;
            neighbourMatched = true;
          }
        }
        if (!neighbourMatched && IsLetter(s[i]) && IsLetter(t[j])) {
          score += LetterPairCredit(bs, bt);
        }
      }
    }
    ++i;
    ++j;
    if (s[i] == '\0') break;
  }
  if (score <= 0) return 0;

  // What one word has beyond the other counts as letters too many.
  for (; s[i] != '\0'; ++i) {
    score += kExtraOrMissing;
    ++positions;
  }
  for (; t[j] != '\0'; ++j) {
    score += kExtraOrMissing;
    ++positions;
  }
  // At most 185 per position, so the quotient fits 16 bits.
  return static_cast<int16_t>(score / positions);
}
