#include "suggest/phonetic.h"

#include <array>

namespace {

// The code of each byte on its own; 0 for bytes that add nothing to a code.
constexpr std::array<uint8_t, 256> BuildLetterCode() {
  std::array<uint8_t, 256> table{};
  auto mark = [&table](const char* letters, uint8_t code) {
    for (const char* p = letters; *p != '\0'; ++p) table[static_cast<unsigned char>(*p)] = code;
  };
  auto markRange = [&table](unsigned first, unsigned last, uint8_t code) {
    for (unsigned c = first; c <= last; ++c) table[c] = code;
  };
  mark("aeiouAIOU", 'a');
  mark("E", 'e');  // an upper-case E keeps a code of its own, even inside a word
  mark("bpBP", 'b');
  mark("cgkqCGKQ", 'c');
  mark("dtDT", 'd');
  mark("fvFV", 'f');
  mark("jJ", 'j');
  mark("lL", 'l');
  mark("mnMN", 'm');
  mark("rR", 'r');
  mark("sxzSXZ", 's');
  // h, w and y stay 0: they vanish from codes.
  for (unsigned caseOffset : {0x00u, 0x20u}) {
    // Accented vowels, ae, o with stroke, y with acute and thorn (0xDE,
    // 0xFE) code as vowels.
    markRange(0xC0 + caseOffset, 0xC6 + caseOffset, 'a');
    markRange(0xC8 + caseOffset, 0xCF + caseOffset, 'a');
    markRange(0xD2 + caseOffset, 0xD6 + caseOffset, 'a');
    markRange(0xD8 + caseOffset, 0xDE + caseOffset, 'a');
    table[0xC7 + caseOffset] = 's';  // c cedilla
    table[0xD1 + caseOffset] = 'm';  // n tilde
  }
  table[0xDF] = 's';
  // Eth (0xD0, 0xF0), the signs 0xD7 and 0xF7 and y with diaeresis (0xFF)
  // stay 0.
  return table;
}

}  // namespace

constexpr std::array<uint8_t, 256> phonetic_internal::kLetterCode = BuildLetterCode();

namespace {

using phonetic_internal::kLetterCode;

static_assert(kLetterCode['e'] == 'a' && kLetterCode['E'] == 'e');
static_assert(kLetterCode['h'] == 0 && kLetterCode['W'] == 0 && kLetterCode['y'] == 0);
static_assert(kLetterCode[0xD0] == 0 && kLetterCode[0xD7] == 0 && kLetterCode[0xF0] == 0 &&
              kLetterCode[0xF7] == 0 && kLetterCode[0xFF] == 0);
static_assert(kLetterCode[0xDE] == 'a' && kLetterCode[0xFE] == 'a' && kLetterCode[0xDF] == 's');

// Two lower-case bytes that sound as one letter; only the first byte of the
// pair is consumed, the second is coded on its own next.
struct PhoneticRule {
  unsigned char first;
  unsigned char second;
  unsigned char soundsLike;
};

constexpr PhoneticRule kRules[] = {
    {'c', 'e', 's'}, {'c', 'i', 's'}, {'c', 'k', 'c'}, {'d', 'g', 'j'},
    {'g', 'e', 'j'}, {'k', 'n', 'n'}, {'p', 'h', 'f'}, {'p', 's', 's'},
};

constexpr std::array<bool, 256> BuildStartsRule() {
  std::array<bool, 256> table{};
  for (const PhoneticRule& rule : kRules) table[rule.first] = true;
  return table;
}

}  // namespace

constexpr std::array<bool, 256> phonetic_internal::kStartsRule = BuildStartsRule();

namespace {

using phonetic_internal::kStartsRule;

// Every rule joins two lower-case letters: the code of each such pair, by
// (first - 'a') * 26 + second - 'a', 0 where no rule joins them.
constexpr std::array<uint8_t, 26 * 26> BuildRuleCodes() {
  std::array<uint8_t, 26 * 26> table{};
  for (const PhoneticRule& rule : kRules) {
    table[(rule.first - 'a') * 26 + (rule.second - 'a')] = kLetterCode[rule.soundsLike];
  }
  return table;
}

constexpr std::array<uint8_t, 26 * 26> kRuleCodes = BuildRuleCodes();

static_assert([] {
  for (const PhoneticRule& rule : kRules) {
    if (rule.first < 'a' || rule.first > 'z' || rule.second < 'a' || rule.second > 'z') return false;
  }
  return true;
}());

unsigned char RuleCode(unsigned char first, unsigned char second) {
  if (!kStartsRule[first]) return 0;  // most bytes are turned away at once
  // first starts a rule, so it is a lower-case letter.
  if (second < 'a' || second > 'z') return 0;
  return kRuleCodes[(first - 'a') * 26 + (second - 'a')];
}

// What PhoneticLetter answers, inline for the cursor.
unsigned char LetterAt(unsigned char byte, unsigned char next, bool atStart) {
  unsigned char code = RuleCode(byte, next);
  if (code != 0) return code;
  code = kLetterCode[byte];
  // A vowel counts only as the first character of the word.
  return code == 'a' && !atStart ? 0 : code;
}

// Yields the phonetic code of a word one character at a time, so that two
// codes can be compared without a buffer and words of any length stay safe.
class PhoneticCursor {
 public:
  explicit PhoneticCursor(const char* word) : word_(reinterpret_cast<const unsigned char*>(word)) {}

  // The next character of the code, or 0 at its end.
  unsigned char Next() {
    while (word_[position_] != '\0') {
      uint64_t here = position_++;
      // word_[here] is not the NUL, so word_[here + 1] is still in the word.
      unsigned char code = LetterAt(word_[here], word_[here + 1], here == 0);
      if (code == 0 || code == last_) continue;
      last_ = code;
      return code;
    }
    return 0;
  }

 private:
  const unsigned char* word_;
  uint64_t position_ = 0;
  unsigned char last_ = 0;  // the last character of the code so far, 0 before the first
};

bool SamePhoneticCode(const char* a, const char* b) {
  PhoneticCursor codeA(a);
  PhoneticCursor codeB(b);
  for (;;) {
    unsigned char ca = codeA.Next();
    unsigned char cb = codeB.Next();
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

}  // namespace

uint32_t phoneticCode(const char* word, char* code, uint32_t size) {
  if (size == 0) return 0;
  PhoneticCursor cursor(word);
  uint32_t length = 0;
  while (length < size - 1) {
    unsigned char c = cursor.Next();
    if (c == 0) break;
    code[length++] = static_cast<char>(c);
  }
  code[length] = '\0';
  return length;
}

unsigned char phonetic_internal::LetterByRule(unsigned char byte, unsigned char next, bool atStart) {
  return LetterAt(byte, next, atStart);
}

bool HasPhoneticCode(const char* word, const char* code) {
  PhoneticCursor cursor(word);
  for (const auto* c = reinterpret_cast<const unsigned char*>(code);; ++c) {
    unsigned char next = cursor.Next();
    if (next != *c) return false;
    if (next == 0) return true;
  }
}

int16_t phoneticScore(const char* misspelled, const char* candidate) {
  if (!SamePhoneticCode(misspelled, candidate)) return 0;

  const auto* s = reinterpret_cast<const unsigned char*>(misspelled);
  const auto* t = reinterpret_cast<const unsigned char*>(candidate);
  // How many more times each byte occurs in the misspelled word than in the
  // candidate. Only the entries of bytes that occur are cleared and read, so
  // a short word costs a few steps rather than a pass over all 256.
  std::array<int64_t, 256> surplus;
  for (const unsigned char* p = s; *p != '\0'; ++p) surplus[*p] = 0;
  for (const unsigned char* p = t; *p != '\0'; ++p) surplus[*p] = 0;
  uint64_t total = 0;
  for (const unsigned char* p = s; *p != '\0'; ++p, ++total) ++surplus[*p];
  for (const unsigned char* p = t; *p != '\0'; ++p, ++total) --surplus[*p];
  if (total == 0) return 0;

  // Each byte value that occurs a different number of times counts once
  // (its entry is cleared when counted). The byte 0xFF counts in the total
  // but its occurrences are not compared.
  uint64_t differing = 0;
  auto countDiffering = [&surplus, &differing](const unsigned char* word) {
    for (const unsigned char* p = word; *p != '\0'; ++p) {
      if (*p != 0xFF && surplus[*p] != 0) {
        ++differing;
        surplus[*p] = 0;
      }
    }
  };
  countDiffering(s);
  countDiffering(t);
  // Every differing byte occurs at least once, so differing <= total.
  return static_cast<int16_t>((total - differing) * 100 / total);
}
