// The word forms of a Hunspell dictionary, ready for the lexicon compiler:
// read from the two files, expanded, and turned into code page 1252.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/lexc/affix_expand.h"
#include "tools/lexc/clex_compile.h"

namespace lexc {

struct HunspellWords {
  std::vector<std::string> utf8;    // every form, sorted and unique
  std::vector<std::string> cp1252;  // those code page 1252 holds, in the same order
  std::vector<std::string> outside;  // forms it cannot hold, and why: "form: reason"
  DictionaryStats stats;
  // When the dictionary makes compounds: their parts and rules. Join
  // patterns with a replacement or an end of "0", and patterns and
  // COMPOUNDRULE lines that need more than 32 distinct flags, are left out.
  bool hasCompounds = false;
  CompoundParts compounds;
  std::size_t patternsLeftOut = 0;
  std::size_t rulesLeftOut = 0;
};

// Fills words->compounds (and hasCompounds, the left-out counts) with the
// parts and rules of compounds of a parsed dictionary; wordPairs are its
// entries of two words, written without the space.
void ListCompounds(const AffixFile& aff, const std::vector<DictionaryEntry>& entries,
                   const std::vector<std::u32string>& wordPairs, HunspellWords* words);

// Reads DIC and AFF and lists their forms. False, with the reason, when a
// file cannot be read or parsed.
bool ListHunspellWords(const std::string& dicPath, const std::string& affPath,
                       HunspellWords* words, std::string* error);

}  // namespace lexc
