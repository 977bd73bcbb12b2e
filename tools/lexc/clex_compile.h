// The lexicon compiler: turns a list of code page 1252 words into the bytes
// of a compressed lexicon file (the format is described in
// lexicon/clex_file.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lexc {

struct UsageList;

struct SuffixTables {
  std::vector<std::string> simple;    // at most 30: codes 0x02 to 0x1F
  std::vector<std::string> extended;  // at most 256: code 0x01 and an index byte
};

// What the compound section holds (lexicon/clex_compound.cpp): code page
// 1252 text throughout.
struct CompoundParts {
  uint32_t rules = 0;      // kClexCompoundCheck... bits
  uint32_t minLength = 3;  // the fewest characters of a part
  uint32_t maxParts = 0;   // 0: no limit
  std::vector<std::pair<std::string, std::string>> patterns;  // (end, begin)
  std::vector<std::pair<std::string, uint8_t>> parts;  // word and places; any order, repeats merged
  // The flags that compound rules and flagged join patterns name, as bits
  // 0 to 31 of these masks (a part's flags: kClexCompoundFlagBits).
  struct PartFlags {
    std::string word;
    uint32_t bare = 0;  // the flags of stems that are this word unaffixed
    uint32_t form = 0;  // the stem flags of every form that is this word
  };
  std::vector<PartFlags> partFlags;  // any order, repeats merged
  // Join patterns that name flags: a flag is its bit + 1, 0 for none.
  struct FlaggedPattern {
    std::string end;
    std::string begin;
    uint8_t endFlag = 0;
    uint8_t beginFlag = 0;
  };
  std::vector<FlaggedPattern> flaggedPatterns;
  // Compound rules: each a sequence of (flag bit + 1, mark 0, '*' or '?').
  std::vector<std::vector<std::pair<uint8_t, char>>> compoundRules;
  // Replacements (from, to) that must not turn a compound into a word.
  std::vector<std::pair<std::string, std::string>> replacements;
  // Words that are two words of the dictionary, written without the space.
  std::vector<std::string> wordPairs;
};

struct CompileOptions {
  uint16_t language = 0;  // two ASCII letters, the first in the high byte
  // Chosen to make the file small, unless the caller gives its own tables
  // (which are then used as they are, unused strings included).
  bool chooseSuffixes = true;
  SuffixTables tables;
  // When given, a frequency section stores each word's bucket.
  const UsageList* usage = nullptr;
  // When given, a compound section lists the parts and rules of compounds.
  const CompoundParts* compounds = nullptr;
};

struct CompileResult {
  std::string bytes;      // the whole file
  SuffixTables tables;    // as written
  std::size_t words = 0;  // stored, duplicates dropped
  std::size_t duplicates = 0;
  std::size_t skipped = 0;     // words that cannot be stored (see WordProblem)
  std::size_t shortWords = 0;  // one or two characters: index entries of their own
  std::size_t segments = 0;    // index entries that hold words of three or more
  std::size_t listedWords = 0;   // words the frequency list has (bucket above 0)
  std::size_t usageBytes = 0;    // the frequency section, header included; 0 without
  std::size_t compoundParts = 0;   // parts in the compound section
  std::size_t compoundBytes = 0;   // the compound section, header included; 0 without
};

// Sorts the words by unsigned bytes, drops duplicates and words that cannot
// be stored, and writes the lexicon. False, with the reason, when the words
// need more index entries than a lexicon can have.
bool CompileClex(std::vector<std::string> words, const CompileOptions& options,
                 CompileResult* result, std::string* error);

// Parses "am" into 0x616d; false unless it is two ASCII letters.
bool ParseLanguage(const std::string& text, uint16_t* language);

}  // namespace lexc
