// The keyboard layouts of the languages: which keys are neighbours, the
// letters on a layout's own keys among them, and which layout a language id
// picks.
#include "suggest/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/char_class.h"

namespace {

constexpr int16_t Id(char first, char second) {
  return static_cast<int16_t>((static_cast<unsigned>(first) << 8) | static_cast<unsigned>(second));
}

TEST(Keyboard, EachLanguageHasTheNeighboursOfItsLayout) {
  const struct {
    int16_t language;
    uint8_t a;
    uint8_t b;
    bool neighbours;
  } cases[] = {
      // English and languages without a layout of their own: QWERTY, accented
      // letters on their base letter's key.
      {Id('a', 'm'), 'y', 't', true},
      {Id('a', 'm'), 'z', 't', false},
      {Id('a', 'm'), 0xE9, 'w', true},   // e acute
      {Id('a', 'm'), 0xE9, 'e', false},  // the same key
      {Id('a', 'm'), 0xF1, 'l', false},  // n tilde sits on n
      {Id('a', 'm'), 0xF1, 'm', true},
      {Id('n', 'l'), 'y', 't', true},
      {Id('x', 'x'), 'z', 'x', true},
      {0, 'q', 'w', true},
      // German: QWERTZ, umlauts and sharp s beside p, l and 0.
      {Id('d', 'e'), 'z', 't', true},
      {Id('d', 'e'), 'z', 'u', true},
      {Id('d', 'e'), 'y', 'x', true},
      {Id('d', 'e'), 'y', 'a', true},
      {Id('d', 'e'), 'y', 't', false},
      {Id('d', 'e'), 0xFC, 'p', true},   // u umlaut
      {Id('d', 'e'), 0xF6, 'l', true},   // o umlaut
      {Id('d', 'e'), 0xF6, 0xFC, true},
      {Id('d', 'e'), 0xE4, 0xF6, true},  // a umlaut
      {Id('d', 'e'), 0xE4, 'l', false},
      {Id('d', 'e'), 0xDF, 'p', true},   // sharp s
      {Id('d', 'e'), 0xDC, 'P', true},   // capitals on the same keys
      // French: AZERTY, accented letters on the digit keys.
      {Id('f', 'r'), 'a', 'z', true},
      {Id('f', 'r'), 'a', 'q', true},
      {Id('f', 'r'), 'q', 'w', true},
      {Id('f', 'r'), 'm', 'l', true},
      {Id('f', 'r'), 'm', 'n', false},
      {Id('f', 'r'), 0xF9, 'm', true},   // u grave
      {Id('f', 'r'), 0xE9, 'z', true},   // e acute on 2
      {Id('f', 'r'), 0xE9, 'a', true},
      {Id('f', 'r'), 0xE9, 'e', false},
      {Id('f', 'r'), 0xE7, 'i', true},   // c cedilla on 9
      {Id('f', 'r'), 0xE0, 'p', true},   // a grave on 0
      {Id('f', 'r'), 0xE8, 'y', true},   // e grave on 7
      // Spanish: n tilde right of l.
      {Id('e', 's'), 0xF1, 'l', true},
      {Id('e', 's'), 0xF1, 'p', true},
      {Id('e', 's'), 0xD1, 'L', true},
      {Id('e', 's'), 0xF1, 'n', false},
      {Id('e', 's'), 0xF1, 'm', false},
      // Portuguese and Brazilian: c cedilla right of l.
      {Id('p', 't'), 0xE7, 'l', true},
      {Id('p', 'b'), 0xE7, 'p', true},
      {Id('p', 'b'), 0xE7, 'x', false},
      // Swedish, Danish, Norwegian.
      {Id('s', 'v'), 0xE5, 'p', true},   // a ring
      {Id('s', 'v'), 0xF6, 'l', true},
      {Id('s', 'v'), 0xE4, 0xE5, true},
      {Id('d', 'a'), 0xE6, 'l', true},   // ae
      {Id('d', 'a'), 0xF8, 0xE6, true},  // o slash
      {Id('d', 'a'), 0xF8, 'l', false},
      {Id('n', 'b'), 0xF8, 'l', true},
      {Id('n', 'b'), 0xE6, 'l', false},
      // Italian: e grave right of p, o grave, a grave and u grave right of l.
      {Id('i', 't'), 0xE8, 'p', true},
      {Id('i', 't'), 0xF2, 'l', true},
      {Id('i', 't'), 0xE0, 0xF2, true},
      {Id('i', 't'), 0xF9, 0xE0, true},
      {Id('i', 't'), 0xEC, 0xE8, true},  // i grave beyond 0
      // Bytes on no key.
      {Id('d', 'e'), 'a', '1', false},
      {Id('f', 'r'), '&', 0xE9, false},
      {Id('e', 's'), 0, 'a', false},
  };
  for (const auto& c : cases) {
    const KeyboardLayout& layout = KeyboardOfLanguage(c.language);
    EXPECT_EQ(AreNeighbourKeys(layout, c.a, c.b), c.neighbours)
        << std::hex << c.language << ": " << int{c.a} << " " << int{c.b};
    EXPECT_EQ(AreNeighbourKeys(layout, c.b, c.a), c.neighbours)
        << std::hex << c.language << ": " << int{c.b} << " " << int{c.a};
  }
}

// QWERTY places every letter on its base letter's key: any two bytes are
// neighbours exactly when their base letters are, so accented letters cost
// English suggestions what they always did.
TEST(Keyboard, QwertyAnswersByBaseLetter) {
  const KeyboardLayout& qwerty = QwertyKeyboard();
  EXPECT_EQ(&KeyboardOfLanguage(Id('a', 'm')), &qwerty);
  EXPECT_EQ(&KeyboardOfLanguage(Id('b', 'r')), &qwerty);
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      auto ca = static_cast<uint8_t>(a);
      auto cb = static_cast<uint8_t>(b);
      bool byBase = baseLetter[ca] != 0 && baseLetter[cb] != 0 &&
                    AreNeighbourKeys(qwerty, baseLetter[ca], baseLetter[cb]);
      ASSERT_EQ(AreNeighbourKeys(qwerty, ca, cb), byBase) << a << " " << b;
    }
  }
}

}  // namespace
