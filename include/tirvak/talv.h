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
