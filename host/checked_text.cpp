#include "host/checked_text.h"

#include <cstring>

#include "host/host_state.h"
#include "platform/memory.h"
#include "tirvak/talv.h"

namespace {

// The text-block form: a 32-bit length, then the bytes.
constexpr int64_t kLengthFieldSize = 4;

int64_t Capacity(const CheckedText& text) {
  return static_cast<int64_t>(MovableSize(text.textHandle)) - kLengthFieldSize;
}

void StoreLengthField(CheckedText& text) {
  std::memcpy(text.textBlock, &text.textLength, sizeof text.textLength);
}

void TakeBlockAddress(CheckedText& text, void* first) {
  text.textBlock = static_cast<unsigned char*>(first);
  text.textBytes = text.textBlock + kLengthFieldSize;
}

// A block grown for one sentence gets this much room besides, so that a run
// of growing sentences does not copy the whole text once per sentence.
int64_t Headroom(int64_t capacity) {
  int64_t extra = capacity / 8;
  return extra < checked_text_limits::kSentenceSize ? checked_text_limits::kSentenceSize : extra;
}

// The largest text a block may hold: its length field is a signed 32-bit
// number.
constexpr int64_t kMaxCapacity = INT32_MAX - kLengthFieldSize;

}  // namespace

CheckedText* NewCheckedText() {
  void* memory = PlatformAlloc(sizeof(CheckedText));
  if (memory == nullptr) return nullptr;
  std::memset(memory, 0, sizeof(CheckedText));
  auto* text = static_cast<CheckedText*>(memory);
  text->blockId = -1;
  return text;
}

int32_t AttachText(CheckedText& text, MovableHandle handle, int32_t length) {
  void* first = MovableLock(handle);
  if (first == nullptr) return ERR_OUT_OF_MEMORY;
  text.textHandle = handle;
  TakeBlockAddress(text, first);
  text.textLength = length;
  // The field may have claimed more than the block holds.
  StoreLengthField(text);
  text.readPos = 0;
  text.gap = 0;
  text.sentenceLength = 0;
  text.changed = 0;
  text.sentenceModified = 0;
  text.blockId = -1;
  return 0;
}

void releaseCheckedText() {
  CheckedText* text = g_host.curBlock;
  if (text == nullptr) return;
  if (text->blockId >= 0) TALV_CloseBlock(g_host.sessionId, text->blockId);
  if (text->textHandle != nullptr) {
    MovableUnlock(text->textHandle);
    MovableFree(text->textHandle);
  }
  PlatformFree(text);
  g_host.curBlock = nullptr;
}

int32_t reserveSentenceRoom(CheckedText& text, int32_t newLength) {
  const int64_t capacity = Capacity(text);
  const int64_t needed =
      static_cast<int64_t>(text.textLength) - text.sentenceLength + newLength;
  if (needed <= capacity) return 0;
  if (needed > kMaxCapacity) return ERR_OUT_OF_MEMORY;

  // The unread rest moves to the end of the grown block; try with headroom
  // first, then with exactly what this sentence needs.
  const int64_t unreadAt = static_cast<int64_t>(text.readPos) + text.gap;
  const int64_t unread = static_cast<int64_t>(text.textLength) - text.readPos;
  int64_t wanted = needed + Headroom(capacity);
  if (wanted > kMaxCapacity) wanted = kMaxCapacity;
  MovableUnlock(text.textHandle);
  MovableHandle grown = MovableReAlloc(text.textHandle, static_cast<std::size_t>(wanted + kLengthFieldSize));
  if (grown == nullptr && wanted > needed) {
    wanted = needed;
    grown = MovableReAlloc(text.textHandle, static_cast<std::size_t>(wanted + kLengthFieldSize));
  }
  TakeBlockAddress(text, MovableLock(text.textHandle));
  if (grown == nullptr) return ERR_OUT_OF_MEMORY;
  const int64_t newUnreadAt = wanted - unread;
  std::memmove(text.textBytes + newUnreadAt, text.textBytes + unreadAt, static_cast<std::size_t>(unread));
  text.gap = static_cast<int32_t>(newUnreadAt - text.readPos);
  return 0;
}

void writeBackSentence(CheckedText& text, const char* newSentence, int32_t newLength) {
  const int32_t oldLength = text.sentenceLength;
  text.sentenceModified = 0;
  if (newLength == oldLength &&
      std::memcmp(text.textBytes + text.sentenceStart, newSentence, static_cast<std::size_t>(newLength)) == 0) {
    return;
  }
  // The sentence ends where reading stopped; the unread rest stays where it
  // is and the gap takes up the difference.
  std::memcpy(text.textBytes + text.sentenceStart, newSentence, static_cast<std::size_t>(newLength));
  const int32_t growth = newLength - oldLength;
  text.gap -= growth;
  text.textLength += growth;
  text.readPos += growth;
  text.sentenceLength = newLength;
  text.changed = 1;
  StoreLengthField(text);
}

void closeTextGap(CheckedText& text) {
  if (text.gap != 0) {
    std::memmove(text.textBytes + text.readPos, text.textBytes + text.readPos + text.gap,
                 static_cast<std::size_t>(text.textLength - text.readPos));
    text.gap = 0;
  }
  StoreLengthField(text);
}
