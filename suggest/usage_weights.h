// The weights of the suggestion ranking by usage: what each kind of typing
// error costs, how much a common word is preferred, and how costs become
// scores. Costs are in points, a hundredth of a natural log of likelihood:
// a candidate that costs 100 points more than another is judged e (about
// 2.7) times less likely to be the word meant.
//
// The values were fitted on one half of two lists of real misspellings
// (Wikipedia's list of common misspellings and codespell's) against the
// English lexicon and its frequencies, and checked on the other half
// (bench/check_bench prints the figures; bench/rank_tune fits them). The cost
// of a compound was fitted on one-edit misspellings of the even-numbered
// manual pages of German, Dutch, Swedish, Danish and Norwegian
// (bench/language_bench.sh tune) and is reported on the odd-numbered ones.
#pragma once

#include <cstdint>

struct UsageWeights {
  // Edits between the misspelled word and a candidate.
  int32_t substitute;         // one letter typed for another
  int32_t neighbourKey;       // ... for a letter on a neighbouring key
  int32_t letterPairCredit;   // taken off a substitution per 100 of the letter-pair credit
  int32_t changeOfCase;       // a letter in the other case only
  int32_t changeOfAccent;     // the same base letter with another accent
  int32_t extraLetter;        // a letter the misspelled word has too many
  int32_t extraNeighbourKey;  // ... beside a letter on a neighbouring key
  int32_t doubledLetter;      // ... that doubles the letter before it
  int32_t missingLetter;      // a letter the misspelled word lacks
  int32_t undoubledLetter;    // ... the second of a double letter
  int32_t transposition;      // two neighbouring letters swapped
  int32_t separator;          // an apostrophe, hyphen or space added, dropped or swapped
  int32_t firstLetter;        // added to any edit but a change of case at the first letter
  // Likelihood of the candidate.
  int32_t samePhoneticCode;   // taken off when both words sound alike
  int32_t usagePerBucket;     // per frequency bucket below the most common word
  int32_t unlistedBucket;     // the bucket of a word the frequency list lacks
  int32_t unknownBucket;      // the bucket of a word whose lexicon has no frequencies
  int32_t splitWord;          // a suggestion of two words
  int32_t compoundWord;       // a compound no word list holds, made at lookup
  // Scores: points per score point below the best candidate.
  int32_t pointsPerScore;
};

inline constexpr UsageWeights kUsageWeights = {
    .substitute = 940,
    .neighbourKey = 930,
    .letterPairCredit = 700,
    .changeOfCase = 290,
    .changeOfAccent = 150,
    .extraLetter = 830,
    .extraNeighbourKey = 690,
    .doubledLetter = 300,
    .missingLetter = 410,
    .undoubledLetter = 200,
    .transposition = 400,
    .separator = 575,
    .firstLetter = 300,
    .samePhoneticCode = 150,
    .usagePerBucket = 10,
    .unlistedBucket = 115,
    .unknownBucket = 170,
    .splitWord = 300,
    .compoundWord = 600,
    .pointsPerScore = 30,
};
