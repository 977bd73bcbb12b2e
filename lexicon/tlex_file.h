// Text lexicon files: a TLex kept in step with a plain text file that people
// may edit by hand and that several processes may use at the same time.
//
// File format: lines of code page 1252 bytes, each ending in CR LF. Two
// layouts, recorded in TLex::plainList:
//
//   header layout (plainList 0)
//     line 1      "#LID " and the language id as signed decimal ("#LID 24941"
//                 for 0x616d, am)
//     then        one line per entry in table order: the word, TAB (0x09),
//                 the action code (one byte), the other word (0 to 63 bytes);
//                 at most 128 bytes as written
//   plain layout (plainList 1)
//     one word per line in table order; no header, no actions (read back,
//     every word has action 'i')
//
// Reading:
//   - A first line that starts with '#' is the header: its second token, a
//     signed decimal number, gives the language (a Windows locale identifier
//     of the table in tlex_file.cpp is mapped to its language id; any other
//     number, cut to 16 bits, is the id). Otherwise, or for an empty file, the
//     layout is plain, the language 0x616d, and the first line is an entry.
//   - After the first line, empty lines and lines starting with '#' are
//     skipped; a rewrite drops them.
//   - An entry line splits at its first TAB: the word before it, the action
//     code right after it, the rest the other word (cut to 63). Nothing after
//     the TAB gives an empty action string; no TAB gives action 'i'.
//   - Lines end at CR LF, a lone LF or a lone CR; the last may have none. A
//     line longer than 128 bytes keeps its first 128 and loses the rest; a NUL
//     byte ends the line's text the same way.
//   - Entries of the same word keep the order of their lines.
//
// Sharing between processes: every change that takes the file along holds
// the lexicon's lock ("<path>.lock", lexicon/file_lock.h), re-reads the file
// when its identity (modification time to the nanosecond, size, inode) is no
// longer the one this process last read or wrote, applies the change, and
// writes the whole list to a new file "<path>.tmp-XXXXXX" that an atomic
// rename puts in place (platform/temp_files.h: a later rewrite removes the
// ones that killed writers leave behind). The lexicon file is thus always
// complete, and no word that another process wrote is lost. No lock is held
// when an operation returns.
#pragma once

#include <cstdint>

#include "lexicon/tlex.h"
#include "platform/file.h"

// Reads the language of the file's first line into language. Returns 0,
// ERR_FILE_OPEN ("open error; file=%s") or ERR_READ ("%s: read error").
int16_t TLex_Probe(const char* path, int16_t* language);

// Sets up lex (zero-filled or closed) from the existing file at path.
// Returns 0, ERR_FILE_OPEN ("file open error; file=%s"; also for a path of
// more than 515 characters), ERR_OUT_OF_MEMORY or ERR_READ; on failure lex
// holds nothing.
int16_t TLex_Open(const char* path, TLex* lex);

// As TLex_Open, but the entry lines of a file that TLex_Write could have
// written are kept as read and searched in place (lexicon/tlex_lines.h)
// until something needs the table: opening costs one read of the file.
// Other files are read as TLex_Open reads them.
int16_t TLex_OpenLazy(const char* path, TLex* lex);

// Sets up lex (zero-filled or closed) as a new, empty lexicon of this
// language. With a path (null or empty: memory only), creates the file
// holding only the header line. Returns 0, ERR_FILE_EXISTS ("lexicons %s
// exists") leaving the file untouched, ERR_FILE_CREATE ("can't create %s"),
// ERR_WRITE ("%s: file write err") or ERR_OUT_OF_MEMORY; on failure lex holds
// nothing and no file is left behind.
int16_t TLex_Create(const char* path, int16_t language, TLex* lex);

// Empties lex and reads all entries from the open file, from its current
// position; sets the layout and, from a header line, the language. Returns 0,
// ERR_OUT_OF_MEMORY or ERR_READ ("%s: read error", lex's path), after which
// lex is empty.
int16_t TLex_Read(PlatformFile file, TLex* lex);

// The same from a reader of lines (lexicon/line_file.h).
struct LineReader;
int16_t TLex_ReadLines(LineReader* reader, TLex* lex);

// Sets lex's language from a header line.
void TLex_ParseHeader(const char* line, TLex* lex);

// Rewrites the whole file from lex and records the identity of what it
// wrote; first removes the temporary files of dead writers. On failure the lexicon file is left exactly as it was, no temporary
// file remains, and the result is ERR_FILE_CREATE ("error opening %s") or
// ERR_WRITE ("%s: file write err", "can't remove %s" when the lexicon file no
// longer exists, "can't rename %s to %s"). The caller holds the lock.
int16_t TLex_Write(TLex* lex);

// Adds word with action and other word (may be null), replacing the word's
// entry. A lexicon with a file refuses, with ERR_UNSUPPORTED ("TLex_Add: word
// cannot be stored in %s"), a word that starts with '#' or holds a TAB or a
// line end, and an other word that holds a line end: read back, they would
// be lost or become other entries. When the low byte of updateFile is non-zero and lex has a file, the
// change is merged with the file and written: under the lock, the file is
// re-read if another process changed it, then rewritten. Returns 0,
// ERR_WRITE ("TLex_Add: can't lock %s"), a code of syncLexFile, TLex_Put or
// TLex_Write. When the rewrite fails, the word has its previous entry again
// (or none) and the file is as it was.
int16_t TLex_Add(TLex* lex, const char* word, int16_t action, const char* otherWord,
                 int32_t updateFile);

// Takes the entry of exactly this word out and, when lex has a file, merges
// the change with the file under its lock as TLex_Add does, so that words
// other processes added meanwhile stay. Returns 0, ERR_NOT_FOUND when no
// entry has the word, ERR_WRITE ("TLex_Delete: can't lock %s") or a code of
// syncLexFile or TLex_Write; when the rewrite fails, lex and the file stay
// as they were.
int16_t TLex_Delete(TLex* lex, const char* word);

// Re-reads the file when it is no longer the version lex last read or wrote.
// A missing file is not read (the rewrite that follows refuses it). Returns
// 0, ERR_FILE_OPEN ("syncLexFile: file open error; file=%s") or a code of
// TLex_Read. The caller holds the lock.
int16_t syncLexFile(TLex* lex);

// Empties lex and, when it has a file, rewrites the file empty. Returns 0,
// ERR_WRITE ("TLex_Clear: can't lock %s") or a code of TLex_Write; on
// failure both the list and the file stay as they were.
int16_t TLex_Clear(TLex* lex);
