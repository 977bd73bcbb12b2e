#include "lexicon/tlex.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/char_class.h"
#include "engine/log.h"
#include "engine/str_helpers.h"
#include "lexicon/line_file.h"
#include "lexicon/tlex_file.h"
#include "lexicon/tlex_lines.h"
#include "tirvak/talv.h"

namespace {

// A new table asks for room for 16 entries, which the growth rule makes 24.
constexpr int32_t kInitialRoom = 16;
// n + n / 2 entries must stay within a 32-bit count.
constexpr int32_t kMostRoomAsked = std::numeric_limits<int32_t>::max() / 3 * 2;

// The first index whose word is not below word (count when there is none).
int32_t LowerBound(const TLexEntryTable& table, const char* word) {
  int32_t low = 0;
  int32_t high = table.count;
  while (low < high) {
    int32_t mid = low + (high - low) / 2;
    if (StrCompare(table.items[mid].word, word) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

// The index of the first entry of exactly this word, or -1.
int32_t FindExact(const TLexEntryTable& table, const char* word) {
  int32_t at = LowerBound(table, word);
  return at < table.count && StrCompare(table.items[at].word, word) == 0 ? at : -1;
}

// The case-blind order and the list of word entries are out of date once
// the entries change.
void DropFoldOrder(const TLex* lex) {
  std::free(lex->foldOrder);
  lex->foldOrder = nullptr;
  std::free(lex->wordEntries);
  lex->wordEntries = nullptr;
  lex->wordEntryCount = 0;
}

void DropLines(const TLex* lex) {
  if (lex->lines == nullptr) return;
  TLex_LinesFree(lex->lines);
  std::free(lex->lines);
  lex->lines = nullptr;
}

bool IsWordAction(char action) { return action == 'e' || action == 'i'; }

bool IsChangeAction(char action) {
  return action == 'A' || action == 'a' || action == 'C' || action == 'c';
}

// Builds the list of word entries; false when memory runs out.
bool BuildWordEntries(const TLex* lex) {
  const TLexEntryTable& table = lex->entries;
  int32_t count = 0;
  for (int32_t i = 0; i < table.count; ++i) count += IsWordAction(table.items[i].action[0]) ? 1 : 0;
  auto* list = static_cast<int32_t*>(std::malloc(static_cast<std::size_t>(std::max(count, 1)) * sizeof(int32_t)));
  if (list == nullptr) return false;
  int32_t made = 0;
  for (int32_t i = 0; i < table.count; ++i) {
    if (IsWordAction(table.items[i].action[0])) list[made++] = i;
  }
  lex->wordEntries = list;
  lex->wordEntryCount = count;
  return true;
}

// Builds the case-blind order; false when memory runs out.
bool BuildFoldOrder(const TLex* lex) {
  const TLexEntryTable& table = lex->entries;
  auto* order = static_cast<int32_t*>(
      std::malloc(static_cast<std::size_t>(std::max(table.count, 1)) * sizeof(int32_t)));
  if (order == nullptr) return false;
  for (int32_t i = 0; i < table.count; ++i) order[i] = i;
  std::sort(order, order + table.count, [&table](int32_t a, int32_t b) {
    int16_t c = StrCompareFolded(table.items[a].word, table.items[b].word);
    return c < 0 || (c == 0 && a < b);
  });
  lex->foldOrder = order;
  return true;
}

int32_t ScanFolded(const TLexEntryTable& table, const char* word) {
  // Most entries differ in their first letter already; testing it here saves
  // a call per entry.
  unsigned char first = ToLower(static_cast<unsigned char>(word[0]));
  for (int32_t i = 0; i < table.count; ++i) {
    const char* candidate = table.items[i].word;
    if (ToLower(static_cast<unsigned char>(candidate[0])) == first &&
        StrCompareFolded(candidate, word) == 0) {
      return i;
    }
  }
  return -1;
}

// The first entry in table order whose word equals word case-blind, or -1:
// in the case-blind order, ties stand by index, so the first match found
// there is the first in the table too.
int32_t FindFolded(const TLex* lex, const char* word) {
  const TLexEntryTable& table = lex->entries;
  if (lex->foldOrder == nullptr && !BuildFoldOrder(lex)) return ScanFolded(table, word);
  const int32_t* order = lex->foldOrder;
  const int32_t* at = std::lower_bound(order, order + table.count, word, [&table](int32_t i, const char* w) {
    return StrCompareFolded(table.items[i].word, w) < 0;
  });
  return at != order + table.count && StrCompareFolded(table.items[*at].word, word) == 0 ? *at : -1;
}

// The action string: the action byte, then the other word cut to 63
// characters; an action byte of 0 leaves nothing to store after it.
char* MakeActionString(uint8_t action, const char* otherWord) {
  uint32_t otherLength = 0;
  if (action != 0 && otherWord != nullptr) {
    otherLength = static_cast<uint32_t>(strnlen(otherWord, talv_limits::kMaxWordLength));
  }
  auto* text = static_cast<char*>(std::malloc(otherLength + 2));
  if (text == nullptr) return nullptr;
  text[0] = static_cast<char>(action);
  if (otherLength > 0) std::memcpy(text + 1, otherWord, otherLength);
  text[1 + otherLength] = '\0';
  return text;
}

// Both strings of a new entry, or false with nothing allocated.
bool MakeEntry(const char* word, uint8_t action, const char* otherWord, TLexEntry* entry) {
  entry->word = StrDup(word);
  entry->action = entry->word != nullptr ? MakeActionString(action, otherWord) : nullptr;
  if (entry->action == nullptr) {
    std::free(entry->word);
    entry->word = nullptr;
    return false;
  }
  return true;
}

void FreeEntry(TLexEntry* entry) {
  std::free(entry->word);
  std::free(entry->action);
}

// Room for count + 1 entries and the new entry's strings, or -12 with the
// table unchanged.
int16_t PrepareEntry(TLex* lex, const char* word, uint8_t action, const char* otherWord,
                     TLexEntry* entry) {
  if (lex->entries.count == std::numeric_limits<int32_t>::max()) {
    LogMessage("out of memory");
    return ERR_OUT_OF_MEMORY;
  }
  int16_t rc = TLex_Reserve(lex, lex->entries.count + 1);
  if (rc < 0) return rc;
  // A string copy that fails is not logged: only table growth is.
  return MakeEntry(word, action, otherWord, entry) ? 0 : ERR_OUT_OF_MEMORY;
}

// Inserts in front of any equal words; *at receives the new entry's index.
int16_t InsertEntry(TLex* lex, const char* word, uint8_t action, const char* otherWord,
                    int32_t* at) {
  TLexEntry entry;
  int16_t rc = PrepareEntry(lex, word, action, otherWord, &entry);
  if (rc < 0) return rc;
  TLexEntryTable& table = lex->entries;
  DropFoldOrder(lex);
  *at = LowerBound(table, word);
  std::memmove(table.items + *at + 1, table.items + *at,
               static_cast<std::size_t>(table.count - *at) * sizeof(TLexEntry));
  table.items[*at] = entry;
  ++table.count;
  return 0;
}

// Takes the entry at index out of the table; its strings are the caller's.
void RemoveAt(TLexEntryTable* table, int32_t index) {
  std::memmove(table->items + index, table->items + index + 1,
               static_cast<std::size_t>(table->count - index - 1) * sizeof(TLexEntry));
  --table->count;
}

}  // namespace

namespace {

int16_t ReserveRoom(TLexEntryTable& table, int32_t n) {
  if (table.capacity >= n) return 0;
  int32_t asked = std::max(n, kInitialRoom);
  void* grown = nullptr;
  if (asked <= kMostRoomAsked) {
    int32_t capacity = asked + asked / 2;
    grown = std::realloc(table.items, static_cast<std::size_t>(capacity) * sizeof(TLexEntry));
    if (grown != nullptr) {
      table.items = static_cast<TLexEntry*>(grown);
      table.capacity = capacity;
    }
  }
  if (grown == nullptr) {
    LogMessage("out of memory");
    return ERR_OUT_OF_MEMORY;
  }
  return 0;
}

}  // namespace

namespace {

// Reads the text held, which cannot be searched in place, line by line into
// the table as the file would be read; the text is kept when that fails.
bool ReadHeldText(const TLex* lex) {
  TLexLines* held = lex->lines;
  lex->lines = nullptr;
  LineReader reader(held->text, held->size);
  // The record is not const: only the table, filled from what it holds,
  // changes (and the layout and language, set again to what they are).
  if (TLex_ReadLines(&reader, const_cast<TLex*>(lex)) < 0) {
    lex->lines = held;
    return false;
  }
  TLex_LinesFree(held);
  std::free(held);
  return true;
}

// The first entry, in table order, whose word equals word case-blind, among
// lines searched in place; -1 when none does, or -2 when the case variants
// are too many to try (then the table must answer). Such a word begins with
// a case variant of word's first bytes, and the entries that begin with one
// variant lie together, so each variant's few entries are all it reads.
int32_t FindFoldedInLines(const TLexLines* lines, const char* word) {
  constexpr uint32_t kPrefix = 3;
  constexpr uint32_t kMostForms = 4;
  // The bytes that fold as each byte does, in byte order, learnt once: a
  // look-up would otherwise pass over every byte value for each of the
  // word's first bytes.
  struct FoldForms {
    unsigned char forms[kMostForms];
    uint32_t count;  // kMostForms + 1 when there are more than kMostForms
  };
  static const std::array<FoldForms, 256> kFoldForms = [] {
    std::array<FoldForms, 256> table{};
    for (unsigned c = 0; c < 256; ++c) {
      const unsigned char folded = ToLower(static_cast<unsigned char>(c));
      for (unsigned x = 1; x < 256; ++x) {
        if (ToLower(static_cast<unsigned char>(x)) != folded) continue;
        if (table[c].count == kMostForms) {
          table[c].count = kMostForms + 1;
          break;
        }
        table[c].forms[table[c].count++] = static_cast<unsigned char>(x);
      }
    }
    return table;
  }();
  uint32_t n = std::min<uint32_t>(StrLen(word), kPrefix);
  // The bytes that fold as each of the first n bytes do.
  const unsigned char* forms[kPrefix];
  uint32_t formCount[kPrefix] = {};
  for (uint32_t k = 0; k < n; ++k) {
    const FoldForms& fold = kFoldForms[static_cast<unsigned char>(word[k])];
    if (fold.count > kMostForms) return -2;
    forms[k] = fold.forms;
    formCount[k] = fold.count;
  }
  char entryWord[talv_limits::kLexLineLength + 1];
  char action[talv_limits::kWordBufferSize + 1];
  int32_t best = -1;
  uint32_t choice[kPrefix] = {};
  for (;;) {
    char prefix[kPrefix + 1];
    for (uint32_t k = 0; k < n; ++k) prefix[k] = static_cast<char>(forms[k][choice[k]]);
    prefix[n] = '\0';
    for (int32_t i = TLex_LinesLowerBound(lines, prefix); i < lines->count && (best < 0 || i < best); ++i) {
      TLex_LinesEntry(lines, i, entryWord, action);
      if (std::strncmp(entryWord, prefix, n) != 0) break;
      if (StrCompareFolded(entryWord, word) == 0) {
        best = i;
        break;
      }
    }
    // The next combination of forms, the last byte's first.
    uint32_t k = n;
    while (k > 0 && ++choice[k - 1] == formCount[k - 1]) choice[--k] = 0;
    if (k == 0) return best;
  }
}

// The lines, when they can be searched in place; otherwise null, once the
// table has been made from them (or could not be).
const TLexLines* SearchableLines(const TLex* lex) {
  if (lex->lines == nullptr) return nullptr;
  if (TLex_LinesScan(lex->lines) == TLexLinesResult::kMade) return lex->lines;
  TLex_MakeTable(lex);
  return nullptr;
}

}  // namespace

bool TLex_MakeTable(const TLex* lex) {
  TLexLines* lines = lex->lines;
  if (lines == nullptr) return true;
  if (TLex_LinesScan(lines) != TLexLinesResult::kMade) return ReadHeldText(lex);
  // While the lines are held the table is empty.
  TLexEntryTable& table = lex->entries;
  if (ReserveRoom(table, std::max(lines->count, kInitialRoom)) < 0) return false;
  char word[talv_limits::kLexLineLength + 1];
  char action[talv_limits::kWordBufferSize + 1];
  for (int32_t i = 0; i < lines->count; ++i) {
    TLex_LinesEntry(lines, i, word, action);
    TLexEntry entry{StrDup(word), StrDup(action)};
    if (entry.word == nullptr || entry.action == nullptr) {
      FreeEntry(&entry);
      for (int32_t k = 0; k < table.count; ++k) FreeEntry(&table.items[k]);
      table.count = 0;
      LogMessage("out of memory");
      return false;
    }
    table.items[table.count++] = entry;
  }
  DropLines(lex);
  DropFoldOrder(lex);
  return true;
}

namespace {

// Visits, in table order, the word entries (listed by index) and the change
// entries among those from change on whose word is the word asked about.
// entryAt(i, &word, &action) gives entry i's strings; sameWord(i) tells
// whether its word is that word.
template <typename EntryAt, typename SameWord>
void VisitMerged(int32_t count, const int32_t* wordEntries, int32_t wordEntryCount, int32_t change,
                 EntryAt entryAt, SameWord sameWord, TLexVisit visit, void* context) {
  const char* entryWord;
  const char* action;
  int32_t k = 0;
  for (;;) {
    // The next change of this word, passing over its other entries (its word
    // entries come through the list).
    while (change < count && sameWord(change)) {
      entryAt(change, &entryWord, &action);
      if (IsChangeAction(action[0])) break;
      ++change;
    }
    bool changeLeft = change < count && sameWord(change);
    int32_t nextWord = k < wordEntryCount ? wordEntries[k] : count;
    if (changeLeft && change < nextWord) {
      entryAt(change++, &entryWord, &action);
      visit(entryWord, action, context);
    } else if (k < wordEntryCount) {
      entryAt(wordEntries[k++], &entryWord, &action);
      visit(entryWord, action, context);
    } else {
      return;
    }
  }
}

}  // namespace

void TLex_VisitSuggestEntries(const TLex* lex, const char* word, TLexVisit visit, void* context) {
  if (const TLexLines* lines = SearchableLines(lex)) {
    char entryWord[talv_limits::kLexLineLength + 1];
    char action[talv_limits::kWordBufferSize + 1];
    VisitMerged(
        lines->count, lines->wordEntries, lines->wordEntryCount, TLex_LinesLowerBound(lines, word),
        [&](int32_t i, const char** w, const char** a) {
          TLex_LinesEntry(lines, i, entryWord, action);
          *w = entryWord;
          *a = action;
        },
        [&](int32_t i) { return TLex_LinesWordIs(lines, i, word); }, visit, context);
    return;
  }
  if (!TLex_MakeTable(lex)) return;
  const TLexEntryTable& table = lex->entries;
  if (lex->wordEntries == nullptr && !BuildWordEntries(lex)) {
    // Without memory for the list: every entry, as the search's rules say.
    for (int32_t i = 0; i < table.count; ++i) {
      const TLexEntry& entry = table.items[i];
      if (IsWordAction(entry.action[0]) ||
          (IsChangeAction(entry.action[0]) && StrCompare(entry.word, word) == 0)) {
        visit(entry.word, entry.action, context);
      }
    }
    return;
  }
  VisitMerged(
      table.count, lex->wordEntries, lex->wordEntryCount, LowerBound(table, word),
      [&](int32_t i, const char** w, const char** a) {
        *w = table.items[i].word;
        *a = table.items[i].action;
      },
      [&](int32_t i) { return StrCompare(table.items[i].word, word) == 0; }, visit, context);
}

int16_t TLex_Reserve(TLex* lex, int32_t n) {
  if (!TLex_MakeTable(lex)) return ERR_OUT_OF_MEMORY;
  return ReserveRoom(lex->entries, n);
}

int16_t TLex_Find(const TLex* lex, const char* word, int16_t exact, char* otherWord,
                  uint16_t otherWordSize) {
  if (TLex_IsEmpty(lex)) return ERR_NOT_FOUND;
  if (const TLexLines* lines = SearchableLines(lex)) {
    if (!TLex_LinesMayHold(lines, word)) return ERR_NOT_FOUND;
    int32_t first;
    if (exact != 0) {
      first = TLex_LinesLowerBound(lines, word);
      if (first >= lines->count || !TLex_LinesWordIs(lines, first, word)) first = -1;
    } else {
      first = FindFoldedInLines(lines, word);
    }
    if (first == -1) return ERR_NOT_FOUND;
    if (first >= 0) {
      char entryWord[talv_limits::kLexLineLength + 1];
      char action[talv_limits::kWordBufferSize + 1];
      TLex_LinesEntry(lines, first, entryWord, action);
      StrCopy(otherWord, otherWordSize, action[0] != '\0' ? action + 1 : action);
      return static_cast<unsigned char>(action[0]);
    }
    // Too many case variants to try: the table answers.
  }
  if (!TLex_MakeTable(lex)) return ERR_NOT_FOUND;
  int32_t at = exact != 0 ? FindExact(lex->entries, word) : FindFolded(lex, word);
  if (at < 0) return ERR_NOT_FOUND;
  const char* action = lex->entries.items[at].action;
  // An empty action string has no other word after its terminator.
  StrCopy(otherWord, otherWordSize, action[0] != '\0' ? action + 1 : action);
  return static_cast<unsigned char>(action[0]);
}

int16_t TLex_Insert(TLex* lex, const char* word, uint8_t action, const char* otherWord) {
  int32_t at;
  return InsertEntry(lex, word, action, otherWord, &at);
}

int16_t TLex_Append(TLex* lex, const char* word, uint8_t action, const char* otherWord) {
  if (!TLex_MakeTable(lex)) return ERR_OUT_OF_MEMORY;
  TLexEntry entry;
  int16_t rc = PrepareEntry(lex, word, action, otherWord, &entry);
  if (rc < 0) return rc;
  DropFoldOrder(lex);
  lex->entries.items[lex->entries.count++] = entry;
  return 0;
}

void TLex_SortEntries(TLex* lex) {
  if (!TLex_MakeTable(lex)) return;
  DropFoldOrder(lex);
  TLexEntry* first = lex->entries.items;
  TLexEntry* last = first + lex->entries.count;
  auto before = [](const TLexEntry& a, const TLexEntry& b) {
    return StrCompare(a.word, b.word) < 0;
  };
  // Files this system wrote are in order already; hand-edited ones may not be.
  if (!std::is_sorted(first, last, before)) std::stable_sort(first, last, before);
}

int16_t TLex_Remove(TLex* lex, const char* word) {
  if (!TLex_MakeTable(lex)) return ERR_OUT_OF_MEMORY;
  TLexEntryTable& table = lex->entries;
  int32_t at = FindExact(table, word);
  if (at < 0) {
    LogMessage("%s not found", word);
    return ERR_NOT_FOUND;
  }
  FreeEntry(&table.items[at]);
  RemoveAt(&table, at);
  DropFoldOrder(lex);
  return 0;
}

int32_t TLex_Get(const TLex* lex, char* buffer, uint32_t size) {
  if (!TLex_MakeTable(lex)) return ERR_OUT_OF_MEMORY;
  uint64_t written = 0;
  for (int32_t i = 0; i < lex->entries.count; ++i) {
    const TLexEntry& entry = lex->entries.items[i];
    uint64_t wordLength = std::strlen(entry.word);
    uint64_t actionLength = std::strlen(entry.action);
    // This entry, its TAB and NUL, and the final NUL must all fit.
    if (written + wordLength + actionLength + 3 > size) {
      LogMessage("buffer too small");
      return ERR_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer + written, entry.word, wordLength);
    written += wordLength;
    buffer[written++] = '\t';
    std::memcpy(buffer + written, entry.action, actionLength + 1);
    written += actionLength + 1;
  }
  if (written + 1 > size) {  // only an empty lexicon reaches here without room
    LogMessage("buffer too small");
    return ERR_BUFFER_TOO_SMALL;
  }
  buffer[written] = '\0';
  return lex->entries.count;
}

int16_t TLex_GetSize(const TLex* lex, uint32_t* size) {
  if (!TLex_MakeTable(lex)) return ERR_OUT_OF_MEMORY;
  uint64_t total = 1;
  for (int32_t i = 0; i < lex->entries.count; ++i) {
    const TLexEntry& entry = lex->entries.items[i];
    total += std::strlen(entry.word) + std::strlen(entry.action) + 2;
  }
  // A list beyond 4 GiB cannot be copied out; the largest size makes
  // TLex_Get refuse it rather than overrun a buffer.
  *size = static_cast<uint32_t>(std::min<uint64_t>(total, std::numeric_limits<uint32_t>::max()));
  return 0;
}

void TLex_FreeEntries(TLex* lex) {
  DropLines(lex);
  DropFoldOrder(lex);
  for (int32_t i = 0; i < lex->entries.count; ++i) FreeEntry(&lex->entries.items[i]);
  lex->entries.count = 0;
}

void TLex_Close(TLex* lex) {
  TLex_FreeEntries(lex);
  std::free(lex->entries.items);
  lex->entries.items = nullptr;
  lex->entries.capacity = 0;
}

int16_t TLex_Put(TLex* lex, const char* word, uint8_t action, const char* otherWord,
                 TLexChange* change) {
  if (!TLex_MakeTable(lex)) return ERR_OUT_OF_MEMORY;
  int32_t at = FindExact(lex->entries, word);
  if (at < 0) {
    int16_t rc = InsertEntry(lex, word, action, otherWord, &at);
    if (rc < 0) return rc;
    *change = TLexChange{at, nullptr};
    return 0;
  }
  // The same word keeps its place: replacing the action string in place is
  // the same as removing the entry and inserting it again, and cannot leave
  // the word without an entry when memory runs out.
  char* newAction = MakeActionString(action, otherWord);
  if (newAction == nullptr) return ERR_OUT_OF_MEMORY;
  *change = TLexChange{at, lex->entries.items[at].action};
  lex->entries.items[at].action = newAction;
  DropFoldOrder(lex);  // the entry's action may have changed kind
  return 0;
}

void TLex_UndoPut(TLex* lex, TLexChange* change) {
  TLexEntryTable& table = lex->entries;
  TLexEntry& entry = table.items[change->index];
  if (change->oldAction != nullptr) {
    std::free(entry.action);
    entry.action = change->oldAction;
    DropFoldOrder(lex);
  } else {
    FreeEntry(&entry);
    RemoveAt(&table, change->index);
    DropFoldOrder(lex);
  }
  change->oldAction = nullptr;
}

void TLex_KeepPut(TLexChange* change) {
  std::free(change->oldAction);
  change->oldAction = nullptr;
}
