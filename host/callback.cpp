/*
 * Wraps the raw host callback in typed calls: each HostCall method passes a request code and its
 * arguments as intptr_t values, with pointers cast through Arg, and most read results through the
 * address of a local or a caller's buffer. Text reads zero the buffer before the call and force a
 * final NUL after it, so the caller always gets a terminated string. Script numbers become
 * integers through NumberToInt32, which NumberToInt16 builds on. ParseParamCount turns the text of
 * the parameter-count slot into a 16-bit count. Names handed to the host go through a
 * length-prefixed copy that lives only for the one call.
 */
#include "host/callback.h"

#include <cmath>
#include <cstring>

#include "host/host_state.h"
#include "platform/movable_memory.h"

namespace {

// A name as the host takes it: a length byte, at most 254 characters, a NUL.
struct LengthPrefixedName {
  // Zero-filled, so the byte after the copied name is already its NUL.
  unsigned char bytes[TIRVAK_NAME_BUFFER_SIZE] = {};
  explicit LengthPrefixedName(const char* name) {
    // Capping at size minus 2 leaves room for the length byte and the NUL; a longer name is cut.
    std::size_t length = strnlen(name, TIRVAK_NAME_BUFFER_SIZE - 2);
    bytes[0] = static_cast<unsigned char>(length);
    std::memcpy(bytes + 1, name, length);
  }
  // The address points into this object, so the object must outlive the callback that uses it.
  intptr_t arg() const { return reinterpret_cast<intptr_t>(bytes); }
};

intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

}  // namespace

int32_t NumberToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  // The low 32 bits of the integer part: fmod is exact, so even 1e300 keeps
  // the bits a wide integer would have.
  double low = std::fmod(std::trunc(value), 4294967296.0);
  // A negative remainder is moved into 0 to 2^32: -1.5 truncates to -1, becomes 4294967295, and
  // comes back as int32 -1.
  if (low < 0) low += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(low));
}

int16_t NumberToInt16(double value) {
  // Only the low 16 bits survive: 70000 gives 4464, and 40000 gives -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(NumberToInt32(value)));
}

int16_t ParseParamCount(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // Only one sign is taken; "--5" stops at the second '-' and gives 0.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint16_t value = 0;
  // Each step wraps at 65536, so "70000" gives 4464 instead of saturating.
  for (; *p >= '0' && *p <= '9'; ++p) value = static_cast<uint16_t>(value * 10u + (*p - '0'));
  // Negation is done unsigned: "-5" gives 65531, which reads back as -5.
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

int16_t HostCall::commandNumber() const {
  int32_t number = 0;
  callback_(HOST_COMMAND_NUMBER, Arg(&number));
  // The host writes 32 bits, but only the low 16 are kept as the command number.
  return static_cast<int16_t>(static_cast<uint16_t>(number));
}

int16_t HostCall::paramCount() const {
  char text[host_limits::kParamCountBufferSize];
  this->text(TIRVAK_PARAM_COUNT_SLOT, text, sizeof text);
  return ParseParamCount(text);
}

double HostCall::number(int slot) const {
  double value = 0;
  callback_(HOST_GET_NUMBER, static_cast<intptr_t>(slot), Arg(&value));
  return value;
}

void HostCall::text(int slot, char* buffer, std::size_t size) const {
  if (size == 0) return;
  // Zeroing first means a host that writes nothing leaves "".
  std::memset(buffer, 0, size);
  callback_(HOST_GET_VALUE, static_cast<intptr_t>(slot), static_cast<intptr_t>(HOST_TYPE_TEXT),
            static_cast<intptr_t>(size), Arg(buffer));
  // The last byte is forced to NUL even when the host filled all size bytes.
  buffer[size - 1] = '\0';
}

int32_t HostCall::textLength(int slot) const {
  int32_t length = 0;
  callback_(HOST_GET_VALUE, static_cast<intptr_t>(slot),
            static_cast<intptr_t>(HOST_TYPE_TEXT_LENGTH), static_cast<intptr_t>(4), Arg(&length));
  return length < 0 ? 0 : length;
}

int16_t HostCall::arrayRef(int slot) const {
  int16_t array = 0;
  callback_(HOST_GET_VALUE, static_cast<intptr_t>(slot), static_cast<intptr_t>(HOST_TYPE_ARRAY),
            static_cast<intptr_t>(2), Arg(&array));
  return array;
}

bool HostCall::textBlock(int slot, int32_t limit, TirvakMemHandle* handle, int32_t* length) const {
  callback_(HOST_GET_VALUE, static_cast<intptr_t>(slot),
            static_cast<intptr_t>(HOST_TYPE_TEXT_BLOCK), static_cast<intptr_t>(limit), Arg(handle));
  std::size_t size = MovableSize(*handle);
  // The size is measured after the call because the host may resize or replace the block; under 4
  // bytes there is no length field to read.
  if (size < 4) return false;
  auto* bytes = static_cast<unsigned char*>(MovableLock(*handle));
  int32_t stated;
  std::memcpy(&stated, bytes, 4);
  MovableUnlock(*handle);
  std::size_t held = size - 4;
  if (stated < 0) stated = 0;
  *length = static_cast<std::size_t>(stated) > held ? static_cast<int32_t>(held) : stated;
  return true;
}

void HostCall::setNumber(int slot, double value) const {
  callback_(HOST_SET_NUMBER, static_cast<intptr_t>(slot), Arg(&value));
}

void HostCall::setText(int slot, const char* text) const {
  callback_(HOST_SET_VALUE, static_cast<intptr_t>(slot), static_cast<intptr_t>(HOST_TYPE_TEXT),
            Arg(text));
}

void HostCall::setTextBlock(int slot, TirvakMemHandle handle) const {
  // A text block travels as the address of a variable that holds its
  // handle, in both directions; the host copies what it needs before it
  // returns, so the variable may live on this frame.
  callback_(HOST_SET_VALUE, static_cast<intptr_t>(slot),
            static_cast<intptr_t>(HOST_TYPE_TEXT_BLOCK), Arg(&handle));
}

void HostCall::arrayInfo(int16_t array, int idsWanted, int16_t* columnCount,
                         int16_t* columnIds) const {
  // The ids are zeroed so that any the host leaves unwritten come back as 0.
  int16_t ids[3] = {};
  TirvakArrayInfo info{};
  info.one = 1;
  info.idsWanted = static_cast<int16_t>(idsWanted);
  info.columnIds = ids;
  callback_(HOST_ARRAY_INFO, static_cast<intptr_t>(array), Arg(&info));
  *columnCount = info.columnCount;
  for (int i = 0; i < idsWanted; ++i) columnIds[i] = ids[i];
}

void HostCall::element(int16_t array, int16_t column, int32_t element, char* buffer,
                       int32_t size) const {
  if (size <= 0) return;
  // The element text reads "" when the host writes nothing.
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  TirvakElementRequest request{element, size};
  callback_(HOST_GET_ELEMENT, static_cast<intptr_t>(array), static_cast<intptr_t>(column),
            static_cast<intptr_t>(HOST_TYPE_TEXT), Arg(buffer), Arg(&request));
  // The last byte is forced to NUL, however much the host wrote.
  buffer[size - 1] = '\0';
}

void HostCall::setElement(int16_t array, int32_t element, int16_t column, const char* text) const {
  callback_(HOST_SET_ELEMENT, static_cast<intptr_t>(array), static_cast<intptr_t>(element),
            static_cast<intptr_t>(column), static_cast<intptr_t>(HOST_TYPE_TEXT), Arg(text));
}

void HostCall::setElementNumber(int16_t array, int32_t element, int16_t column,
                                double value) const {
  callback_(HOST_SET_ELEMENT_NUMBER, static_cast<intptr_t>(array), static_cast<intptr_t>(element),
            static_cast<intptr_t>(column), Arg(&value));
}

void HostCall::arrayOp(int operation, int16_t array, int32_t count) const {
  callback_(HOST_ARRAY_OP, static_cast<intptr_t>(operation), static_cast<intptr_t>(array),
            static_cast<intptr_t>(count));
}

intptr_t HostCall::propertyId(const char* name) const {
  LengthPrefixedName prefixed(name);
  return callback_(HOST_PROPERTY_ID, prefixed.arg());
}

void HostCall::releasePropertyId(intptr_t id) const { callback_(HOST_RELEASE_PROPERTY_ID, id); }

void HostCall::callProcedure(const char* name) const {
  LengthPrefixedName prefixed(name);
  callback_(HOST_CALL_PROCEDURE, prefixed.arg(), static_cast<intptr_t>(0));
}

void HostCall::describeParam(TirvakParamRecord* record) const {
  callback_(HOST_DESCRIBE_PARAM, Arg(record));
}

unsigned char* HostCall::messageBlock() const {
  void* block = nullptr;
  callback_(HOST_MESSAGE_BLOCK, Arg(&block));
  return static_cast<unsigned char*>(block);
}
