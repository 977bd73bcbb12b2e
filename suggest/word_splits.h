// The places where a word splits into two correct words.
#pragma once

#include <functional>

struct Session;

// Calls visit(left, right, candidate) for every place k (1 to the length
// minus one) where both halves pass the word check on their own; candidate
// is the two halves with a space between.
void ForEachWordSplit(Session* session, const char* word,
                      const std::function<void(const char* left, const char* right,
                                               const char* candidate)>& visit);
