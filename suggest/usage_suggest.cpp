#include "suggest/usage_suggest.h"

#include <algorithm>

#include "engine/limits.h"
#include "engine/session.h"
#include "engine/str_helpers.h"
#include "engine/word_check.h"
#include "lexicon/clex_suggest_walk.h"
#include "lexicon/lex_slot.h"
#include "platform/processor.h"
#include "suggest/key_gate.h"
#include "suggest/keyboard.h"
#include "suggest/one_edit_words.h"
#include "suggest/phonetic.h"
#include "suggest/text_lexicon_walk.h"
#include "suggest/typo_score.h"
#include "suggest/usage_ranker.h"
#include "suggest/usage_score.h"
#include "suggest/word_splits.h"
#include "tirvak/talv.h"

namespace {

using talv_limits::kWordBufferSize;

// The score a text lexicon's change for exactly this word gets, as in the
// ranking by similarity.
constexpr int16_t kChangeScore = 99;

// A text lexicon in entry order: its changes for exactly this word are kept
// apart (they score 99), its excluded words leave both, and its words are
// weighed without a frequency.
void OfferTextLexicon(const TLex* lex, const char* word, bool weighWords, UsageRanker* ranker,
                      SuggestionList* changes) {
  WalkTextLexicon(
      lex, word, [&](const char* otherWord) { addSuggestion(otherWord, kChangeScore, changes); },
      [&](const char* excluded) {
        ranker->Remove(excluded);
        removeSuggestion(excluded, changes);
      },
      [&](const char* accepted) {
        if (weighWords) ranker->Offer(accepted, StrLen(accepted), 0, kCLexNoUsage);
      });
}

// The bucket of a word in the first compressed lexicon that holds it with
// its case and has frequencies; kCLexNoUsage when none does.
int16_t WordUsage(Session* session, const char* word) {
  for (int i = 0; i < talv_limits::kMaxLexicons; ++i) {
    LexSlot* slot = session->lexicons[i];
    if (slot == nullptr || slot->kind != kLexKindCompressed) continue;
    int16_t usage = CLex_Usage(&slot->compressed, word);
    if (usage >= 0) return usage;
  }
  return kCLexNoUsage;
}

// The word split in two at every place where both halves pass the word
// check, weighed with the rarer half's frequency.
void OfferSplits(Session* session, const char* word, UsageRanker* ranker) {
  ForEachWordSplit(session, word, [&](const char* left, const char* right, const char* candidate) {
    int16_t leftUsage = WordUsage(session, left);
    int16_t rightUsage = WordUsage(session, right);
    int16_t usage = leftUsage == kCLexNoUsage ? rightUsage
                    : rightUsage == kCLexNoUsage ? leftUsage
                                                 : std::min(leftUsage, rightUsage);
    ranker->OfferSplit(candidate, usage);
  });
}

// Whether an open compressed lexicon joins words into compounds, and whether
// one has frequencies.
void CompressedKinds(const Session* session, bool* compounds, bool* usage) {
  *compounds = false;
  *usage = false;
  for (const LexSlot* slot : session->lexicons) {
    if (slot == nullptr || slot->kind != kLexKindCompressed) continue;
    *compounds = *compounds || slot->compressed.compoundLength > 0;
    *usage = *usage || slot->compressed.usageOfIndex != nullptr;
  }
}

// A lexicon that joins words makes its compounds at lookup, so no segment
// lists them: every text one typing error away that passes the word check
// is weighed too. A compound has no frequency of its own; beside words with
// frequencies it counts as a word their list lacks.
void OfferOneEditWords(Session* session, const char* word, const KeyboardLayout& keyboard, bool usage,
                       UsageRanker* ranker) {
  ForEachOneEdit(word, keyboard.letters, [&](const char* candidate) {
    if ((WordCheck(session, TALV_REPORT_SPELLING_OPT, candidate, nullptr, 0, nullptr) & CHECK_MISSPELLED) != 0) {
      return;
    }
    int16_t bucket = WordUsage(session, candidate);
    if (bucket == kCLexNoUsage && usage) bucket = 0;
    ranker->OfferCompound(candidate, bucket);
  });
}

// The keyboard of the language of the first compressed lexicon, the one
// the word is most likely written in; QWERTY without one.
const KeyboardLayout& KeyboardOf(const Session* session) {
  for (int i = 0; i < talv_limits::kMaxLexicons; ++i) {
    const LexSlot* slot = session->lexicons[i];
    if (slot != nullptr && slot->kind == kLexKindCompressed) return KeyboardOfLanguage(slot->language);
  }
  return QwertyKeyboard();
}

// What the measures of the ranking by similarity give the best candidate.
int16_t SimilarityScore(uint32_t options, const char* word, const char* candidate) {
  int16_t score = typoScore(word, candidate);
  if ((options & TALV_SUGGEST_PHONETIC_OPT) != 0) score = std::max(score, phoneticScore(word, candidate));
  return score;
}

// The walk over a compressed lexicon's chosen words, each weighed by the
// ranker. The screen counts bits for every word it meets: a processor with
// an instruction for that runs a copy of the walk built to use it, and one
// with AVX-512 a copy that screens sixteen words at a time.
template <typename Screener>
[[gnu::always_inline]] inline void WalkChosenWords(CLex* lex, const char* word, KeyGate* gate, UsageRanker* ranker) {
  ClexWalkChosen<Screener>(lex, word, KeyGate::Choose, gate, true, ranker->Screen(),
                           [ranker](const CLexEntryView& entry) {
                             ranker->Offer(entry.text, entry.length, entry.shared, entry.usage, entry.lettersScreened);
                           });
}

void OfferChosenWords(CLex* lex, const char* word, KeyGate* gate, UsageRanker* ranker) {
  WalkChosenWords<ClexSpeltScreen>(lex, word, gate, ranker);
}

using ChosenWordsWalk = void (*)(CLex*, const char*, KeyGate*, UsageRanker*);

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
__attribute__((target("popcnt"))) void OfferChosenWordsCountingBits(CLex* lex, const char* word, KeyGate* gate,
                                                                    UsageRanker* ranker) {
  WalkChosenWords<ClexCountingSpeltScreen>(lex, word, gate, ranker);
}

__attribute__((target(TIRVAK_WIDE_VECTORS_TARGET))) void OfferChosenWordsSixteenAtATime(CLex* lex, const char* word,
                                                                                         KeyGate* gate,
                                                                                         UsageRanker* ranker) {
  WalkChosenWords<ClexWideSpeltScreen>(lex, word, gate, ranker);
}

ChosenWordsWalk ChosenWordsWalkForThisProcessor() {
  if (PlatformHasWideVectors()) return OfferChosenWordsSixteenAtATime;
  return PlatformHasPopulationCount() ? OfferChosenWordsCountingBits : OfferChosenWords;
}
#else
ChosenWordsWalk ChosenWordsWalkForThisProcessor() { return OfferChosenWords; }
#endif

}  // namespace

int16_t collectSuggestionsByUsage(Session* session, const char* word, int16_t depth, SuggestionList* list,
                                  int16_t spread) {
  UsageRanker ranker;
  SuggestionList changes{};
  const KeyboardLayout& keyboard = KeyboardOf(session);
  if (list->capacity <= 0 || !ranker.Begin(word, kUsageWeights, list->capacity, keyboard, spread) ||
      !SuggestionListMake(&changes, list->capacity)) {
    return 0;
  }
  bool typographical = (session->options & TALV_SUGGEST_TYPOGRAPHICAL_OPT) != 0;
  bool phonetic = (session->options & TALV_SUGGEST_PHONETIC_OPT) != 0;
  bool anyMeasure = typographical || phonetic;
  KeyGate gate;
  gate.Begin(word, depth, typographical, phonetic);

  for (int i = talv_limits::kMaxLexicons - 1; i >= 0; --i) {
    LexSlot* slot = session->lexicons[i];
    if (slot == nullptr) continue;
    if (slot->kind == kLexKindCompressed && anyMeasure) {
      ChosenWordsWalkForThisProcessor()(&slot->compressed, word, &gate, &ranker);
    } else if (slot->kind == kLexKindText) {
      OfferTextLexicon(&slot->text, word, anyMeasure, &ranker, &changes);
    }
  }
  bool compounds = false;
  bool usage = false;
  CompressedKinds(session, &compounds, &usage);
  if (compounds && anyMeasure) OfferOneEditWords(session, word, keyboard, usage, &ranker);
  if ((session->options & TALV_SUGGEST_SPLIT_WORDS_OPT) != 0 && StrLen(word) >= 2) {
    OfferSplits(session, word, &ranker);
  }

  // A candidate that a lexicon excluded may have been the cheapest that the
  // others were measured against: the search is made again with them all.
  if (spread < UsageRanker::kAllScores && ranker.RemovedKept()) {
    SuggestionListFree(&changes);
    return collectSuggestionsByUsage(session, word, depth, list, UsageRanker::kAllScores);
  }
  for (int16_t i = 0; i < changes.count; ++i) addSuggestion(changes.items[i].text, changes.items[i].score, list);
  SuggestionListFree(&changes);
  const RankedCandidates& kept = ranker.kept();
  if (kept.count() == 0) return 0;
  int16_t best = SimilarityScore(session->options, word, kept[0].text);
  for (int32_t i = 0; i < kept.count(); ++i) {
    int16_t score = UsageScore(best, kept[i].cost - kept[0].cost, kUsageWeights);
    if (score > 0) addSuggestion(kept[i].text, score, list);
  }
  return 0;
}
