/*
 * tirvak spelling engine: the public C interface.
 *
 * Every operation names its session by a small id (0 to 15) and most name a
 * lexicon (0 to 31) or a text block (0 to 3) of that session. Ids are 16-bit
 * signed; a negative result is one of the TALV_ERR_ codes below, a zero or
 * positive result is the operation's answer.
 *
 * Text is 8-bit code page 1252, one byte per character, NUL-terminated.
 */
#ifndef TIRVAK_TALV_H
#define TIRVAK_TALV_H

#include <stdint.h>

#if defined(__GNUC__)
#define TALV_API __attribute__((visibility("default")))
#else
#define TALV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes: the only failures an operation returns. ---- */
#define ERR_TOO_MANY_SESSIONS   (-1)
#define ERR_BAD_SESSION         (-2)
#define ERR_NOT_FOUND           (-3)
#define ERR_FILE_OPEN           (-4)
#define ERR_TOO_MANY_LEXICONS   (-5)
#define ERR_UNKNOWN_ACTION      (-6)
#define ERR_BAD_LEXICON         (-7)
#define ERR_BUFFER_TOO_SMALL    (-8)
#define ERR_READ_ONLY_LEXICON   (-9)
#define ERR_OUT_OF_MEMORY       (-12)
#define ERR_UNSUPPORTED         (-13)
#define ERR_FILE_EXISTS         (-14)
#define ERR_TOO_MANY_BLOCKS     (-15)
#define ERR_BAD_BLOCK           (-16)
#define ERR_READ                (-22)
#define ERR_WRITE               (-23)
#define ERR_FILE_CREATE         (-24)
#define ERR_BAD_FORMAT          (-26)

/* ---- Check result bits of TALV_CheckWord and TALV_CheckBlock. ---- */
#define CHECK_MISSPELLED         0x1
#define CHECK_AUTO_CHANGE        0x2
#define CHECK_CONDITIONAL_CHANGE 0x4
#define CHECK_UNCAPPED           0x8
#define CHECK_MIXED_CASE         0x10
#define CHECK_MIXED_DIGITS       0x20
#define CHECK_END_OF_BLOCK       0x40
#define CHECK_DOUBLED_WORD       0x80

/* ---- Option bits of a session's option word. ---- */
#define TALV_IGNORE_CAPPED_WORD_OPT      0x1u
#define TALV_IGNORE_MIXED_CASE_OPT       0x2u
#define TALV_IGNORE_MIXED_DIGITS_OPT     0x4u
#define TALV_IGNORE_ALL_CAPS_WORD_OPT    0x8u
#define TALV_REPORT_UNCAPPED_OPT         0x10u
#define TALV_REPORT_MIXED_CASE_OPT       0x20u
#define TALV_REPORT_MIXED_DIGITS_OPT     0x40u
#define TALV_REPORT_SPELLING_OPT         0x80u
#define TALV_REPORT_DOUBLED_WORD_OPT     0x100u
#define TALV_CASE_SENSITIVE_OPT          0x200u
#define TALV_SPLIT_HYPHENATED_WORDS_OPT  0x400u
#define TALV_SPLIT_CONTRACTED_WORDS_OPT  0x800u
#define TALV_SPLIT_WORDS_OPT             0x1000u
#define TALV_SUGGEST_SPLIT_WORDS_OPT     0x2000u
#define TALV_SUGGEST_PHONETIC_OPT        0x4000u
#define TALV_SUGGEST_TYPOGRAPHICAL_OPT   0x8000u
#define TALV_STRIP_POSSESSIVES_OPT       0x10000u
#define TALV_IGNORE_NON_ALPHA_WORD_OPT   0x20000u
#define TALV_IGNORE_DOMAIN_NAMES_OPT     0x40000u
/* Ranks suggestions by how likely each is what the writer meant: a typing
 * error model over every candidate the search reaches, and how common each
 * word is. Off in a new session; off, suggestions are ranked by the
 * typographical and phonetic scores alone. */
#define TALV_SUGGEST_BY_USAGE_OPT        0x80000u
/* Not a bit: reaches the session's language id. */
#define TALV_LANGUAGE_OPT                0x80000002u

/* The option word and language of a newly opened session. */
#define TALV_NEW_SESSION_OPTIONS         0x38680u
#define TALV_NEW_SESSION_LANGUAGE        0x616d /* "am" */

/* ---- Action codes stored with text lexicon entries. ---- */
#define TALV_ACTION_IGNORE       'i'
#define TALV_ACTION_EXCLUDE      'e'
#define TALV_ACTION_AUTO_CHANGE  'A'
#define TALV_ACTION_AUTO_CHANGE_LOWER 'a'
#define TALV_ACTION_COND_CHANGE  'C'
#define TALV_ACTION_COND_CHANGE_LOWER 'c'

/* ---- Sessions and options. ---- */

/* Opens a session; returns its id (0 to 15), or ERR_TOO_MANY_SESSIONS or
 * ERR_OUT_OF_MEMORY. Session opening takes turns across processes. */
TALV_API int16_t TALV_OpenSession(void);

/* Closes every lexicon and block of the session, then the session. */
TALV_API int16_t TALV_CloseSession(int16_t sessionId);

/* Sets (value non-zero) or clears every bit of the mask `option`; returns 1
 * when any of them was set before, else 0. With TALV_LANGUAGE_OPT, stores the
 * low 16 bits of `value` as the language and returns the previous language,
 * sign-extended. */
TALV_API int32_t TALV_SetOption(int16_t sessionId, uint32_t option, int32_t value);

/* Returns 1 when any bit of `option` is set, else 0; with TALV_LANGUAGE_OPT
 * the language, sign-extended. */
TALV_API int32_t TALV_GetOption(int16_t sessionId, uint32_t option);

/* ---- Lexicons: compressed (read-only) or text (editable), ids 0 to 31. ---- */

/* Opens a lexicon file: a compressed lexicon, or else a text lexicon. budget
 * bounds the bytes of compressed segments held at once (0: no bound).
 * Returns the lexicon id. */
TALV_API int16_t TALV_OpenLex(int16_t sessionId, const char *path, uint32_t budget);

/* Creates a text lexicon with a new file holding only its header, or in
 * memory only when path is null or empty. Returns the lexicon id. */
TALV_API int16_t TALV_CreateLex(int16_t sessionId, const char *path, int16_t language);

/* Closes a lexicon; a text lexicon's file is already up to date. */
TALV_API int16_t TALV_CloseLex(int16_t sessionId, int16_t lexId);

/* Empties a text lexicon and rewrites its file empty. */
TALV_API int16_t TALV_ClearLex(int16_t sessionId, int16_t lexId);

/* Adds a word (cut to 63 characters, possessive ending removed under
 * TALV_STRIP_POSSESSIVES_OPT) with one of the TALV_ACTION_ codes and an other
 * word (may be null) to a text lexicon, replacing its entry. When the low
 * byte of updateFile is non-zero the change is merged into the file. */
TALV_API int16_t TALV_AddToLex(int16_t sessionId, int16_t lexId, const char *word,
                               int16_t action, const char *otherWord, int16_t updateFile);

/* Copies every entry of a text lexicon into buffer as word, TAB, action
 * code, other word, NUL; one more NUL after the last. Returns the number of
 * entries, or ERR_BUFFER_TOO_SMALL. */
TALV_API int32_t TALV_GetLex(int16_t sessionId, int16_t lexId, char *buffer, uint32_t size);

/* Fills the outputs that are not null: the byte count TALV_GetLex needs (0
 * for a compressed lexicon), the kind (0 compressed, 1 text), the language,
 * and the file name without its directory (a buffer of 516 bytes). */
TALV_API int16_t TALV_GetLexInfo(int16_t sessionId, int16_t lexId, uint32_t *size, int16_t *kind,
                                 int16_t *language, char *fileName);

/* ---- Checking and suggestions. ---- */

/* Checks one word under the session's options and lexicons; returns the
 * CHECK_ bits (0: correct). otherWord (otherWordSize bytes, 0 for none)
 * receives the proposed text where the bits say so. */
TALV_API int16_t TALV_CheckWord(int16_t sessionId, const char *word, char *otherWord,
                                uint16_t otherWordSize);

/* Proposes at most capacity corrections for word, best first: their texts
 * one after another in buffer, each followed by a NUL, then one more NUL;
 * their scores in scores. depth (0 to 100) sets how much of the compressed
 * lexicons is searched. Returns 0, or ERR_BUFFER_TOO_SMALL when the texts do
 * not fit (64 * capacity + 1 bytes always suffice). */
TALV_API int16_t TALV_Suggest(int16_t sessionId, const char *word, int16_t depth, char *buffer,
                              int32_t bufferSize, int16_t *scores, int16_t capacity);

/* ---- Text blocks. ----
 * A block holds a text under check and a cursor on its current word; each
 * session has four block slots (ids 0 to 3). A word is a run of letters and
 * digits with the apostrophes in it and the periods and hyphens that stand
 * between them; it never exceeds 63 bytes (the rest of a longer run is the
 * next word). Texts are not NUL-terminated: lengths and sizes count bytes. */

/* Opens a block over `length` bytes of `text` in a buffer of `size` bytes and
 * puts the cursor on its first word. With `copy` non-zero the block works in
 * a copy of its own; otherwise in `text` itself, which must hold `size`
 * writable bytes and stay valid until the block is closed. Returns the block
 * id, or ERR_BAD_SESSION, ERR_TOO_MANY_BLOCKS, ERR_OUT_OF_MEMORY, or
 * ERR_BUFFER_TOO_SMALL when length exceeds size (or text is null and a
 * buffer is needed). */
TALV_API int16_t TALV_OpenBlock(int16_t sessionId, char *text, uint32_t length, uint32_t size,
                                int16_t copy);

/* Closes the block (and releases its copy of the text). 0, ERR_BAD_SESSION
 * or ERR_BAD_BLOCK. */
TALV_API int16_t TALV_CloseBlock(int16_t sessionId, int16_t blockId);

/* Checks the words from the cursor on and stops at the first that has
 * something to report: returns its check result bits with the cursor on it
 * (or on the piece of a hyphenated or contracted word that failed), the word
 * or piece in `word` and the proposed text in `otherWord` (sizes include the
 * NUL; 0 or a null buffer for none). Called again, it reports the same word.
 * CHECK_END_OF_BLOCK when no word is left; ERR_BAD_SESSION or ERR_BAD_BLOCK. */
TALV_API int16_t TALV_CheckBlock(int16_t sessionId, int16_t blockId, char *word,
                                 uint16_t wordSize, char *otherWord, uint16_t otherWordSize);

/* Gives the text's length, the buffer's size, the cursor and the number of
 * words of the whole text to the outputs that are not null. 0,
 * ERR_BAD_SESSION or ERR_BAD_BLOCK. */
TALV_API int16_t TALV_GetBlockInfo(int16_t sessionId, int16_t blockId, uint32_t *length,
                                   uint32_t *size, uint32_t *cursor, uint32_t *wordCount);

/* Copies the word at or after the cursor into `word` without moving the
 * cursor. Returns the byte that follows the word (0 to 255; 0 when the word
 * ends the text), ERR_NOT_FOUND when no word is left, ERR_BAD_SESSION or
 * ERR_BAD_BLOCK. */
TALV_API int16_t TALV_GetBlockWord(int16_t sessionId, int16_t blockId, char *word,
                                   uint16_t wordSize);

/* Moves the cursor to the next word. 0, ERR_NOT_FOUND at the end of the
 * text, ERR_BAD_SESSION or ERR_BAD_BLOCK. */
TALV_API int16_t TALV_NextBlockWord(int16_t sessionId, int16_t blockId);

/* Replaces the word at the cursor by `newWord` (a word with a hyphen gives up
 * only its part before the hyphen to a new word without one); the cursor ends
 * on the new word. 0, ERR_NOT_FOUND (no word, or a null new word),
 * ERR_BUFFER_TOO_SMALL when the text would reach the buffer's size (text and
 * cursor are then unchanged), ERR_BAD_SESSION or ERR_BAD_BLOCK. */
TALV_API int16_t TALV_ReplaceBlockWord(int16_t sessionId, int16_t blockId, const char *newWord);

/* Removes the word at the cursor together with the white space before it,
 * copies what was removed into `deleted` (`deletedSize` bytes; 0, a negative
 * size or a null buffer for none) and moves the cursor to the next word.
 * Returns the offset where the text was removed, ERR_NOT_FOUND,
 * ERR_BAD_SESSION or ERR_BAD_BLOCK. */
TALV_API int32_t TALV_DelBlockWord(int16_t sessionId, int16_t blockId, char *deleted,
                                   int16_t deletedSize);

/* ---- Diagnostic log. ---- */

/* Sets the file that failures and events are appended to, one time-stamped
 * line each; a null or empty path turns logging off. Returns 0, or
 * ERR_BUFFER_TOO_SMALL for a path longer than 515 bytes (the log is then
 * left as it was). At load the path comes from the environment variable
 * TIRVAK_LOG. */
TALV_API int16_t TALV_SetLogFile(const char *path);

#ifdef __cplusplus
}
#endif

#endif /* TIRVAK_TALV_H */
