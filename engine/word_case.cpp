/*
 * Helpers that make a proposed text match the word it replaces, plus a splitter that breaks text
 * into pieces. They adjust case, restore possessive endings and switch between straight and curly
 * apostrophes. Each function works in place on caller buffers, and none keeps state between calls.
 */
#include "engine/word_case.h"

#include "engine/char_class.h"
#include "engine/limits.h"
#include "engine/str_helpers.h"
#include "tirvak/talv.h"

namespace {

const unsigned char* Bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

bool HasLowerCaseLetter(const char* word) {
  for (const unsigned char* p = Bytes(word); *p != '\0'; ++p) {
    if (IsLower(*p)) return true;
  }
  return false;
}

}  // namespace

void TransferCase(const char* word, char* otherWord) {
  unsigned char first = Bytes(word)[0];
  // With word "the" and otherWord "The", the two match when folded and 't' is not upper case, so
  // otherWord stays "The".
  if (StrCompareFolded(otherWord, word) == 0 && !IsUpper(first)) return;
  // The length test sends a lone capital such as "I" to the first-letter branch instead of
  // capitalising all of otherWord.
  if (!HasLowerCaseLetter(word) && StrLen(word) > 1) {
    for (char* p = otherWord; *p != '\0'; ++p) *p = static_cast<char>(ToUpper(static_cast<unsigned char>(*p)));
  } else if (IsUpper(first)) {
    otherWord[0] = static_cast<char>(ToUpper(static_cast<unsigned char>(otherWord[0])));
  }
}

void RestorePossessive(const char* word, char* text, uint32_t size) {
  uint32_t n = StrLen(word);
  // The last two bytes of word are read below, so shorter words are left alone.
  if (n < 2) return;
  const unsigned char* w = Bytes(word);
  unsigned char last = w[n - 1];
  unsigned char beforeLast = w[n - 2];
  // A text that already ends in a possessive (a suggestion such as
  // Chaldean's for Chaldeans') gets no second ending.
  const uint32_t t = StrLen(text);
  const unsigned char* e = Bytes(text);
  if (t >= 1 && IsApostrophe(e[t - 1])) return;
  if (t >= 2 && IsApostrophe(e[t - 2]) && (e[t - 1] == 's' || e[t - 1] == 'S')) return;
  if (IsApostrophe(beforeLast) && (last == 's' || last == 'S')) {
    // Copying from word keeps the ending exactly as typed. For "John's" (n 6), "'s" is appended
    // from word + 4.
    StrCat(text, size, word + n - 2);
  } else if ((beforeLast == 's' || beforeLast == 'S') && IsApostrophe(last)) {
    // For "boss'" only the final apostrophe is appended.
    StrCat(text, size, word + n - 1);
  }
}

bool IsMixedCase(const char* word) {
  const unsigned char* p = Bytes(word);
  if (*p == '\0') return false;
  ++p;
  while (*p != '\0' && !IsLetter(*p)) ++p;
  if (*p == '\0') return false;
  bool firstIsLower = IsLower(*p);
  for (++p; *p != '\0'; ++p) {
    if (firstIsLower ? IsUpper(*p) : IsLower(*p)) return true;
  }
  return false;
}

bool FoldApostrophes(char* word) {
  bool folded = false;
  for (char* p = word; *p != '\0'; ++p) {
    if (static_cast<unsigned char>(*p) == 0x92) {
      *p = '\'';
      folded = true;
    }
  }
  return folded;
}

void CurlApostrophes(const char* word, char* proposed) {
  // A word typed with a straight apostrophe keeps its proposal straight.
  if (StrFindChar(word, '\'') != nullptr) return;
  for (char* p = proposed; *p != '\0'; ++p) {
    if (*p == '\'') *p = static_cast<char>(0x92);
  }
}

uint32_t NextPiece(const char* text, uint32_t options, char* piece) {
  // A period inside a word joins pieces as a hyphen does (a file name, a
  // dotted name, a missing space after a sentence), so it separates them
  // with the same option.
  auto isSeparator = [options](unsigned char c) {
    return ((options & TALV_SPLIT_HYPHENATED_WORDS_OPT) != 0 && (c == '-' || c == '.')) ||
           ((options & TALV_SPLIT_CONTRACTED_WORDS_OPT) != 0 && IsApostrophe(c));
  };
  const unsigned char* t = Bytes(text);
  uint32_t i = 0;
  uint32_t copied = 0;
  while (t[i] != '\0' && !isSeparator(t[i])) {
    // Characters past the cap are consumed but dropped, so piece needs kMaxWordLength bytes plus
    // the NUL.
    if (copied < talv_limits::kMaxWordLength) piece[copied++] = static_cast<char>(t[i]);
    ++i;
  }
  piece[copied] = '\0';
  // With the hyphen option, "well-known" gives "well" and returns 5, past the hyphen. The call on
  // text + 5 gives "known" and returns 5, the end.
  return t[i] == '\0' ? i : i + 1;
}
