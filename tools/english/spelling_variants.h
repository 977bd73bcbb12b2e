// British and American spellings of one word (colour/color, centre/center,
// travelled/traveled), found by rule, for the companion text lexicon of each
// English lexicon: a writer who types the other country's spelling is offered
// this one first, which a suggestion by likeness does not manage (colour is
// closer to cooler than to color).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/english/typo_pairs.h"

namespace english {

enum class Spelling { kBritish, kAmerican };

// One difference of spelling, the same string in both directions: the
// British pattern in place of the American one, or the reverse, where the
// word the rule is applied to holds what `before` and `after` ask next to the
// pattern and nothing `except` names after it. Each of the three is a list of
// alternatives parted by spaces (an empty list asks for nothing): `before`
// alternatives end where the pattern starts, `after` and `except` ones start
// where it ends. In an alternative a lower-case letter or other character
// stands for itself, V for a vowel (a e i o u), W for a vowel but u, C for a
// consonant, L for any letter, '^' for the word's start and '$' for its end.
// The neighbours lie outside both patterns, so a rule reads the same way round
// in both directions.
struct SpellingRule {
  std::string_view british;
  std::string_view american;
  std::string_view before;
  std::string_view after;
  std::string_view except;
};

// True when `text` (the part of a word before a pattern when `before`, else
// the part after it) matches one of the alternatives (true for none).
bool NeighboursMatch(std::string_view alternatives, std::string_view text, bool before);

// The rules, in the order they are tried at one place in a word.
const std::vector<SpellingRule>& SpellingRules();

// One spelling the rules give: the word and how many rules made it.
struct SpellingVariant {
  std::string word;
  int changes = 0;
};

// Every spelling of a code page 1252 word in the target country's spelling
// that some combination of rules gives, each rule at its own place in the
// word (places do not overlap), the word itself left out; at most a few
// hundred, the first found when there are more.
std::vector<SpellingVariant> SpellingVariants(std::string_view word, Spelling target);

struct VariantChoice {
  std::vector<TypoPair> pairs;  // in the order of the other country's list
  std::size_t words = 0;        // words of the other country's list read
  std::size_t unstorable = 0;   // not in code page 1252 or not a lexicon word
  std::size_t noRule = 0;       // no rule applies
  std::size_t names = 0;        // capitalised: a name keeps its spelling (Alexandre)
  std::size_t sourceAccepted = 0;  // accepted by the target lexicon, unreachable, or
                                   // not accepted by the other lexicon
  std::size_t noVariantAccepted = 0;  // no spelling the rules give is a target word
  std::size_t ambiguous = 0;  // two target words with the fewest changes
  std::size_t repeated = 0;   // a word the list gave before
};

// The judges of both lexicons: the target (where the pairs go) and the other
// country's.
struct VariantJudge {
  TypoJudge target;
  std::function<bool(const std::string&)> isOtherWord;
};

// Reads the other country's word list (UTF-8, one a line) and keeps, for
// each word with no capital first letter that the other lexicon accepts and the target lexicon reports as
// a reachable misspelling, the pair of it and the one spelling the rules give
// that the target lexicon accepts with the fewest changes; when two tie, the
// word gets no pair, as a conditional change offers one replacement.
VariantChoice ChooseVariantPairs(std::string_view otherList, Spelling target,
                                 const VariantJudge& judge);

}  // namespace english
