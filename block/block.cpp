#include "block/block.h"

#include <cstring>
#include <new>

#include "block/word_run.h"
#include "engine/limits.h"
#include "engine/log.h"
#include "engine/str_helpers.h"
#include "tirvak/talv.h"

namespace {

using talv_limits::kWordBufferSize;

const unsigned char* Bytes(const Block* block) {
  return reinterpret_cast<const unsigned char*>(block->text);
}

// The previous word is "none" at any offset at or beyond length; size is the
// value stored for it.
bool HasPrevWord(const Block* block) { return block->prevWord < block->length; }
void ForgetPrevWord(Block* block) { block->prevWord = block->size; }

uint32_t SkipToWord(const Block* block, uint32_t from) {
  const unsigned char* t = Bytes(block);
  while (from < block->length && !IsWordChar(t[from])) ++from;
  return from;
}

// Extracts the word at or after `from` into out. What a word is:
// - it starts at a word character (a letter or digit, by charClass);
// - word characters and apostrophes (0x27 and 0x92) continue it;
// - a period or hyphen continues it only between two word characters or
//   apostrophes (mother-in-law, 3.14, U.S), an apostrophe after it only
//   when a word character follows that (not 'Go home.'); such a period makes the word an
//   abbreviation, which also keeps a period that follows it (e.g., U.S.A.);
// - anything else ends it;
// - a final apostrophe stays after s or S (dogs') and is dropped otherwise
//   (walkin' gives walkin), though it still counts as read.
// The word never exceeds the 63 characters of a word buffer, whatever outSize
// says: reading, checking, moving on and replacing then all agree on where a
// word ends, and the rest of a longer run is the next word. A smaller outSize
// cuts the word shorter. Returns the byte after the last byte read (0 at the
// end of the text), or ERR_NOT_FOUND when no word is left.
int16_t ExtractWord(const Block* block, uint32_t from, char* out, uint32_t outSize, uint32_t* length = nullptr) {
  const unsigned char* t = Bytes(block);
  const uint32_t end = block->length;
  uint32_t i = SkipToWord(block, from);
  if (i >= end) return ERR_NOT_FOUND;

  const uint32_t capacity = outSize < kWordBufferSize ? outSize : kWordBufferSize;
  const uint32_t limit = capacity > 0 ? capacity - 1 : 0;
  uint32_t n = 0;
  bool abbreviation = false;
  if (limit > 0) out[n++] = static_cast<char>(t[i]);
  ++i;  // the first word character is taken even when there is no room to copy it
  while (n < limit && i < end) {
    // A run of word characters and apostrophes, as far as room and text go
    // (the room is below a word buffer's size).
    const uint32_t room = limit - n < end - i ? limit - n : end - i;
    const uint32_t run = CopyWordRun(t + i, room, out + n);
    n += run;
    i += run;
    if (n >= limit || i >= end) break;
    const unsigned char c = t[i];
    if (c != '.' && c != '-') break;
    // A period or hyphen joins only what stands on both sides of it. An
    // apostrophe after it joins only when a word character follows: in
    // 'Go home.' the quote closes the sentence, and the period is no part
    // of the word.
    if (!ContinuesWord(t[i - 1]) || i + 1 >= end || !ContinuesWord(t[i + 1])) break;
    if (IsApostrophe(t[i + 1]) && (i + 2 >= end || !IsWordChar(t[i + 2]))) break;
    if (c == '.') abbreviation = true;
    out[n++] = static_cast<char>(c);
    ++i;
  }
  // An abbreviation keeps its final period (e.g.).
  if (abbreviation && i < end && t[i] == '.' && n < limit) {
    out[n++] = '.';
    ++i;
  }
  // A final apostrophe belongs to a plural possessive (dogs') but not to an
  // elision (walkin'); it still counts as taken. The word is the n bytes of
  // text before i, read there rather than from out, whose bytes may still be
  // on their way to memory.
  if (n > 1 && IsApostrophe(t[i - 1]) && t[i - 2] != 's' && t[i - 2] != 'S') {
    --n;
  }
  if (capacity > 0) out[n] = '\0';
  if (length != nullptr) *length = n;
  return i < end ? t[i] : 0;
}

// Moves the cursor over bytes that are not word characters; punctuation
// passed over means the next word does not follow the previous one directly.
void SkipSeparators(Block* block) {
  const unsigned char* t = Bytes(block);
  while (block->cursor < block->length && !IsWordChar(t[block->cursor])) {
    if (IsPunct(t[block->cursor])) ForgetPrevWord(block);
    ++block->cursor;
  }
}

}  // namespace

int16_t BlockOpen(char* text, uint32_t length, uint32_t size, int16_t copy, Block* block) {
  // A missing text holds no bytes: it can back only an empty block of size 0.
  if (length > size || (text == nullptr && (length > 0 || (copy == 0 && size > 0)))) {
    LogMessage("BlockOpen: buffer too small");
    return ERR_BUFFER_TOO_SMALL;
  }
  if (copy != 0) {
    char* own = new (std::nothrow) char[size > 0 ? size : 1];
    if (own == nullptr) {
      LogMessage("BlockOpen: out of memory");
      return ERR_OUT_OF_MEMORY;
    }
    if (length > 0) std::memcpy(own, text, length);
    block->text = own;
    block->ownsText = 1;
  } else {
    block->text = text;
    block->ownsText = 0;
  }
  block->length = length;
  block->size = size;
  block->cursor = 0;
  block->cursor = SkipToWord(block, 0);
  ForgetPrevWord(block);
  return 0;
}

void BlockClose(Block* block) {
  if (block->ownsText == 1) delete[] block->text;
  block->text = nullptr;
  block->ownsText = 0;
}

int16_t BlockGetWord(const Block* block, char* out, uint32_t outSize) {
  if (out == nullptr) outSize = 0;
  return ExtractWord(block, block->cursor, out, outSize);
}

int16_t BlockReadWord(const Block* block, char* out, uint32_t* length) {
  return ExtractWord(block, block->cursor, out, kWordBufferSize, length);
}

uint32_t BlockWordStart(const Block* block) { return SkipToWord(block, block->cursor); }

int16_t BlockNextWord(Block* block) {
  char word[kWordBufferSize];
  if (ExtractWord(block, block->cursor, word, sizeof word) < 0) word[0] = '\0';
  return BlockNextWordAfter(block, StrLen(word));
}

// The word read at the cursor starts at its first word character, where
// passing over the separators leaves the cursor.
int16_t BlockNextWordAfter(Block* block, uint32_t wordLength) {
  block->prevWord = block->cursor;
  SkipSeparators(block);
  if (block->cursor >= block->length) return ERR_NOT_FOUND;
  block->cursor += wordLength;
  if (block->cursor >= block->length) return ERR_NOT_FOUND;
  SkipSeparators(block);
  if (block->cursor >= block->length) return ERR_NOT_FOUND;
  return 0;
}

int16_t BlockIsDoubled(Block* block, bool caseSensitive) {
  if (!HasPrevWord(block) || block->prevWord == block->cursor) return 0;
  char current[kWordBufferSize];
  char previous[kWordBufferSize];
  if (ExtractWord(block, block->cursor, current, sizeof current) < 0) return 0;
  int16_t after = ExtractWord(block, block->prevWord, previous, sizeof previous);
  return BlockIsDoubledWith(block, caseSensitive, current, previous, after);
}

int16_t BlockIsDoubledWith(const Block* block, bool caseSensitive, const char* current,
                           const char* previous, int16_t afterPrevious) {
  if (!HasPrevWord(block) || block->prevWord == block->cursor) return 0;
  if (afterPrevious < 0 || IsPunct(static_cast<unsigned char>(afterPrevious))) return 0;
  int16_t order = caseSensitive ? StrCompare(current, previous) : StrCompareFolded(current, previous);
  return order == 0 ? 1 : 0;
}

int16_t BlockSetCursor(Block* block, uint32_t position) {
  block->cursor = position < block->length ? position : block->length;
  ForgetPrevWord(block);
  return 0;
}

int16_t BlockDeleteChars(Block* block, uint32_t n) {
  if (n > block->length - block->cursor) return ERR_BUFFER_TOO_SMALL;
  char* at = block->text + block->cursor;
  std::memmove(at, at + n, block->length - block->cursor - n);
  block->length -= n;
  return 0;
}

int16_t BlockInsertText(Block* block, const char* s) {
  const uint32_t n = StrLen(s);
  if (static_cast<uint64_t>(block->length) + n >= block->size) {
    LogMessage("BlockInsertText: buffer too small");
    return ERR_BUFFER_TOO_SMALL;
  }
  char* at = block->text + block->cursor;
  std::memmove(at + n, at, block->length - block->cursor);
  std::memcpy(at, s, n);
  block->length += n;
  return 0;
}

int32_t BlockDeleteWord(Block* block, char* out, uint32_t outSize) {
  const unsigned char* t = Bytes(block);
  if (out == nullptr) outSize = 0;
  while (block->cursor > 0 && IsSpace(t[block->cursor - 1])) --block->cursor;
  const uint32_t start = block->cursor;
  if (start >= block->length) return ERR_NOT_FOUND;

  // Everything up to the word goes with it; the word itself ends at the first
  // byte that is neither a word character nor an apostrophe.
  uint32_t i = start;
  while (i < block->length && !IsWordChar(t[i])) ++i;
  if (i >= block->length) return ERR_NOT_FOUND;
  while (i < block->length && ContinuesWord(t[i])) ++i;
  const uint32_t taken = i - start;

  if (outSize > 0) {
    const uint32_t copied = taken < outSize - 1 ? taken : outSize - 1;
    std::memcpy(out, block->text + start, copied);
    out[copied] = '\0';
  }
  BlockDeleteChars(block, taken);
  block->cursor = SkipToWord(block, block->cursor);
  return static_cast<int32_t>(start);
}

int16_t BlockReplaceWord(Block* block, const char* newWord) {
  char word[kWordBufferSize];
  if (ExtractWord(block, block->cursor, word, sizeof word) < 0) return ERR_NOT_FOUND;
  // Only the piece before the first hyphen gives way to a word without one:
  // the cursor may stand on one piece of a hyphenated word.
  uint32_t n = StrLen(word);
  const char* hyphen = StrFindChar(word, '-');
  if (hyphen != nullptr && StrFindChar(newWord, '-') == nullptr) {
    n = static_cast<uint32_t>(hyphen - word);
  }
  if (static_cast<uint64_t>(block->length) - n + StrLen(newWord) >= block->size) {
    LogMessage("BlockInsertText: buffer too small");
    return ERR_BUFFER_TOO_SMALL;
  }
  block->cursor = BlockWordStart(block);
  BlockDeleteChars(block, n);
  BlockInsertText(block, newWord);
  return 0;
}

int16_t BlockGetInfo(Block* block, uint32_t* length, uint32_t* size, uint32_t* cursor,
                     uint32_t* wordCount) {
  if (length != nullptr) *length = block->length;
  if (size != nullptr) *size = block->size;
  if (cursor != nullptr) *cursor = block->cursor;
  if (wordCount != nullptr) {
    const uint32_t savedCursor = block->cursor;
    const uint32_t savedPrevWord = block->prevWord;
    block->cursor = 0;
    uint32_t count = 0;
    char word[kWordBufferSize];
    while (ExtractWord(block, block->cursor, word, sizeof word) >= 0) {
      ++count;
      BlockNextWord(block);
    }
    block->cursor = savedCursor;
    block->prevWord = savedPrevWord;
    *wordCount = count;
  }
  return 0;
}
