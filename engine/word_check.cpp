#include "engine/word_check.h"

#include "engine/char_class.h"
#include "engine/limits.h"
#include "engine/session.h"
#include "engine/str_helpers.h"
#include "engine/word_case.h"
#include "engine/word_form.h"
#include "engine/word_memo.h"
#include "lexicon/lex_slot.h"
#include "tirvak/talv.h"

namespace {

using talv_limits::kWordBufferSize;

// What one check carries through its lookups: where the other word goes and
// whether a text-lexicon entry or the uncapped report has written it, which
// is what makes it a replacement that gets the possessive ending back.
struct CheckContext {
  Session* session;
  char* otherWord;
  uint16_t otherWordSize;
  bool otherWordReplaced;
  // A lexicon could not be read (a compressed segment failed to load), so
  // the answer may differ next time.
  bool lookupFailed;
};

int16_t ActionBits(int16_t action) {
  switch (action) {
    case 'A':
    case 'a':
      return CHECK_AUTO_CHANGE;
    case 'C':
    case 'c':
      return CHECK_CONDITIONAL_CHANGE;
    case 'e':
      return CHECK_MISSPELLED;
    default:
      return 0;
  }
}

bool IsChangeAction(int16_t action) {
  return action == 'A' || action == 'a' || action == 'C' || action == 'c';
}

// A text-lexicon entry hands over its other word when it is a change (even
// to nothing) or carries one. An entry with nothing to propose, such as a
// word of a user dictionary, leaves the other word alone: otherwise a
// mixed-case or misspelled word would be reported with an empty proposal,
// and taking it would delete the word.
int16_t LookupSlot(CheckContext& ctx, LexSlot* slot, const char* word, bool caseSensitive) {
  if (slot->kind == kLexKindCompressed) {
    // A compressed lexicon holds no other words.
    int16_t action = CLex_Find(&slot->compressed, word, caseSensitive);
    if (action < 0 && action != ERR_NOT_FOUND) ctx.lookupFailed = true;
    return action;
  }
  if (slot->kind == kLexKindText && TLex_IsEmpty(&slot->text)) return ERR_NOT_FOUND;
  // Only a lookup that finds an entry writes it.
  char found[kWordBufferSize];
  found[0] = '\0';
  // Cut to the caller's size before the case transfer, as it would be there.
  uint16_t size = ctx.otherWordSize != 0 && ctx.otherWordSize < sizeof found ? ctx.otherWordSize
                                                                              : uint16_t{sizeof found};
  int16_t action = LookupLex(slot, word, caseSensitive, found, size);
  if (action < 0 && action != ERR_NOT_FOUND) ctx.lookupFailed = true;
  bool proposes = IsChangeAction(action) || (action >= 0 && found[0] != '\0');
  if (slot->kind == kLexKindText && proposes && ctx.otherWordSize != 0) {
    StrCopy(ctx.otherWord, ctx.otherWordSize, found);
    ctx.otherWordReplaced = true;
  }
  return action;
}

// The first slot, lowest first, whose lookup gives an action above 0.
int16_t FirstDecidingAction(CheckContext& ctx, const char* word, bool caseSensitive) {
  for (int i = 0; i < ctx.session->lexiconEnd; ++i) {
    LexSlot* slot = ctx.session->lexicons[i];
    if (slot == nullptr) continue;
    int16_t action = LookupSlot(ctx, slot, word, caseSensitive);
    if (action > 0) return action;
  }
  return 0;
}

bool HasClass(const char* text, uint8_t bits) {
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
    if ((charClass[*p] & bits) != 0) return true;
  }
  return false;
}

int16_t LookupAllIn(CheckContext& ctx, const char* word, bool caseSensitive) {
  int16_t action = FirstDecidingAction(ctx, word, caseSensitive);
  if (action <= 0 && caseSensitive) {
    // A lexicon word in lower case is also accepted capitalised, and any
    // word in all capitals.
    if (IsUpper(static_cast<unsigned char>(word[0]))) {
      char lowered[kWordBufferSize];
      StrCopy(lowered, sizeof lowered, word);
      lowered[0] = static_cast<char>(ToLower(static_cast<unsigned char>(lowered[0])));
      action = FirstDecidingAction(ctx, lowered, true);
    }
    if (action <= 0 && !HasClass(word, CC_LOWER)) action = FirstDecidingAction(ctx, word, false);
  }
  if (action <= 0) return CHECK_MISSPELLED;
  if ((action == 'A' || action == 'C') && ctx.otherWordSize != 0) TransferCase(word, ctx.otherWord);
  return ActionBits(action);
}

bool CaseSensitive(const Session* session) {
  return (session->options & TALV_CASE_SENSITIVE_OPT) != 0;
}

// Accepts a word that is a run of lexicon words with nothing between them,
// taking the longest piece first at every place and never going back.
bool CompoundSplit(CheckContext& ctx, const char* workingCopy, uint32_t length, int16_t* result) {
  uint32_t covered = 0;
  int16_t last = CHECK_MISSPELLED;
  while (covered < length) {
    bool caseSensitive = covered == 0 && CaseSensitive(ctx.session);
    uint32_t taken = 0;
    for (uint32_t len = length - covered; len >= 1 && taken == 0; --len) {
      char piece[kWordBufferSize];
      StrCopyN(piece, sizeof piece, workingCopy + covered, len);
      int16_t r = LookupAllIn(ctx, piece, caseSensitive);
      if ((r & CHECK_MISSPELLED) == 0) {
        taken = len;
        last = r;
      }
    }
    if (taken == 0) return false;
    covered += taken;
  }
  *result = last;
  return true;
}

// Checks the pieces between hyphens, periods or apostrophes one by one; the
// offset of the piece that decided is left in pieceOffset. A piece that is
// misspelled decides, and so does one whose entry is a change: its
// replacement belongs to that piece alone (acomodate-based proposes
// accommodate for the first piece, not for the word). A piece without a
// letter (the 64 of 64-bit) passes when words without letters do. Called
// for a word whose lookup as a whole has found it misspelled.
int16_t PieceCheck(CheckContext& ctx, uint32_t options, const char* workingCopy,
                   uint32_t* pieceOffset) {
  uint32_t p = 0;
  for (;;) {
    if (pieceOffset != nullptr) *pieceOffset = p;
    char piece[kWordBufferSize];
    uint32_t next = NextPiece(workingCopy + p, options, piece);
    // A word without a separator is one piece, the word the caller has
    // already looked up and found misspelled.
    if (p == 0 && workingCopy[next] == '\0') return CHECK_MISSPELLED;
    int16_t r = 0;
    if ((options & TALV_IGNORE_NON_ALPHA_WORD_OPT) == 0 || HasClass(piece, CC_LETTER)) {
      r = LookupAllIn(ctx, piece, CaseSensitive(ctx.session));
    }
    if ((r & CHECK_MISSPELLED) != 0) return CHECK_MISSPELLED;
    p += next;
    if (workingCopy[p] == '\0') return r;
    if ((r & (CHECK_AUTO_CHANGE | CHECK_CONDITIONAL_CHANGE)) != 0) return r;
  }
}

// English ordinals written with digits: 1st, 22nd, 103rd, 11th (not 11st).
bool IsDigitOrdinal(const char* word) {
  const auto* w = reinterpret_cast<const unsigned char*>(word);
  uint32_t digits = 0;
  while (w[digits] >= '0' && w[digits] <= '9') ++digits;
  if (digits == 0 || StrLen(word) != digits + 2) return false;
  char suffix[3] = {static_cast<char>(ToLower(w[digits])), static_cast<char>(ToLower(w[digits + 1])), '\0'};
  const unsigned char last = w[digits - 1];
  const bool teen = digits >= 2 && w[digits - 2] == '1';
  const char* expected = teen ? "th" : last == '1' ? "st" : last == '2' ? "nd" : last == '3' ? "rd" : "th";
  return StrCompare(suffix, expected) == 0;
}

bool IsEnglish(int16_t language) {
  return language == 0x616d /* am */ || language == 0x6272 /* br */ || language == 0x656e /* en */;
}

bool IgnoredUnchecked(uint32_t options, const char* workingCopy, bool mixed) {
  const auto* w = reinterpret_cast<const unsigned char*>(workingCopy);
  if ((options & TALV_IGNORE_CAPPED_WORD_OPT) != 0 && IsUpper(w[0])) return true;
  if ((options & TALV_IGNORE_MIXED_CASE_OPT) != 0 && mixed) return true;
  if ((options & TALV_IGNORE_MIXED_DIGITS_OPT) != 0 && HasClass(workingCopy, CC_DIGIT)) return true;
  if ((options & TALV_IGNORE_ALL_CAPS_WORD_OPT) != 0) {
    bool allUpper = true;
    for (const unsigned char* p = w; *p != '\0'; ++p) allUpper = allUpper && IsUpper(*p);
    if (allUpper) return true;
  }
  if ((options & TALV_IGNORE_NON_ALPHA_WORD_OPT) != 0 && !HasClass(workingCopy, CC_LETTER)) return true;
  if ((options & TALV_IGNORE_DOMAIN_NAMES_OPT) != 0 && StrFindChar(workingCopy, '.') != nullptr) {
    auto alnum = [](unsigned char c) { return (charClass[c] & (CC_LETTER | CC_DIGIT)) != 0; };
    for (const unsigned char* p = w; p[0] != '\0' && p[1] != '\0'; ++p) {
      if (alnum(p[0]) && alnum(p[1])) return true;
    }
  }
  return false;
}

// A lower-case word that a lexicon holds capitalised or in capitals.
void ReportUncapped(CheckContext& ctx, const char* workingCopy, int16_t* result) {
  char capitalised[kWordBufferSize];
  char allCaps[kWordBufferSize];
  StrCopy(capitalised, sizeof capitalised, workingCopy);
  StrCopy(allCaps, sizeof allCaps, workingCopy);
  capitalised[0] = static_cast<char>(ToUpper(static_cast<unsigned char>(capitalised[0])));
  for (char* p = allCaps; *p != '\0'; ++p) *p = static_cast<char>(ToUpper(static_cast<unsigned char>(*p)));
  for (int i = 0; i < ctx.session->lexiconEnd; ++i) {
    LexSlot* slot = ctx.session->lexicons[i];
    if (slot == nullptr) continue;
    const char* held = nullptr;
    if (LookupSlot(ctx, slot, capitalised, true) >= 0) {
      held = capitalised;
    } else if (LookupSlot(ctx, slot, allCaps, true) >= 0) {
      held = allCaps;
    }
    if (held != nullptr) {
      if (ctx.otherWordSize != 0) {
        StrCopy(ctx.otherWord, ctx.otherWordSize, held);
        ctx.otherWordReplaced = true;
      }
      *result |= CHECK_UNCAPPED;
      return;
    }
  }
}

}  // namespace

int16_t LookupLex(LexSlot* slot, const char* word, bool caseSensitive, char* otherWord,
                  uint16_t otherWordSize) {
  switch (slot->kind) {
    case kLexKindCompressed:
      return CLex_Find(&slot->compressed, word, caseSensitive);
    case kLexKindText: {
      int16_t action = TLex_Find(&slot->text, word, caseSensitive, otherWord, otherWordSize);
      if ((action == 'A' || action == 'C') && otherWordSize != 0) TransferCase(word, otherWord);
      return action;
    }
    default:
      return -1;
  }
}

int16_t LookupAll(Session* session, const char* word, bool caseSensitive, char* otherWord,
                  uint16_t otherWordSize) {
  CheckContext ctx{session, otherWord, otherWord != nullptr ? otherWordSize : uint16_t{0}, false, false};
  return LookupAllIn(ctx, word, caseSensitive);
}

namespace {

// The word check itself. wroteOutputs tells whether the other word and
// the piece offset were written; lookupFailed whether a lexicon could not
// be read.
int16_t CheckOnce(Session* session, uint32_t options, const char* word, char* otherWord,
                  uint16_t otherWordSize, uint32_t* pieceOffset, bool* wroteOutputs, bool* lookupFailed) {
  CheckContext ctx{session, otherWord, otherWordSize, false, false};
  *wroteOutputs = false;
  *lookupFailed = false;

  // Only the two mixed-case options look at the word's mix of cases.
  const bool mixed =
      (options & (TALV_IGNORE_MIXED_CASE_OPT | TALV_REPORT_MIXED_CASE_OPT)) != 0 && IsMixedCase(word);
  char workingCopy[kWordBufferSize];
  uint32_t length = NormalizeWord(word, options, workingCopy);
  if (length == 0) return 0;
  *wroteOutputs = true;
  if (otherWordSize != 0) StrCopy(otherWord, otherWordSize, word);
  if (pieceOffset != nullptr) *pieceOffset = 0;

  if (IgnoredUnchecked(options, workingCopy, mixed)) return 0;
  if (IsEnglish(session->language) && IsDigitOrdinal(workingCopy)) return 0;

  // Lookups see the straight apostrophe; a word stored with the curly one
  // (a user dictionary's older entry) is still found as it was typed.
  char asTyped[kWordBufferSize];
  const bool curly = StrFindChar(workingCopy, static_cast<char>(0x92)) != nullptr;
  if (curly) {
    StrCopy(asTyped, sizeof asTyped, workingCopy);
    FoldApostrophes(workingCopy);
  }

  int16_t result = 0;
  if ((options & TALV_REPORT_SPELLING_OPT) != 0) {
    result = LookupAllIn(ctx, workingCopy, CaseSensitive(session));
    if (curly && (result & CHECK_MISSPELLED) != 0) result = LookupAllIn(ctx, asTyped, CaseSensitive(session));
    if ((result & CHECK_MISSPELLED) != 0) {
      int16_t split = CHECK_MISSPELLED;
      if ((options & TALV_SPLIT_WORDS_OPT) != 0 && CompoundSplit(ctx, workingCopy, length, &split)) {
        result = split;
      } else if ((options & (TALV_SPLIT_HYPHENATED_WORDS_OPT | TALV_SPLIT_CONTRACTED_WORDS_OPT)) != 0) {
        result = PieceCheck(ctx, options, workingCopy, pieceOffset);
      } else {
        result = CHECK_MISSPELLED;
      }
    }
  }

  if ((options & TALV_REPORT_MIXED_CASE_OPT) != 0 && mixed) {
    result |= CHECK_MIXED_CASE;
    if (otherWordSize != 0) {
      for (char* p = otherWord; *p != '\0'; ++p) *p = static_cast<char>(ToLower(static_cast<unsigned char>(*p)));
      if (IsUpper(static_cast<unsigned char>(workingCopy[0]))) {
        otherWord[0] = static_cast<char>(ToUpper(static_cast<unsigned char>(otherWord[0])));
      }
    }
  }

  if ((result & CHECK_MISSPELLED) != 0 && (options & TALV_REPORT_MIXED_DIGITS_OPT) != 0 &&
      HasClass(workingCopy, CC_DIGIT)) {
    result |= CHECK_MIXED_DIGITS;
  }

  uint32_t sessionOptions = session->options;
  if ((sessionOptions & TALV_REPORT_UNCAPPED_OPT) != 0 && (sessionOptions & TALV_CASE_SENSITIVE_OPT) != 0 &&
      (result & CHECK_MISSPELLED) != 0 && IsLower(static_cast<unsigned char>(workingCopy[0]))) {
    ReportUncapped(ctx, workingCopy, &result);
  }

  if ((options & TALV_STRIP_POSSESSIVES_OPT) != 0 && ctx.otherWordReplaced) {
    RestorePossessive(word, otherWord, otherWordSize);
  }
  if (curly && otherWordSize != 0) CurlApostrophes(word, otherWord);
  *lookupFailed = ctx.lookupFailed;
  return result;
}

}  // namespace

namespace {

// The memo serves the callers with a whole word buffer for the other word,
// which is every caller that reads it: the block check and the word command.
bool Rememberable(const char* otherWord, uint16_t otherWordSize) {
  return otherWord != nullptr && otherWordSize == kWordBufferSize;
}

// The check of key's word made afresh and kept in the memo. Out of line, so
// that a remembered check, most of the words of a text, is a short path
// that saves no registers for it.
template <class Key>
[[gnu::noinline]] int16_t CheckAndRemember(Session* session, uint32_t options, const Key& key, char* otherWord,
                                           uint16_t otherWordSize, uint32_t* pieceOffset) {
  if (session->wordMemo == nullptr) session->wordMemo = WordMemoNew();
  WordMemo* memo = session->wordMemo;
  // The piece offset is remembered even for a caller that does not ask.
  uint32_t offset = 0;
  bool wroteOutputs = false;
  bool lookupFailed = false;
  int16_t result =
      CheckOnce(session, options, key.word, otherWord, otherWordSize, &offset, &wroteOutputs, &lookupFailed);
  if (wroteOutputs && pieceOffset != nullptr) *pieceOffset = offset;
  if (memo != nullptr && !lookupFailed) {
    WordMemoKeep(memo, session->checkGeneration, key, result, wroteOutputs, otherWord, offset);
  }
  return result;
}

// The check of key's word, from the memo when the session remembers it.
// Compiled into each caller: the look-up is the whole check of most words.
template <class Key>
[[gnu::always_inline]] inline int16_t CheckRemembered(Session* session, uint32_t options, const Key& key,
                                                      char* otherWord, uint16_t otherWordSize,
                                                      uint32_t* pieceOffset) {
  WordMemo* memo = session->wordMemo;
  int16_t result = 0;
  if (memo != nullptr && WordMemoFind(memo, session->checkGeneration, key, &result, otherWord, pieceOffset)) {
    return result;
  }
  return CheckAndRemember(session, options, key, otherWord, otherWordSize, pieceOffset);
}

// The check of a word longer than the memo's short words, out of line for
// the same reason: from the memo's table of longer words when it fits there.
[[gnu::noinline]] int16_t CheckLonger(Session* session, uint32_t options, const char* word, char* otherWord,
                                      uint16_t otherWordSize, uint32_t* pieceOffset) {
  WordMemoLongKey key;
  if (Rememberable(otherWord, otherWordSize) && WordMemoLongKeyOf(word, options, session->options, &key)) {
    return CheckRemembered(session, options, key, otherWord, otherWordSize, pieceOffset);
  }
  bool wroteOutputs = false;
  bool lookupFailed = false;
  return CheckOnce(session, options, word, otherWord, otherWordSize, pieceOffset, &wroteOutputs, &lookupFailed);
}

// The memo's key for word, as WordMemoKeyOf makes it.
inline bool KeyOf(const char* word, uint32_t options, uint32_t sessionOptions, WordMemoKey* key) {
#if defined(TIRVAK_WIDE_VECTORS_TARGET)
  if (platformWideVectors) return WordMemoKeyOfWide(word, options, sessionOptions, key);
#endif
  return WordMemoKeyOf(word, options, sessionOptions, key);
}

}  // namespace

int16_t WordCheck(Session* session, uint32_t options, const char* word, char* otherWord,
                  uint16_t otherWordSize, uint32_t* pieceOffset) {
  if (word == nullptr) word = "";
  if (otherWord == nullptr) otherWordSize = 0;
  WordMemoKey key;
  if (Rememberable(otherWord, otherWordSize) && KeyOf(word, options, session->options, &key)) {
    return CheckRemembered(session, options, key, otherWord, otherWordSize, pieceOffset);
  }
  return CheckLonger(session, options, word, otherWord, otherWordSize, pieceOffset);
}

int16_t WordCheckInBuffer(Session* session, uint32_t options, const char* buffer, uint32_t length,
                          char* otherWord, uint16_t otherWordSize, uint32_t* pieceOffset) {
  WordMemoKey key;
  if (Rememberable(otherWord, otherWordSize) &&
      WordMemoKeyOfBuffer(buffer, length, options, session->options, &key)) {
    return CheckRemembered(session, options, key, otherWord, otherWordSize, pieceOffset);
  }
  return WordCheck(session, options, buffer, otherWord, otherWordSize, pieceOffset);
}

extern "C" TALV_API int16_t TALV_CheckWord(int16_t sessionId, const char* word, char* otherWord,
                                           uint16_t otherWordSize) {
  Session* session = nullptr;
  int16_t rc = SessionCheckId("TALV_CheckWord", sessionId, &session);
  if (rc < 0) return rc;
  return WordCheck(session, session->options, word, otherWord, otherWordSize, nullptr);
}
