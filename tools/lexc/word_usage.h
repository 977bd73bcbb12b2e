// Word frequency lists for the lexicon compiler: how common each word of a
// language is, turned into the one-byte buckets a compressed lexicon stores
// (described in lexicon/clex_usage.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/lexc/word_list.h"

namespace lexc {

struct UsageList {
  std::unordered_map<std::string, double> counts;        // code page 1252 word -> count
  std::unordered_map<std::string, double> foldedCounts;  // lower-cased word -> largest count
  double largest = 0;                                    // the most common word's count
  std::vector<RejectedWord> rejected;
};

// Parses "word count" lines (white space between; UTF-8 or code page 1252;
// a byte order mark and empty lines are passed over). A count is a number
// above 0, with or without a fraction; a word listed twice keeps the larger
// count. Lines without a word and a count are rejected with a reason.
UsageList ParseUsageList(std::string_view text, ListEncoding encoding);

// Parses a ranked list: a JSON array of UTF-8 strings, the most common word
// first. Without counts the ranks stand in for them, as usage falls off in
// text: the word of rank r counts 1 / r. Strings code page 1252 cannot hold
// are rejected, numbered by rank.
UsageList ParseRankedList(std::string_view json);

// ParseRankedList over a file; false, with the reason, when it cannot be read.
bool ReadRankedList(const std::string& path, UsageList* list, std::string* error);

// ParseUsageList over a file; false, with the reason, when it cannot be read.
bool ReadUsageList(const std::string& path, ListEncoding encoding, UsageList* list,
                   std::string* error);

// The bucket of a word: its count with exactly its case, else the largest
// count of its lower-cased form (so that "English" takes the count of
// "english"); 0 when the list has neither. A listed word gets
// 255 + 10 ln(count / largest), rounded, and at least 1.
uint8_t UsageBucket(const UsageList& list, const std::string& word);

}  // namespace lexc
