// The suggestion search ranked by usage (TALV_SUGGEST_BY_USAGE_OPT): the
// same lexicons and depth as the search ranked by similarity, but every
// candidate the search reaches is weighed by how likely it is the word meant
// (usage_ranker.h), and the cheapest fill the list.
#pragma once

#include <cstdint>

#include "suggest/suggestion_list.h"

struct Session;

// Searches slots 31 down to 0, then the splits of the word, and fills list
// (up to its capacity); always 0. Text lexicon changes for exactly this
// word score 99 as in the other ranking, and the words a text lexicon
// excludes leave the candidates when it is reached. With a spread below 100,
// candidates that would score more than spread points below the first
// suggestion need not be in the list: the search passes over them, and every
// suggestion down to there is the same as with all.
int16_t collectSuggestionsByUsage(Session* session, const char* word, int16_t depth, SuggestionList* list,
                                  int16_t spread = 100);
