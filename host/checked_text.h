// The text under check of the block commands: the whole text in one movable
// block shared with the host, read one sentence at a time into a buffer of
// 1,024 bytes that an engine block works in, and written back sentence by
// sentence when a sentence changed.
//
// The movable block holds the text in the host's text-block form: a 32-bit
// length, then the bytes, without a NUL. While the text is under check the
// block also keeps a gap: the bytes already read (every written-back
// sentence included) stand at their places from offset 0 of the text, and
// the bytes not yet read stand at the end of the block, `gap` bytes further
// on. A sentence that is written back with another length then only changes
// the gap, instead of moving the rest of a text of up to ten million bytes
// for every sentence; the gap is closed before the text is handed back.
#pragma once

#include <cstdint>

#include "engine/limits.h"
#include "platform/movable_memory.h"

namespace checked_text_limits {
// The sentence buffer the engine block works in.
inline constexpr int32_t kSentenceSize = static_cast<int32_t>(talv_limits::kSentenceBufferSize);
// How many different words one place of a sentence may be auto-changed
// through before the check takes it for a loop. A real chain of automatic
// changes has one or two links.
inline constexpr int kMaxAutoChangesInPlace = 16;
// The most text bytes asked of the host in one text block.
inline constexpr int32_t kTextBlockLimit = 10000000;
}  // namespace checked_text_limits

// The words auto-changed at one place of the current sentence since the
// script last acted on it. Seeing one of them there again means the changes
// lead round in a circle (a word changed into itself, two words changed into
// each other): the check then reports the word instead of changing it.
struct AutoChangeTrail {
  uint32_t cursor;  // the place in the sentence
  int count;        // 0: no trail
  char words[checked_text_limits::kMaxAutoChangesInPlace][talv_limits::kWordBufferSize];
};

struct CheckedText {
  MovableHandle textHandle;    // the whole text, in the host's text-block form
  unsigned char* textBlock;    // its first byte; the block stays locked while the record exists
  unsigned char* textBytes;    // textBlock + 4
  int32_t textLength;          // the text's length, written back sentences included
  int32_t readPos;             // offset in the text of the next byte the sentence reader takes
  uint8_t changed;             // 1 once a sentence came back changed and was written back
  int32_t sentenceStart;       // offset of the current sentence in the text
  int32_t sentenceLength;      // the length the current sentence has in the text
  uint8_t sentenceModified;    // 1: the engine block changed the sentence since it was read
  int16_t blockId;             // the engine block over `sentence`; -1: no sentence open
  char sentence[checked_text_limits::kSentenceSize];
  // Bytes between the text already read and the rest, which stands at the
  // end of the block: text byte i >= readPos is at textBytes[i + gap].
  int32_t gap;
  AutoChangeTrail trail;
};

// A zero-filled record with no text and no sentence open, or null when
// memory runs out.
CheckedText* NewCheckedText();

// Takes over the movable block `handle` holding `length` text bytes (the
// host's text-block form) and locks it. 0, or ERR_OUT_OF_MEMORY when the
// block cannot be locked.
int32_t AttachText(CheckedText& text, MovableHandle handle, int32_t length);

// Closes the open sentence's engine block, frees the text's block and the
// record of curBlock, and leaves curBlock null. Nothing when no text is open.
void releaseCheckedText();

// Makes room in the text block for the current sentence to come back with
// newLength bytes, growing the block when the gap is too small. 0, or
// ERR_OUT_OF_MEMORY with the text as it was.
int32_t reserveSentenceRoom(CheckedText& text, int32_t newLength);

// Puts the changed sentence in the place of the current one (room must have
// been made with reserveSentenceRoom). A sentence that came back as it was
// costs nothing and does not set `changed`. The sentence stays current,
// with its new length and sentenceModified 0.
void writeBackSentence(CheckedText& text, const char* newSentence, int32_t newLength);

// Closes the gap so that the block holds the whole text in the host's
// text-block form, ready to be handed back.
void closeTextGap(CheckedText& text);
