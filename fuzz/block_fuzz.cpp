// Fuzz target: texts through the engine's text blocks: any bytes checked
// word by word, with words replaced, deleted, read and passed over in any
// order, in the caller's buffer or in a copy.
//
// Input:
//   offset  size  meaning
//   0       4     the option word, any bits (big-endian)
//   4       1     bit 0: the block works in a copy of its own
//   5       2     room in the buffer beyond the text (% 2048)
//   7       2     n, the length of the text (cut to what remains)
//   9       n     the text
//   9 + n   ...   operations, each an operation byte and its arguments:
//     op % 6 = 0  check: word buffer size byte, other-word size byte
//              1  next word
//              2  replace the word: text
//              3  delete the word: size byte of the deleted text (signed)
//              4  read the word: size byte
//              5  set the option word: 4 bytes
//   (a text is a length byte and its bytes)
//
// A memory lexicon with an auto-change and a conditional change and the test
// compressed lexicon are open. After every operation the block's length,
// size and cursor must agree with each other; at the end, checking and
// moving on must reach the end of the text in at most one step per byte.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/test_lexicon.h"
#include "tirvak/talv.h"

namespace {

using tirvak_fuzz::FuzzInput;

constexpr int kMaxOperations = 64;
constexpr int16_t kBlockBits = CHECK_MISSPELLED | CHECK_AUTO_CHANGE | CHECK_CONDITIONAL_CHANGE |
                               CHECK_UNCAPPED | CHECK_MIXED_CASE | CHECK_MIXED_DIGITS |
                               CHECK_END_OF_BLOCK | CHECK_DOUBLED_WORD;

// A buffer of exactly size bytes, so that the sanitizers see a byte written
// past it; marked, so that an untouched buffer can be told apart.
std::unique_ptr<char[]> Buffer(std::size_t size) {
  std::unique_ptr<char[]> buffer(size > 0 ? new char[size] : nullptr);
  if (size > 0) std::memset(buffer.get(), 0x7f, size);
  return buffer;
}

bool EndsWithin(const char* buffer, std::size_t size) {
  return size == 0 || std::memchr(buffer, '\0', size) != nullptr;
}

struct BlockState {
  uint32_t length = 0;
  uint32_t size = 0;
  uint32_t cursor = 0;
  uint32_t words = 0;
};

BlockState Info(int16_t session, int16_t block) {
  BlockState s;
  FUZZ_CHECK(TALV_GetBlockInfo(session, block, &s.length, &s.size, &s.cursor, &s.words) == 0);
  FUZZ_CHECK(s.length <= s.size);
  FUZZ_CHECK(s.cursor <= s.length);
  FUZZ_CHECK(s.words <= s.length);
  return s;
}

void Operate(int16_t session, int16_t block, FuzzInput& input) {
  switch (input.TakeByte() % 6) {
    case 0: {
      uint8_t wordSize = input.TakeByte();
      uint8_t otherSize = input.TakeByte();
      auto word = Buffer(wordSize);
      auto other = Buffer(otherSize);
      int16_t result = TALV_CheckBlock(session, block, word.get(), wordSize, other.get(), otherSize);
      FUZZ_CHECK(result >= 0 && (result & ~kBlockBits) == 0);
      if (result != CHECK_END_OF_BLOCK) FUZZ_CHECK(EndsWithin(word.get(), wordSize));
      break;
    }
    case 1: {
      int16_t rc = TALV_NextBlockWord(session, block);
      FUZZ_CHECK(rc == 0 || rc == ERR_NOT_FOUND);
      break;
    }
    case 2: {
      std::string newWord = input.TakeText();
      BlockState before = Info(session, block);
      int16_t rc = TALV_ReplaceBlockWord(session, block, newWord.c_str());
      FUZZ_CHECK(rc == 0 || rc == ERR_NOT_FOUND || rc == ERR_BUFFER_TOO_SMALL);
      if (rc == ERR_BUFFER_TOO_SMALL) {
        BlockState after = Info(session, block);
        FUZZ_CHECK(after.length == before.length && after.cursor == before.cursor);
      }
      break;
    }
    case 3: {
      auto deletedSize = static_cast<int16_t>(static_cast<int8_t>(input.TakeByte()));
      std::size_t room = deletedSize > 0 ? static_cast<std::size_t>(deletedSize) : 0;
      auto deleted = Buffer(room);
      int32_t at = TALV_DelBlockWord(session, block, deleted.get(), deletedSize);
      FUZZ_CHECK(at >= 0 || at == ERR_NOT_FOUND);
      if (at >= 0) FUZZ_CHECK(EndsWithin(deleted.get(), room));
      break;
    }
    case 4: {
      uint8_t size = input.TakeByte();
      auto word = Buffer(size);
      int16_t rc = TALV_GetBlockWord(session, block, word.get(), size);
      FUZZ_CHECK((rc >= 0 && rc <= 255) || rc == ERR_NOT_FOUND);
      if (rc >= 0) FUZZ_CHECK(EndsWithin(word.get(), size));
      break;
    }
    case 5: {
      uint32_t options = input.TakeU32();
      TALV_SetOption(session, 0xFFFFFFFFu, 0);
      if (options != TALV_LANGUAGE_OPT) TALV_SetOption(session, options, 1);
      break;
    }
  }
  Info(session, block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool quiet = (tirvak_fuzz::QuietLog(), true);
  (void)quiet;
  FuzzInput input(data, size);
  uint32_t options = input.TakeU32();
  bool copy = (input.TakeByte() & 1) != 0;
  uint32_t room = input.TakeU16() % 2048;
  std::string text;
  for (std::size_t n = input.TakeU16(); n > 0 && input.Remaining() > 0; --n) {
    text.push_back(static_cast<char>(input.TakeByte()));
  }

  tirvak_fuzz::FuzzSession session;
  int16_t s = session.id();
  int16_t lex = TALV_CreateLex(s, nullptr, 0x7878);
  FUZZ_CHECK(TALV_AddToLex(s, lex, "teh", 'A', "the", 0) == 0);
  FUZZ_CHECK(TALV_AddToLex(s, lex, "recieve", 'c', "receive", 0) == 0);
  FUZZ_CHECK(TALV_AddToLex(s, lex, "xyzzy", 'i', nullptr, 0) == 0);
  FUZZ_CHECK(TALV_OpenLex(s, tirvak_fuzz::TestLexiconPath().c_str(), 0) >= 0);
  session.SetOptions(options);

  auto bufferSize = static_cast<uint32_t>(text.size()) + room;
  auto buffer = Buffer(bufferSize);
  if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
  int16_t block = TALV_OpenBlock(s, buffer.get(), static_cast<uint32_t>(text.size()), bufferSize,
                                 copy ? 1 : 0);
  if (block < 0) {
    FUZZ_CHECK(block == ERR_BUFFER_TOO_SMALL);
    return 0;
  }
  for (int i = 0; i < kMaxOperations && input.Remaining() > 0; ++i) Operate(s, block, input);

  // Checking and moving on reaches the end: every step passes at least one
  // byte.
  BlockState state = Info(s, block);
  char word[64];
  char other[64];
  for (uint32_t steps = 0;; ++steps) {
    FUZZ_CHECK(steps <= state.length + 1);
    if (TALV_CheckBlock(s, block, word, sizeof word, other, sizeof other) == CHECK_END_OF_BLOCK) {
      break;
    }
    if (TALV_NextBlockWord(s, block) != 0) break;
  }
  FUZZ_CHECK(TALV_CloseBlock(s, block) == 0);
  return 0;
}
