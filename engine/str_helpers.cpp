/*
 * Bounded copying, appending, searching, comparison, duplication and integer conversion over
 * NUL-terminated byte strings. StrCopy and StrCat both go through StrCopyN, which caps the copy at
 * size - 1 bytes and always writes the terminator. The two comparisons share one byte loop that
 * takes a fold function for each byte.
 */
#include "engine/str_helpers.h"

#include <cstdlib>
#include <cstring>

#include "engine/char_class.h"

uint32_t StrLen(const char* s) { return static_cast<uint32_t>(std::strlen(s)); }

void StrCopy(char* dst, uint32_t size, const char* src) {
  // Returning here keeps size - 1 from wrapping to a huge unsigned limit.
  if (size == 0) return;
  StrCopyN(dst, size, src, size - 1);
}

uint32_t StrCopyN(char* dst, uint32_t size, const char* src, uint32_t n) {
  if (size == 0) return 0;
  // With size 8 and n 20 the limit is 7, leaving room for the NUL at dst[7].
  uint32_t limit = n < size - 1 ? n : size - 1;
  // src is read up to its NUL or the limit, whichever comes first.
  uint32_t copied = static_cast<uint32_t>(strnlen(src, limit));
  // memmove rather than memcpy, so dst and src may overlap.
  std::memmove(dst, src, copied);
  dst[copied] = '\0';
  return copied;
}

void StrCat(char* dst, uint32_t size, const char* src) {
  uint32_t len = static_cast<uint32_t>(strnlen(dst, size));
  if (len >= size) return;  // no terminator within size: nothing can be appended safely
  // Here len < size, so at least one byte remains; with size 10 and dst "abc", up to 6 bytes of
  // src fit before the NUL.
  StrCopy(dst + len, size - len, src);
}

uint32_t StrAppendChar(char* dst, uint32_t size, char c) {
  uint32_t len = StrLen(dst);
  // dst must already be terminated. With size 4 and dst "abc", 4 < 4 fails, so nothing is appended
  // and 3 is still returned.
  if (len + 1 < size) {
    dst[len] = c;
    dst[len + 1] = '\0';
  }
  return len;
}

const char* StrFindChar(const char* s, char c) { return std::strchr(s, c); }
char* StrFindChar(char* s, char c) { return std::strchr(s, c); }

const char* StrFindLastChar(const char* s, char c) {
  // strrchr would return the terminator itself for '\0'; returning null keeps the search before
  // the terminator.
  if (c == '\0') return nullptr;
  return std::strrchr(s, c);
}

namespace {

template <typename Fold>
int16_t CompareBytes(const char* a, const char* b, Fold fold) {
  const auto* pa = reinterpret_cast<const unsigned char*>(a);
  const auto* pb = reinterpret_cast<const unsigned char*>(b);
  for (;; ++pa, ++pb) {
    unsigned char ca = fold(*pa);
    unsigned char cb = fold(*pb);
    if (ca != cb) return ca < cb ? -1 : 1;
    // The folded bytes are equal here, so a NUL means both strings ended together.
    if (ca == '\0') return 0;
  }
}

}  // namespace

int16_t StrCompare(const char* a, const char* b) {
  return CompareBytes(a, b, [](unsigned char c) { return c; });
}

int16_t StrCompareFolded(const char* a, const char* b) {
  return CompareBytes(a, b, [](unsigned char c) { return ToLower(c); });
}

char* StrDup(const char* s) {
  std::size_t bytes = std::strlen(s) + 1;
  char* copy = static_cast<char*>(std::malloc(bytes));
  if (copy != nullptr) std::memcpy(copy, s, bytes);
  return copy;
}

void IntToStr(int32_t value, char* buf, uint32_t size) {
  if (size == 0) return;
  // Digits are produced least significant first, so keeping the first
  // size - 1 of them drops the most significant ones and then the sign.
  char reversed[12];
  uint32_t count = 0;
  // Negating in unsigned arithmetic keeps the most negative value exact: its magnitude 2147483648
  // fits in uint32_t. With at most 10 digits and a sign, 11 bytes are used.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) reversed[count++] = '-';
  // With -1234 and size 4, reversed is "4321-" and count is 5. Kept becomes 3, so buf is "234".
  uint32_t kept = count < size - 1 ? count : size - 1;
  for (uint32_t i = 0; i < kept; ++i) buf[i] = reversed[kept - 1 - i];
  buf[kept] = '\0';
}

int32_t StrToInt(const char* s) {
  bool negative = false;
  if (*s == '-') {
    negative = true;
    ++s;
  }
  uint32_t value = 0;
  // Unsigned arithmetic makes overflow wrap modulo 2^32 before the final cast.
  for (; *s >= '0' && *s <= '9'; ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}
