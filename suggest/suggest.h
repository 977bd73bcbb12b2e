// The suggestion search: candidates from every lexicon of a session, and the
// word split in two, ranked in one bounded list.
#pragma once

#include <cstdint>

#include "suggest/scorer.h"
#include "suggest/suggestion_list.h"

struct Session;
struct LexSlot;
struct TLex;

// Searches slots 31 down to 0, then the splits of the word; always 0. Under
// the ranking by usage, spread is collectSuggestionsByUsage's.
int16_t collectSuggestions(Session* session, const char* word, int16_t depth, SuggestionList* list,
                           int16_t spread = 100);

// TALV_Suggest for a caller that uses only the suggestions that score at
// most spread points (0 to 100) below the first: under the ranking by usage
// the search passes over the others, and the list is the same down to there.
int16_t SuggestWithin(int16_t sessionId, const char* word, int16_t depth, char* buffer, int32_t bufferSize,
                      int16_t* scores, int16_t capacity, int16_t spread);

// Searches one lexicon with the measures the session's options choose.
void suggestFromLex(Session* session, LexSlot* slot, const char* word, int16_t depth,
                    SuggestionList* list);

// Walks a text lexicon in entry order: its changes for exactly this word
// score 99, its excluded words leave the list, its words are scored.
void TLex_Suggest(TLex* lex, const char* word, SuggestScorer scorer, SuggestionList* list);

// What scoreCandidate needs to score and keep a candidate.
struct ScoreContext {
  SuggestScorer scorer;
  SuggestionList* list;
};

// The visitor of a compressed lexicon's walk: keeps a candidate scoring above
// 0; always asks for more (returns 1). context is a ScoreContext.
int16_t scoreCandidate(const char* word, const char* candidate, void* context);
