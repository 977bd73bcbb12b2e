/*
 * Finds suggestions for a misspelled word and hands them to the caller. SuggestWithin checks the
 * session and normalises the word, then collectSuggestions fills one bounded SuggestionList. It
 * either hands the search to the ranking by usage, or searches each lexicon slot with the chosen
 * measures and then tries splitting the word in two. Each suggestion then gets the caller's
 * capitalisation, possessive ending and apostrophe back. The suggestions are written into the
 * buffer one after another, each ending in a NUL, with the scores in a matching array.
 */
#include "suggest/suggest.h"

#include "engine/limits.h"
#include "engine/log.h"
#include "engine/session.h"
#include "engine/str_helpers.h"
#include "engine/word_case.h"
#include "engine/word_check.h"
#include "engine/word_form.h"
#include "lexicon/lex_slot.h"
#include "suggest/phonetic.h"
#include "suggest/text_lexicon_walk.h"
#include "suggest/typo_score.h"
#include "suggest/usage_suggest.h"
#include "suggest/word_splits.h"
#include "tirvak/talv.h"

namespace {

using talv_limits::kWordBufferSize;

// The word split in two at every place, each half a correct word on its own.
void SuggestSplits(Session* session, const char* word, SuggestionList* list) {
  ForEachWordSplit(session, word, [&](const char*, const char*, const char* candidate) {
    // Splits are always scored by typoScore, even when only the phonetic measure is switched on.
    addSuggestion(candidate, typoScore(word, candidate), list);
  });
}

}  // namespace

int16_t scoreCandidate(const char* word, const char* candidate, void* context) {
  auto* score = static_cast<ScoreContext*>(context);
  int16_t s = score->scorer(word, candidate);
  if (s > 0) addSuggestion(candidate, s, score->list);
  // Returning 1 keeps the compressed walk going whatever the score.
  return 1;
}

void TLex_Suggest(TLex* lex, const char* word, SuggestScorer scorer, SuggestionList* list) {
  // A change of exactly this word scores 99, so it ranks just below the word itself found at 100.
  // An exclusion removes only what is already in the list, so a later entry or lexicon can add the
  // word back.
  WalkTextLexicon(
      lex, word, [&](const char* otherWord) { addSuggestion(otherWord, 99, list); },
      [&](const char* excluded) { removeSuggestion(excluded, list); },
      [&](const char* accepted) {
        int16_t s = scorer(word, accepted);
        if (s > 0) addSuggestion(accepted, s, list);
      });
}

void suggestFromLex(Session* session, LexSlot* slot, const char* word, int16_t depth,
                    SuggestionList* list) {
  SuggestScorer scorers[2] = {nullptr, nullptr};
  int count = 0;
  // With both options on, each lexicon is searched twice with the typographical measure first. A
  // text already in the list keeps its first score, so the typographical score stands even when
  // the phonetic one is higher.
  if ((session->options & TALV_SUGGEST_TYPOGRAPHICAL_OPT) != 0) scorers[count++] = typoScore;
  if ((session->options & TALV_SUGGEST_PHONETIC_OPT) != 0) scorers[count++] = phoneticScore;
  for (int i = 0; i < count; ++i) {
    if (slot->kind == kLexKindCompressed) {
      ScoreContext context{scorers[i], list};
      CLex_Suggest(&slot->compressed, word, depth, scorers[i], scoreCandidate, &context);
    } else if (slot->kind == kLexKindText) {
      TLex_Suggest(&slot->text, word, scorers[i], list);
    }
  }
}

int16_t collectSuggestions(Session* session, const char* word, int16_t depth, SuggestionList* list,
                           int16_t spread) {
  if ((session->options & TALV_SUGGEST_BY_USAGE_OPT) != 0) {
    return collectSuggestionsByUsage(session, word, depth, list, spread);
  }
  // Slots are searched from the highest down, and equal scores keep the earlier text, so higher
  // slots win ties.
  for (int i = talv_limits::kMaxLexicons - 1; i >= 0; --i) {
    LexSlot* slot = session->lexicons[i];
    if (slot != nullptr) suggestFromLex(session, slot, word, depth, list);
  }
  if ((session->options & TALV_SUGGEST_SPLIT_WORDS_OPT) != 0 && StrLen(word) >= 2) {
    SuggestSplits(session, word, list);
  }
  return 0;
}

extern "C" TALV_API int16_t TALV_Suggest(int16_t sessionId, const char* word, int16_t depth,
                                         char* buffer, int32_t bufferSize, int16_t* scores,
                                         int16_t capacity) {
  return SuggestWithin(sessionId, word, depth, buffer, bufferSize, scores, capacity, 100);
}

int16_t SuggestWithin(int16_t sessionId, const char* word, int16_t depth, char* buffer, int32_t bufferSize,
                      int16_t* scores, int16_t capacity, int16_t spread) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_Suggest", sessionId, &session);
  if (rc < 0) return rc;
  // A missing buffer or score array counts as size 0, so only an empty result can succeed.
  if (buffer == nullptr) bufferSize = 0;
  if (scores == nullptr) capacity = 0;
  if (bufferSize > 0) buffer[0] = '\0';
  if (word == nullptr) word = "";
  char normal[kWordBufferSize];
  // A word that normalises to nothing gets no suggestions. It returns 0 and leaves an empty
  // buffer.
  if (NormalizeWord(word, session->options, normal) == 0) return 0;
  // Lexicons hold the straight apostrophe; the suggestions for a word typed
  // with the curly one get it back.
  const bool curly = FoldApostrophes(normal);

  SuggestionList list{};
  if (!SuggestionListMake(&list, capacity)) {
    LogMessage("TALV_Suggest: out of memory");
    return ERR_OUT_OF_MEMORY;
  }
  collectSuggestions(session, normal, depth, &list, spread);

  bool restoreEnding = (session->options & TALV_STRIP_POSSESSIVES_OPT) != 0;
  uint32_t written = 0;
  int16_t scoresWritten = 0;
  char previous[kWordBufferSize] = "";
  for (int16_t i = 0; i < list.count; ++i) {
    // Each suggestion takes the capitalisation and possessive ending of the
    // word as the caller wrote it.
    char text[kWordBufferSize];
    StrCopy(text, sizeof text, list.items[i].text);
    TransferCase(word, text);
    if (restoreEnding) RestorePossessive(word, text, sizeof text);
    if (curly) CurlApostrophes(word, text);
    // Only a repeat of the text just before is dropped. For example, "the" and "The" both become
    // "The" for a capitalised word.
    bool repeatsPrevious = i > 0 && StrCompare(text, previous) == 0;
    StrCopy(previous, sizeof previous, text);
    if (repeatsPrevious) continue;
    uint32_t length = StrLen(text);
    // One byte is always kept for the closing NUL. With bufferSize 10 and written 0, a text of 8
    // fits (9 < 10) but a text of 9 does not.
    if (bufferSize <= 0 || written + length + 1 >= static_cast<uint32_t>(bufferSize)) {
      SuggestionListFree(&list);
      LogMessage("TALV_Suggest: buffer too small");
      return ERR_BUFFER_TOO_SMALL;
    }
    StrCopy(buffer + written, length + 1, text);
    written += length + 1;
    scores[scoresWritten++] = list.items[i].score;
  }
  // An empty text ends the list, so no suggestions leaves the buffer as one NUL.
  if (bufferSize > 0) buffer[written] = '\0';
  SuggestionListFree(&list);
  return 0;
}
