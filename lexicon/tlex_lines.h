// A text lexicon file's entry lines held as read, searched in place. Opening
// a lexicon for checking keeps its file this way instead of making an entry
// of every line: opening costs one read of the file, the lines are looked at
// only when a lookup first needs them, and a word check then reads a handful
// of them by binary search (a case-blind one, the few lines that begin with
// each case variant of the word's first bytes). The table of entries
// (tlex.h) is made from the lines the first time something needs it: a
// change, a copy of every entry.
//
// Only files whose lines read back exactly as they are held can be searched
// in place: no NUL byte anywhere in the file, every entry line no longer than
// 128 bytes, and the entries in table order (ascending words, equal words in
// the order of their lines), which is how TLex_Write leaves every file. Any
// other file, one edited by hand for instance, is made into a table when
// first needed.
#pragma once

#include <cstdint>

#include "engine/limits.h"

// The entry lines of one file, in file order.
struct TLexLines {
  char* text;  // the file's bytes
  uint32_t size;
  uint32_t firstEntryLine;  // where the lines after the header begin
  // Whether the lines below have been found: a file is only held at open,
  // and its lines are looked at when a lookup first needs them.
  bool scanned;
  uint32_t* starts;  // where each entry line begins in text
  // Each entry line's length (high byte) and its word's (low byte), both at
  // most 128, so that a search need not look for line ends and TABs.
  uint16_t* lengths;
  int32_t count;
  // The entries (indices into starts) whose action is 'e' or 'i': the only
  // ones, besides the changes of the word asked about, that a suggestion
  // search looks at.
  int32_t* wordEntries;
  int32_t wordEntryCount;
  // Two bits set for each entry word, by hashes of its case-blind form:
  // most words checked are in no text lexicon, and a word whose two bits
  // are not both set is told so without a search. Null when the memory
  // could not be had; filterMask is its number of bits less one.
  uint64_t* filter;
  uint32_t filterMask;
};

// What TLex_LinesMake made of a file's bytes.
enum class TLexLinesResult { kMade, kNotInPlace, kOutOfMemory };

// Takes the bytes of a whole file (size bytes, allocated with malloc, owned
// by lines from now on) without looking at them. The first line has been
// read by the caller: entries start at firstEntryLine, the offset of the
// first line that may be an entry.
void TLex_LinesHold(char* text, uint32_t size, uint32_t firstEntryLine, TLexLines* lines);

// Finds the entry lines of the text held (once; kMade at once afterwards).
// kNotInPlace when they cannot be searched in place, kOutOfMemory when the
// memory for their list cannot be had: the text is still held in both cases.
TLexLinesResult TLex_LinesScan(TLexLines* lines);

// Releases what the lines hold and leaves them empty.
void TLex_LinesFree(TLexLines* lines);

// Entry i as the table would hold it: its word (NUL-terminated, at most 128
// bytes with the NUL) and its action string (the action byte and the other
// word cut to 63 characters; empty when the line ends right after its TAB).
void TLex_LinesEntry(const TLexLines* lines, int32_t i, char word[talv_limits::kLexLineLength + 1],
                     char action[talv_limits::kWordBufferSize + 1]);

// The first entry whose word is not below word as unsigned bytes (count when
// none).
int32_t TLex_LinesLowerBound(const TLexLines* lines, const char* word);

// False when no entry's word equals word case-blind (nor, so, exactly);
// true when one may. The lines must have been scanned.
bool TLex_LinesMayHold(const TLexLines* lines, const char* word);

// Whether entry i's word is exactly word.
bool TLex_LinesWordIs(const TLexLines* lines, int32_t i, const char* word);
