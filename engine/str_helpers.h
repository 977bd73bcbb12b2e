// Small bounded string routines on NUL-terminated code page 1252 strings.
// Sizes count bytes including the terminating NUL.
#pragma once

#include <cstdint>

uint32_t StrLen(const char* s);

// Copies at most size - 1 bytes and always writes the NUL (nothing for size 0).
void StrCopy(char* dst, uint32_t size, const char* src);

// Copies until n bytes, size - 1 bytes or the end of src, then the NUL.
// Returns the number of bytes copied.
uint32_t StrCopyN(char* dst, uint32_t size, const char* src, uint32_t n);

// Appends src so that the result, NUL included, stays within size bytes.
void StrCat(char* dst, uint32_t size, const char* src);

// Appends c when there is room for it and the NUL; returns the length before.
uint32_t StrAppendChar(char* dst, uint32_t size, char c);

// The first byte equal to c (searching for NUL finds the terminator), or null.
const char* StrFindChar(const char* s, char c);
char* StrFindChar(char* s, char c);

// The last byte equal to c before the terminator, or null.
const char* StrFindLastChar(const char* s, char c);

// Byte-wise unsigned comparison: 0 equal, 1 when a sorts after b, -1 before
// (a proper prefix sorts first).
int16_t StrCompare(const char* a, const char* b);

// As StrCompare, with ToLower applied to every byte of both strings.
int16_t StrCompareFolded(const char* a, const char* b);

// A heap copy of s (release with std::free), or null when memory runs out.
char* StrDup(const char* s);

// The signed decimal form of value in at most size - 1 characters; when they
// do not all fit, the most significant ones (the sign last of all) are left out.
void IntToStr(int32_t value, char* buf, uint32_t size);

// An optional minus sign and decimal digits up to the first other byte; no
// white space is skipped, no digits give 0, overflow wraps.
int32_t StrToInt(const char* s);
