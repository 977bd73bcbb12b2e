// Common misspellings and their corrections, from codespell's dictionary,
// chosen for a language lexicon's companion text lexicon.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace english {

// One line of codespell's dictionary: "typo->correction" or
// "typo->correction1, correction2, ..." (a final comma marks the line as
// ambiguous, which codespell then never fixes on its own).
struct TypoLine {
  std::string typo;
  std::vector<std::string> corrections;  // in the line's order, at least one
};

// False for a line that holds no "->", or nothing on one side of it.
bool ParseTypoLine(std::string_view line, TypoLine* parsed);

// The code page 1252 form of a UTF-8 word that a text lexicon file can hold
// as the word or the other word of one line; false when there is none.
bool LexiconForm(std::string_view utf8, std::string* cp1252);

// A typo and its one correction, in code page 1252.
struct TypoPair {
  std::string typo;
  std::string correction;
};

struct TypoChoice {
  std::vector<TypoPair> pairs;  // in the dictionary's order
  std::size_t lines = 0;        // typo lines read (malformed ones included)
  std::size_t malformed = 0;
  // typo or correction that a text lexicon line cannot hold: not in code
  // page 1252, over 63 bytes, or a typo that starts with '#'
  std::size_t unstorable = 0;
  std::size_t notAWord = 0;       // the first correction is not a word of the lexicon
  std::size_t typoAccepted = 0;   // the typo is a word, or no lookup would reach it
  std::size_t repeated = 0;       // a typo that an earlier line already had
};

// The lexicon's view of a code page 1252 word.
struct TypoJudge {
  // The word is correct as it stands.
  std::function<bool(const std::string&)> isWord;
  // The word is misspelled, and a lookup of a text lexicon entry of exactly
  // this spelling would answer it.
  std::function<bool(const std::string&)> isReachableMisspelling;
};

// Reads the dictionary's text and keeps, for each typo, the pair of its
// first correction when that is a word and the typo a reachable misspelling.
// Only the first correction of a line counts: a conditional change offers
// one correction, and falling back to a later one when the first is no word
// would make the lexicon's gaps choose among codespell's alternatives. Only
// the first line of a typo counts, whatever became of it.
TypoChoice ChooseTypoPairs(std::string_view dictionary, const TypoJudge& judge);

}  // namespace english
