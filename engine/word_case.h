// Case and possessive forms of words: what the word check and the suggestion
// search do to make a proposed text look like the word it replaces.
#pragma once

#include <cstdint>

// Gives otherWord the capitalisation of word: all capitals for a word of two
// or more characters with no lower-case letter, a capital first letter for a
// capitalised word; nothing when the two are the same word, folded, and word
// does not start with a capital.
void TransferCase(const char* word, char* otherWord);

// Appends to text (within size bytes) the possessive ending of word as
// written: 's (either apostrophe, s or S) or the apostrophe of s'. A final
// apostrophe after any other letter is not restored.
void RestorePossessive(const char* word, char* text, uint32_t size);

// A word is mixed case when, from its second character on, the first letter
// is lower case and a later letter upper case, or the other way round
// (McDonald, iPhone); the first character never counts.
bool IsMixedCase(const char* word);

// The right single quotation mark (0x92) is an apostrophe as much as 0x27
// is: lexicons hold don't, and don’t must find it. FoldApostrophes makes
// every 0x92 of word a 0x27 and tells whether there was one;
// CurlApostrophes gives what is proposed for a word typed with curly
// apostrophes (and no straight one) curly apostrophes too.
bool FoldApostrophes(char* word);
void CurlApostrophes(const char* word, char* proposed);

// Copies text into the 64-byte piece up to the end or a separator (a hyphen
// or period with TALV_SPLIT_HYPHENATED_WORDS_OPT, either apostrophe with
// TALV_SPLIT_CONTRACTED_WORDS_OPT), at most 63 characters. Returns the offset
// in text just after the separator, or of the end.
uint32_t NextPiece(const char* text, uint32_t options, char* piece);
