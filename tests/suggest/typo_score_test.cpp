#include "suggest/typo_score.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/char_class.h"
#include "suggest/letter_pairs.h"

namespace {

struct Case {
  const char* misspelled;
  const char* candidate;
  int score;
};

void ExpectScores(const Case* first, const Case* last) {
  for (const Case* c = first; c != last; ++c) {
    EXPECT_EQ(typoScore(c->misspelled, c->candidate), c->score)
        << '"' << c->misspelled << "\" / \"" << c->candidate << '"';
  }
}

TEST(TypoScore, EachKindOfDifference) {
  const Case cases[] = {
      {"", "", 0},
      {"", "the", 0},
      {"the", "", 0},
      {"THE", "the", 95},              // case alone, everywhere
      {"r\xE9sum\xE9", "resume", 96},  // accent alone: (400 + 2 * 90) / 6
      {"\xC9", "e", 185},              // upper case and accented at once
      {"\xC9", "\xE9", 95},            // accented letters differing in case only
      {"1", "2", 90},                  // no base letter on either side
      {"!", "?", 90},
      {"ab", "ba", 60},                // a swap earns 120 over two positions
      {"tthe", "the", 83},             // a letter too many: (100 + 50 + 100) / 3
      {"the", "tthe", 83},             // a letter too few
      {"the", "then", 87},             // the candidate runs on: (300 + 50) / 4
      {"then", "the", 87},             // the misspelled word runs on
      {"m", "n", 60},                  // the letter-pair table
      {"M", "\xF1", 60},               // the table is read by base letter
      {"cat", "tat", 66},              // (0 + 200) / 3
      {"tat", "cat", 73},              // (20 + 200) / 3
      {"1", "a", 0},                   // a digit against a letter earns nothing
      {"xyz", "123", 0},
      {"ab", "a", 75},                 // (100 + 50) / 2
  };
  ExpectScores(std::begin(cases), std::end(cases));
}

TEST(TypoScore, LettersWithoutBaseLetterEarnNothingAgainstLetters) {
  const unsigned char withoutBase[] = {0xD0, 0xDE, 0xF0, 0xFE};
  for (unsigned char a : withoutBase) {
    ASSERT_TRUE(IsLetter(a));
    ASSERT_EQ(baseLetter[a], 0);
    for (unsigned b = 1; b < 256; ++b) {
      if (baseLetter[b] == 0) continue;
      const char misspelled[] = {static_cast<char>(a), '\0'};
      const char candidate[] = {static_cast<char>(b), '\0'};
      EXPECT_EQ(typoScore(misspelled, candidate), 0) << std::hex << int(a) << " " << b;
      EXPECT_EQ(typoScore(candidate, misspelled), 0) << std::hex << b << " " << int(a);
    }
  }
  // Among themselves they differ like bytes without a base letter: in case
  // (95) and after folding (90).
  const Case cases[] = {
      {"\xD0", "\xF0", 95},
      {"\xF0", "\xFE", 90},
      {"\xD0", "\xFE", 185},
  };
  ExpectScores(std::begin(cases), std::end(cases));
}

TEST(TypoScore, LetterPairLookupStaysInsideTheTable) {
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      bool inTable = a >= 'a' && a <= 'z' && b >= 'a' && b <= 'z';
      if (!inTable) {
        EXPECT_EQ(LetterPairCredit(static_cast<uint8_t>(a), static_cast<uint8_t>(b)), 0);
      }
    }
  }
}

// Totals of each row and each column without the diagonal, tallied apart from
// the table itself, so that a changed credit anywhere is caught.
TEST(TypoScore, LetterPairTableTotals) {
  const int rowTotals[26] = {220, 135, 175, 160, 210, 125, 105, 110, 190, 115, 135, 105, 90,
                             120, 230, 100, 155, 65,  125, 140, 185, 130, 125, 70,  70,  65};
  const int columnTotals[26] = {220, 135, 195, 145, 215, 125, 95,  110, 190, 115, 135, 100, 90,
                                120, 235, 100, 155, 65,  125, 140, 185, 130, 125, 70,  70,  65};
  for (int x = 0; x < 26; ++x) {
    int row = 0;
    int column = 0;
    for (int y = 0; y < 26; ++y) {
      if (x == y) continue;
      row += LetterPairCredit(static_cast<uint8_t>('a' + x), static_cast<uint8_t>('a' + y));
      column += LetterPairCredit(static_cast<uint8_t>('a' + y), static_cast<uint8_t>('a' + x));
    }
    EXPECT_EQ(row, rowTotals[x]) << "row " << char('a' + x);
    EXPECT_EQ(column, columnTotals[x]) << "column " << char('a' + x);
  }
}

// Two one-letter words score exactly the table's credit, so the whole table
// can be read through the measure itself.
TEST(TypoScore, SymmetricExceptFiveLetterPairs) {
  struct Asymmetric {
    char first, second;
    int forward, backward;
  };
  const Asymmetric asymmetric[] = {
      {'c', 't', 0, 20}, {'d', 't', 20, 5}, {'e', 't', 5, 10}, {'g', 't', 10, 0}, {'l', 'o', 5, 0},
  };
  auto score = [](char a, char b) {
    const char s[] = {a, '\0'};
    const char t[] = {b, '\0'};
    return typoScore(s, t);
  };
  int asymmetricFound = 0;
  for (char a = 'a'; a <= 'z'; ++a) {
    EXPECT_EQ(score(a, a), 100);
    for (char b = 'a'; b <= 'z'; ++b) {
      if (a == b) continue;
      EXPECT_EQ(score(a, b), LetterPairCredit(static_cast<uint8_t>(a), static_cast<uint8_t>(b)));
      if (score(a, b) != score(b, a)) ++asymmetricFound;
    }
  }
  EXPECT_EQ(asymmetricFound, 2 * 5);
  for (const Asymmetric& p : asymmetric) {
    EXPECT_EQ(score(p.first, p.second), p.forward) << p.first << p.second;
    EXPECT_EQ(score(p.second, p.first), p.backward) << p.second << p.first;
    // Upper-case letters reach the rows of their base letters.
    const char upper[] = {static_cast<char>(ToUpper(static_cast<unsigned char>(p.first))), '\0'};
    const char lower[] = {p.second, '\0'};
    EXPECT_EQ(typoScore(upper, lower), p.forward) << upper << lower;
  }
}

}  // namespace
