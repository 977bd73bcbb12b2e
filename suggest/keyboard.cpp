#include "suggest/keyboard.h"

#include "engine/char_class.h"

namespace {

// The letters of each row of keys, the row of digits first, in code page
// 1252; '.' is a key without a letter (a digit, a dead key, punctuation).
// Each row sits half a key to the right of the row above, so key c of a row
// touches keys c and c + 1 of the row above and keys c - 1 and c of the row
// below; the row of digits begins with the key of 1.
struct Rows {
  const char* keys[4];
};

constexpr Rows kQwerty = {{"..........", "qwertyuiop", "asdfghjkl", "zxcvbnm"}};
// German, Austrian and Swiss German: y and z trade places, umlauts right of
// the letters, sharp s right of 0.
constexpr Rows kQwertz = {{"..........\xDF", "qwertzuiop\xFC", "asdfghjkl\xF6\xE4", "yxcvbnm"}};
// French: four accented letters on the digit keys (e acute on 2, e grave
// on 7, c cedilla on 9, a grave on 0), m at the end of the home row and u
// grave beside it.
constexpr Rows kAzerty = {{".\xE9....\xE8.\xE7\xE0", "azertyuiop", "qsdfghjklm\xF9", "wxcvbn"}};
// Spanish: ñ right of l, ç at the end of the home row beyond the accent key.
constexpr Rows kSpanish = {{"..........", "qwertyuiop", "asdfghjkl\xF1.\xE7", "zxcvbnm"}};
// Portuguese and Brazilian: ç right of l.
constexpr Rows kPortuguese = {{"..........", "qwertyuiop", "asdfghjkl\xE7", "zxcvbnm"}};
// Swedish and Finnish: å right of p, ö and ä right of l.
constexpr Rows kSwedish = {{"..........", "qwertyuiop\xE5", "asdfghjkl\xF6\xE4", "zxcvbnm"}};
// Danish: å right of p, æ and ø right of l.
constexpr Rows kDanish = {{"..........", "qwertyuiop\xE5", "asdfghjkl\xE6\xF8", "zxcvbnm"}};
// Norwegian: å right of p, ø and æ right of l.
constexpr Rows kNorwegian = {{"..........", "qwertyuiop\xE5", "asdfghjkl\xF8\xE6", "zxcvbnm"}};
// Italian: è right of p, ò, à and ù right of l, ì right of the apostrophe
// beyond 0.
constexpr Rows kItalian = {{"...........\xEC", "qwertyuiop\xE8", "asdfghjkl\xF2\xE0\xF9", "zxcvbnm"}};

KeyboardLayout MakeLayout(const Rows& rows) {
  KeyboardLayout layout{};
  bool own[256] = {};
  int letterCount = 0;
  for (int c = 0; c < 256; ++c) layout.row[c] = layout.column[c] = -1;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; rows.keys[r][c] != '\0'; ++c) {
      auto letter = static_cast<uint8_t>(rows.keys[r][c]);
      if (letter == '.') continue;
      layout.row[letter] = static_cast<int8_t>(r);
      layout.column[letter] = static_cast<int8_t>(c);
      own[letter] = true;
      if (letterCount + 1 < static_cast<int>(sizeof layout.letters)) layout.letters[letterCount++] = static_cast<char>(letter);
    }
  }
  // Capitals on the keys of their small letters, the other letters on their
  // base letter's key.
  for (int c = 0; c < 256; ++c) {
    auto ch = static_cast<uint8_t>(c);
    if (own[ch]) continue;
    uint8_t home = own[ToLower(ch)] ? ToLower(ch) : baseLetter[ch];
    if (home == 0 || !own[home]) continue;
    layout.row[ch] = layout.row[home];
    layout.column[ch] = layout.column[home];
  }
  return layout;
}

constexpr int16_t Id(char first, char second) {
  return static_cast<int16_t>((static_cast<unsigned>(first) << 8) | static_cast<unsigned>(second));
}

}  // namespace

const KeyboardLayout& QwertyKeyboard() {
  static const KeyboardLayout layout = MakeLayout(kQwerty);
  return layout;
}

const KeyboardLayout& KeyboardOfLanguage(int16_t language) {
  static const KeyboardLayout qwertz = MakeLayout(kQwertz);
  static const KeyboardLayout azerty = MakeLayout(kAzerty);
  static const KeyboardLayout spanish = MakeLayout(kSpanish);
  static const KeyboardLayout portuguese = MakeLayout(kPortuguese);
  static const KeyboardLayout swedish = MakeLayout(kSwedish);
  static const KeyboardLayout danish = MakeLayout(kDanish);
  static const KeyboardLayout norwegian = MakeLayout(kNorwegian);
  static const KeyboardLayout italian = MakeLayout(kItalian);
  switch (language) {
    case Id('d', 'e'):
      return qwertz;
    case Id('f', 'r'):
      return azerty;
    case Id('e', 's'):
      return spanish;
    case Id('p', 't'):
    case Id('p', 'b'):
      return portuguese;
    case Id('s', 'v'):
    case Id('f', 'i'):
      return swedish;
    case Id('d', 'a'):
      return danish;
    case Id('n', 'b'):
    case Id('n', 'n'):
    case Id('n', 'o'):
      return norwegian;
    case Id('i', 't'):
      return italian;
    default:
      return QwertyKeyboard();
  }
}

bool AreNeighbourKeys(const KeyboardLayout& layout, uint8_t a, uint8_t b) {
  int pr = layout.row[a];
  int pc = layout.column[a];
  int qr = layout.row[b];
  int qc = layout.column[b];
  if (pr < 0 || qr < 0) return false;
  if (qr == pr) return qc == pc - 1 || qc == pc + 1;
  if (qr == pr - 1) return qc == pc || qc == pc + 1;
  if (qr == pr + 1) return qc == pc - 1 || qc == pc;
  return false;
}
