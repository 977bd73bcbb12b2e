// The host callback, typed: one method per thing the handlers ask of the
// host. Whatever the host answers is treated as untrusted: texts are cut to
// their buffers and always NUL-terminated, numbers that are not numbers
// become 0, and handles are checked before use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tirvak/host.h"

// A number from a script truncated toward zero, as its low 32 (or 16) bits.
// NaN and the infinities give 0.
int32_t NumberToInt32(double value);
int16_t NumberToInt16(double value);

// The parameter count as a script passes it: blanks and tabs skipped, one
// sign, then decimal digits up to the first other character, wrapped to 16
// bits; no digits give 0.
int16_t ParseParamCount(const char* text);

class HostCall {
 public:
  explicit HostCall(TirvakHostCallback callback) : callback_(callback) {}

  // The number of the command to run (low 16 bits, signed).
  int16_t commandNumber() const;
  // The parameter count of slot 210.
  int16_t paramCount() const;

  double number(int slot) const;
  // Parameter k (slot 210 + k) as a 32-bit or 16-bit integer.
  int32_t intParam(int k) const { return NumberToInt32(number(TIRVAK_PARAM_COUNT_SLOT + k)); }
  int16_t shortParam(int k) const { return NumberToInt16(number(TIRVAK_PARAM_COUNT_SLOT + k)); }
  // A text into buffer (size bytes, NUL included); "" when the host writes
  // nothing.
  void text(int slot, char* buffer, std::size_t size) const;
  // The length of the slot's text as the host reports it; negative values
  // become 0.
  int32_t textLength(int slot) const;
  int16_t arrayRef(int slot) const;
  // Reads a text block into the handle (a live block of at least 4 bytes),
  // which the host may resize or replace. false when the host left no live
  // block of at least 4 bytes; otherwise *length is the text's length, cut
  // to what the block really holds.
  bool textBlock(int slot, int32_t limit, TirvakMemHandle* handle, int32_t* length) const;

  void setNumber(int slot, double value) const;
  void setText(int slot, const char* text) const;
  void setTextBlock(int slot, TirvakMemHandle handle) const;

  // The array's column count and up to idsWanted (1 to 3) column ids; ids
  // the host does not write are 0.
  void arrayInfo(int16_t array, int idsWanted, int16_t* columnCount, int16_t* columnIds) const;
  // Element text into buffer (size bytes, NUL included); "" past the end.
  void element(int16_t array, int16_t column, int32_t element, char* buffer,
               int32_t size) const;
  void setElement(int16_t array, int32_t element, int16_t column, const char* text) const;
  void setElementNumber(int16_t array, int32_t element, int16_t column, double value) const;
  void arrayOp(int operation, int16_t array, int32_t count) const;
  intptr_t propertyId(const char* name) const;
  void releasePropertyId(intptr_t id) const;

  void callProcedure(const char* name) const;
  void describeParam(TirvakParamRecord* record) const;
  // The host's message block, or null.
  unsigned char* messageBlock() const;

 private:
  TirvakHostCallback callback_;
};
