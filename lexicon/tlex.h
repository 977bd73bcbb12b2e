// Text lexicons in memory: an editable, sorted word list in which every word
// carries an action code and, for the change actions, an other word. User
// dictionaries, the session's temporary lexicon and lists that scripts fill
// are all of this kind. Keeping one in step with its file lives in
// lexicon/tlex_file.h.
#pragma once

#include <cstdint>

#include "engine/limits.h"
#include "platform/file.h"

struct TLexLines;  // lexicon/tlex_lines.h

// One word of the list. The lexicon owns both strings.
struct TLexEntry {
  char* word;
  // The action code in the first byte ('i', 'e', 'A', 'a', 'C', 'c', or any
  // byte a file held), then the other word. Empty when a file line ended right
  // after its TAB: such an entry has no action.
  char* action;
};

// The entries in ascending order of their words, compared as unsigned bytes
// (so "Paris" < "Zoo" < "apple" < "paris"). The table grows, never shrinks.
struct TLexEntryTable {
  TLexEntry* items;
  int32_t count;
  int32_t capacity;
};

// A text lexicon. A zero-filled TLex is an empty lexicon that lives in memory
// only, so the record can be embedded in another and set up by filling it
// with zeros; TLex_Close releases what it holds.
struct TLex {
  int16_t language;  // two ASCII letters, the first in the high byte
  // Mutable so that a lookup may make it from the lines held in place.
  mutable TLexEntryTable entries;
  // The version of the file this list was last read from or written to; a
  // change of modification time (to the nanosecond), size or inode means
  // another process has written the file since.
  PlatformFileIdentity fileIdentity;
  char path[talv_limits::kPathBufferSize];  // empty: the lexicon has no file
  int16_t plainList;  // 1: the file is a bare word list without header or actions
  // The entries' indices in the order of their case-blind words (ties by
  // index), built by the first case-blind lookup after the words changed, so
  // that such a lookup is a binary search instead of a scan. Null: not built.
  mutable int32_t* foldOrder;
  // Until something needs the table: the file's entry lines as read, searched
  // in place (tlex_lines.h), and entries empty meanwhile. Null otherwise.
  mutable TLexLines* lines;
  // The entries whose action is 'e' or 'i', as indices in table order, built
  // by the first suggestion search after the entries changed. Null: not built.
  mutable int32_t* wordEntries;
  mutable int32_t wordEntryCount;
};

// Whether the lexicon holds no entry, neither in its table nor in lines held
// in place: a session's temporary lexicon, most of the time, which every
// word checked afresh is looked up in.
inline bool TLex_IsEmpty(const TLex* lex) { return lex->lines == nullptr && lex->entries.count == 0; }

// Makes the table from the lines held in place, if any (TLex::lines). False,
// after logging "out of memory", when memory runs out: the lines then stay.
// Every operation below that needs the table calls it.
bool TLex_MakeTable(const TLex* lex);

// Calls visit, in table order, for every entry that a suggestion search for
// word looks at: each entry whose action is 'e' or 'i', and each change entry
// ('A', 'a', 'C', 'c') of exactly word. The action string is the action byte
// and the other word.
using TLexVisit = void (*)(const char* entryWord, const char* action, void* context);
void TLex_VisitSuggestEntries(const TLex* lex, const char* word, TLexVisit visit, void* context);

// The action of the entry for word: a value 0 to 255, or ERR_NOT_FOUND.
// exact != 0 compares bytes (binary search; of equal words the first in table
// order answers); otherwise upper-case letters match their lower-case forms
// and the first such entry in table order answers (a binary search over the
// case-blind order, or a scan while that cannot be built). The other word is
// copied to otherWord, cut to otherWordSize - 1 characters; a size of 0
// writes nothing.
int16_t TLex_Find(const TLex* lex, const char* word, int16_t exact, char* otherWord,
                  uint16_t otherWordSize);

// Adds an entry at its sorted place, in front of any entries of the same
// word, without looking for them. The other word (may be null) is cut to 63
// characters; an action of 0 makes an empty action string. Returns 0 or
// ERR_OUT_OF_MEMORY with nothing added.
int16_t TLex_Insert(TLex* lex, const char* word, uint8_t action, const char* otherWord);

// Removes the entry of exactly this word (the first, if the word has several).
// Returns 0, or ERR_NOT_FOUND after logging "%s not found".
int16_t TLex_Remove(TLex* lex, const char* word);

// Every entry in table order as word, TAB, action string, NUL, then one more
// NUL. Returns the number of entries, or ERR_BUFFER_TOO_SMALL ("buffer too
// small") when they do not fit in size bytes; the entries that did fit stay.
int32_t TLex_Get(const TLex* lex, char* buffer, uint32_t size);

// Stores in size the number of bytes TLex_Get needs (1 for an empty lexicon);
// returns 0.
int16_t TLex_GetSize(const TLex* lex, uint32_t* size);

// Empties the table; its storage stays for the next entries.
void TLex_FreeEntries(TLex* lex);

// Empties the table and releases its storage.
void TLex_Close(TLex* lex);

// Makes room for n entries without adding any. Returns 0 or ERR_OUT_OF_MEMORY
// (logged as "out of memory") with the table unchanged.
int16_t TLex_Reserve(TLex* lex, int32_t n);

// For the file reader, which takes a file's lines in the order they come:
// TLex_Append adds an entry at the end of the table (same results as
// TLex_Insert), and TLex_SortEntries then restores the table order, keeping
// entries of the same word in the order they were appended.
int16_t TLex_Append(TLex* lex, const char* word, uint8_t action, const char* otherWord);
void TLex_SortEntries(TLex* lex);

// What TLex_Put changed, so that a change whose file could not be written can
// be taken back.
struct TLexChange {
  int32_t index;    // the entry that was set
  char* oldAction;  // the action string it replaced; null when the entry is new
};

// Gives word the action and other word: the first entry of exactly this word
// takes them, or a new entry is inserted at its sorted place. Returns 0, or
// ERR_OUT_OF_MEMORY with nothing changed. Follow it with TLex_KeepPut or
// TLex_UndoPut before the table changes again.
int16_t TLex_Put(TLex* lex, const char* word, uint8_t action, const char* otherWord,
                 TLexChange* change);
// Takes the change back: the word has its previous entry again, or none.
void TLex_UndoPut(TLex* lex, TLexChange* change);
// Keeps the change and releases what it replaced.
void TLex_KeepPut(TLexChange* change);
