#include "engine/letter_bag.h"

const std::array<uint8_t, 256>& LetterBagClasses() {
  static const std::array<uint8_t, 256> classes = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
      auto c = static_cast<uint8_t>(b);
      table[b] = baseLetter[c] != 0 ? baseLetter[c] : IsWordSeparator(c) ? uint8_t{' '} : ToLower(c);
    }
    return table;
  }();
  return classes;
}

LetterBagBits LetterBagBitsOf(const char* text, uint32_t length) {
  // The bit of each byte value, by its class: a to z at 0 to 25, the
  // separators at 26, the digits at 27, every other class at 28 to 31.
  static const std::array<uint32_t, 256> bitOf = [] {
    std::array<uint32_t, 256> table{};
    const std::array<uint8_t, 256>& classes = LetterBagClasses();
    for (unsigned b = 0; b < 256; ++b) {
      uint8_t k = classes[b];
      unsigned bit = k >= 'a' && k <= 'z' ? k - 'a' : k == ' ' ? 26u : k >= '0' && k <= '9' ? 27u : 28u + (k & 3u);
      table[b] = uint32_t{1} << bit;
    }
    return table;
  }();
  LetterBagBits bits;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t bit = bitOf[static_cast<uint8_t>(text[i])];
    bits.twice |= bits.once & bit;
    bits.once |= bit;
  }
  return bits;
}
