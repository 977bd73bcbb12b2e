// Reports the changes of a sentence to the script's replace procedure, one
// changed range at a time, so that a host editor can follow the edits.
#pragma once

#include <cstdint>

class HostCall;
struct CheckedText;

// Where two texts agree again after a difference: dOld bytes of the old
// text gave way to dNew bytes of the new one.
struct Resync {
  int32_t dOld;
  int32_t dNew;
};

// Whether old and new, which agree at their first byte, go on agreeing long
// enough to count as the same text again (oldLeft and newLeft bytes are
// left in them).
bool confirmMatch(const unsigned char* old, const unsigned char* neu, int32_t oldLeft, int32_t newLeft);

// The shortest change after which old and new agree again: the smallest
// span first, then the smallest other span, an insertion before a deletion
// of the same size; everything that is left when they never agree again.
Resync findResync(const unsigned char* old, const unsigned char* neu, int32_t oldLeft, int32_t newLeft);

// Compares the current sentence as it stands in the text with its new form
// and runs the replace procedure once per changed range, in text order,
// with the change in replaceStart, replaceEnd and replaceText. Nothing when
// no replace procedure is set.
void reportChanges(const HostCall& host, const CheckedText& text, const char* newSentence,
                   int32_t newLength);
