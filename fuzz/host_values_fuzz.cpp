// Fuzz target: a host that answers every callback with values the input
// chooses. The plug-in gets messages and commands in any order (all thirty
// commands, numbers outside 1 to 30, describe and mark, shut-down and a new
// set-up), and every question it asks the host is answered from the input:
// numbers of any bit pattern (NaN, infinities, 1e300, 2^31), texts of any
// bytes and length, with or without their terminating NUL inside the
// buffer, text lengths that lie, text blocks whose stated length is beyond
// the block or negative, handles taken away, arrays of any column count,
// parameter descriptions of any kind, a message block or none, procedures
// that run further commands. The host keeps to what it must: it writes no
// byte beyond the buffers the plug-in gives it.
//
// Input: a sequence of steps (a procedure the plug-in runs takes steps
// too); each step a byte:
//   % 16 < 13  run a command: the command number byte (% 32; 0xff: a
//              4-byte number of any value), then the answers it asks for
//   13         describe: command number byte, kind byte
//   14         mark
//   15         a byte: % 4 = 1 set up only, 2 shut down only, else both
// Every answer takes a choice byte and, for some choices, more bytes.
//
// Names the input gives have every '/' made '_', so that every file the
// plug-in makes stays in the target's working directory; the working
// directory's own path is among the texts a choice gives.
//
// Checked: nothing but the plug-in's own safety (the sanitizers check every
// read and write) and that each command's status is one of its kind.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/plugin_support.h"
#include "fuzz/test_lexicon.h"
#include "scripthost/script_host.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {

using tirvak_fuzz::FuzzInput;

constexpr int kMaxSteps = 48;
constexpr int kMaxNesting = 2;
// Answers past this many in one input are all zero: a loop of the plug-in
// that asks without end still ends.
constexpr int kMaxAnswers = 4096;
// The option commands answer an option's value (TIRVsetOption the one it
// replaces), which for the language may be any 16-bit number.
constexpr int16_t kSetOption = 1;
constexpr int16_t kGetOption = 2;

class FuzzHost {
 public:
  explicit FuzzHost(FuzzInput& input) : input_(input), messageBlock_(TIRVAK_MESSAGE_BLOCK_SIZE, 0) {}

  static intptr_t Callback(intptr_t selector, ...);

  int16_t Send(int16_t message, int32_t command) {
    // A procedure's commands run inside the command that called it.
    const int32_t outerCommand = command_;
    const int32_t outerStatus = status_;
    const bool outerStatusSet = statusSet_;
    command_ = command;
    statusSet_ = false;
    int16_t result = TIRVAK(message, 0, 0, 0, 0, &Callback);
    FUZZ_CHECK(result == 0);
    const auto number = static_cast<int16_t>(command);
    if (message == TIRVAK_MSG_RUN_COMMAND && number != kSetOption && number != kGetOption) {
      FUZZ_CHECK(statusSet_);
      FUZZ_CHECK(tirvak_fuzz::IsKnownStatus(status_));
    }
    command_ = outerCommand;
    status_ = outerStatus;
    statusSet_ = outerStatusSet;
    return result;
  }

  void Step() {
    uint8_t step = input_.TakeByte();
    if (step % 16 < 13) {
      Send(TIRVAK_MSG_RUN_COMMAND, CommandNumber());
    } else if (step % 16 == 13) {
      int32_t command = CommandNumber();
      int16_t kind = static_cast<int16_t>(input_.TakeByte() % 8);
      std::memcpy(messageBlock_.data() + TIRVAK_MSGBLOCK_KIND, &kind, sizeof kind);
      Send(TIRVAK_MSG_DESCRIBE, command);
    } else if (step % 16 == 14) {
      Send(TIRVAK_MSG_MARK, 0);
    } else {
      // Shut down and set up again, or (a careless host) only one of them.
      const uint8_t which = input_.TakeByte() % 4;
      if (which != 1) Send(TIRVAK_MSG_SHUT_DOWN, 0);
      if (which != 2) Send(TIRVAK_MSG_SET_UP, 0);
    }
  }

 private:
  uint8_t Choice() { return ++answers_ > kMaxAnswers ? 0 : input_.TakeByte(); }

  int32_t CommandNumber() {
    uint8_t n = input_.TakeByte();
    return n == 0xff ? static_cast<int32_t>(input_.TakeU32()) : n % 32;
  }

  // A text of the input (any bytes up to 255, or up to 64 KB), a text of a
  // table that leads somewhere, or a number as text.
  std::string Text() {
    uint8_t choice = Choice();
    switch (choice % 8) {
      case 0: return Sanitized(input_.TakeText());
      case 1: {
        std::string text;
        for (std::size_t n = input_.TakeU16(); n > 0 && input_.Remaining() > 0; --n) {
          text.push_back(static_cast<char>(input_.TakeByte()));
        }
        return Sanitized(text);
      }
      case 2: return tirvak_fuzz::PluginWorkDir();
      case 3: return std::to_string(static_cast<int>(input_.TakeByte() % 8));
      default: {
        static const char* const kTexts[] = {"english1.CLX", "user.tlx", "teh", "Teh teh. the the",
                                             "logChange", "-1", "1", "2", "3", "0", "65535",
                                             "2147483648", "", "word\rother\r\nthird\n"};
        return kTexts[input_.TakeByte() % (sizeof kTexts / sizeof kTexts[0])];
      }
    }
  }

  static std::string Sanitized(std::string text) {
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
  }

  double Number() {
    uint8_t choice = Choice();
    static const double kNumbers[] = {0,
                                      1,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      1e300,
                                      -1e300,
                                      2147483648.0,
                                      -2147483649.0,
                                      4294967296.0 + 3,
                                      65536 + 2,
                                      -32769,
                                      0.5,
                                      -0.5,
                                      std::numeric_limits<double>::denorm_min(),
                                      static_cast<double>(TALV_LANGUAGE_OPT)};
    if (choice % 4 == 0) return static_cast<int8_t>(input_.TakeByte());
    if (choice % 4 == 1) {
      uint64_t bits = static_cast<uint64_t>(input_.TakeU32()) << 32 | input_.TakeU32();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    return kNumbers[input_.TakeByte() % (sizeof kNumbers / sizeof kNumbers[0])];
  }

  // Writes a text into a buffer of size bytes: with its NUL, or (a careless
  // host) filling the buffer without one.
  void PutText(char* buffer, intptr_t size) {
    if (size <= 0) return;
    std::string text = Text();
    auto room = static_cast<std::size_t>(size);
    if (Choice() % 8 == 7) {
      for (std::size_t i = 0; i < room; ++i) buffer[i] = i < text.size() ? text[i] : 'x';
      return;
    }
    std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }

  // Fills the text block of *handle: a 32-bit length and the bytes, the
  // length true or not; or takes the block away.
  void PutTextBlock(TirvakMemHandle* handle, intptr_t limit) {
    uint8_t choice = Choice();
    if (choice % 8 == 7) {
      if (*handle != nullptr) TirvakGlobalFree(*handle);
      *handle = nullptr;
      return;
    }
    std::string text = Text();
    if (limit >= 0 && text.size() > static_cast<std::size_t>(limit)) text.resize(static_cast<std::size_t>(limit));
    std::size_t blockSize = choice % 8 == 6 ? input_.TakeByte() % 4 : text.size() + 4;
    TirvakMemHandle block =
        TirvakGlobalSize(*handle) > 0 ? TirvakGlobalReAlloc(*handle, blockSize) : TirvakGlobalAlloc(blockSize);
    if (block == nullptr) return;
    *handle = block;
    auto* bytes = static_cast<unsigned char*>(TirvakGlobalLock(block));
    if (bytes == nullptr) return;
    auto length = static_cast<int32_t>(text.size());
    if (choice % 8 == 4) length = static_cast<int32_t>(input_.TakeU32());
    if (choice % 8 == 5) length = -1 - input_.TakeByte();
    if (blockSize >= 4) {
      std::memcpy(bytes, &length, 4);
      std::memcpy(bytes + 4, text.data(), std::min(text.size(), blockSize - 4));
    }
    TirvakGlobalUnlock(block);
  }

  int32_t TextLength() {
    uint8_t choice = Choice();
    static const int32_t kLengths[] = {0, 1, -1, 2, 5, 255, 256, 1024, 1025, 1026, 65536,
                                       TIRVAK_TEXT_BLOCK_LIMIT, TIRVAK_TEXT_BLOCK_LIMIT + 1,
                                       std::numeric_limits<int32_t>::max(),
                                       std::numeric_limits<int32_t>::min()};
    if (choice % 2 == 0) return input_.TakeU16() % 2048;
    return kLengths[input_.TakeByte() % (sizeof kLengths / sizeof kLengths[0])];
  }

  // Reads what the plug-in hands over, every byte, so that the sanitizers
  // see a read beyond it.
  static void Touch(const char* text) { (void)std::strlen(text); }
  static void TouchBlock(TirvakMemHandle handle) {
    std::size_t size = TirvakGlobalSize(handle);
    FUZZ_CHECK(size >= 4);
    auto* bytes = static_cast<const unsigned char*>(TirvakGlobalLock(handle));
    FUZZ_CHECK(bytes != nullptr);
    int32_t length;
    std::memcpy(&length, bytes, 4);
    // The plug-in states the length of what it hands over truly.
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) <= size - 4);
    unsigned sum = 0;
    for (std::size_t i = 0; length > 0 && i < std::min<std::size_t>(static_cast<std::size_t>(length), size - 4); ++i) {
      sum += bytes[4 + i];
    }
    TirvakGlobalUnlock(handle);
    // Keeps the reads from being optimized away.
    asm volatile("" : : "r"(sum));
  }
  static std::string PrefixedName(intptr_t arg) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(arg);
    return bytes == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
  }

  intptr_t Serve(intptr_t selector, const intptr_t* args);

  FuzzInput& input_;
  std::vector<unsigned char> messageBlock_;
  int32_t command_ = 0;
  int32_t status_ = 0;
  bool statusSet_ = false;
  int answers_ = 0;
  int nesting_ = 0;
};

FuzzHost* g_fuzzHost = nullptr;

intptr_t FuzzHost::Callback(intptr_t selector, ...) {
  intptr_t args[5] = {};
  va_list list;
  va_start(list, selector);
  for (int i = 0; i < scripthost::SelectorArgumentCount(selector); ++i) args[i] = va_arg(list, intptr_t);
  va_end(list);
  return g_fuzzHost->Serve(selector, args);
}

intptr_t FuzzHost::Serve(intptr_t selector, const intptr_t* args) {
  switch (selector) {
    case HOST_COMMAND_NUMBER: {
      std::memcpy(reinterpret_cast<void*>(args[0]), &command_, sizeof command_);
      return 0;
    }
    case HOST_GET_NUMBER: {
      double number = Number();
      std::memcpy(reinterpret_cast<void*>(args[1]), &number, sizeof number);
      return 0;
    }
    case HOST_SET_NUMBER: {
      double number;
      std::memcpy(&number, reinterpret_cast<const void*>(args[1]), sizeof number);
      if (args[0] == TIRVAK_STATUS_SLOT) {
        FUZZ_CHECK(std::isfinite(number) && number == std::trunc(number));
        FUZZ_CHECK(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max());
        status_ = static_cast<int32_t>(number);
        statusSet_ = true;
      }
      return 0;
    }
    case HOST_GET_VALUE: {
      void* out = reinterpret_cast<void*>(args[3]);
      if (args[1] == HOST_TYPE_TEXT) {
        PutText(static_cast<char*>(out), args[2]);
      } else if (args[1] == HOST_TYPE_TEXT_LENGTH) {
        int32_t length = TextLength();
        std::memcpy(out, &length, sizeof length);
      } else if (args[1] == HOST_TYPE_ARRAY) {
        int16_t ref = static_cast<int16_t>(Choice() % 4 == 0 ? input_.TakeU16() : Choice() % 3 + 1);
        std::memcpy(out, &ref, sizeof ref);
      } else if (args[1] == HOST_TYPE_TEXT_BLOCK) {
        PutTextBlock(static_cast<TirvakMemHandle*>(out), args[2]);
      }
      return 0;
    }
    case HOST_SET_VALUE:
      if (args[1] == HOST_TYPE_TEXT) Touch(reinterpret_cast<const char*>(args[2]));
      if (args[1] == HOST_TYPE_TEXT_BLOCK) TouchBlock(*reinterpret_cast<const TirvakMemHandle*>(args[2]));
      return 0;
    case HOST_ARRAY_INFO: {
      auto* info = reinterpret_cast<TirvakArrayInfo*>(args[1]);
      static const int16_t kColumns[] = {0, 1, 2, 3, 4, -1, 255, std::numeric_limits<int16_t>::max(),
                                         std::numeric_limits<int16_t>::min()};
      uint8_t choice = Choice();
      info->columnCount = choice % 2 == 0 ? static_cast<int16_t>(input_.TakeU16())
                                          : kColumns[choice / 2 % (sizeof kColumns / sizeof kColumns[0])];
      for (int16_t i = 0; i < info->idsWanted && i < info->columnCount; ++i) {
        info->columnIds[i] = static_cast<int16_t>(Choice() % 4 == 0 ? input_.TakeU16() : i + 1);
      }
      return 0;
    }
    case HOST_GET_ELEMENT: {
      const auto* request = reinterpret_cast<const TirvakElementRequest*>(args[4]);
      PutText(reinterpret_cast<char*>(args[3]), request->bufferSize);
      return 0;
    }
    case HOST_SET_ELEMENT:
      Touch(reinterpret_cast<const char*>(args[4]));
      return 0;
    case HOST_SET_ELEMENT_NUMBER: {
      double number;
      std::memcpy(&number, reinterpret_cast<const void*>(args[3]), sizeof number);
      return 0;
    }
    case HOST_PROPERTY_ID:
      (void)PrefixedName(args[0]);
      return static_cast<intptr_t>(static_cast<int16_t>(input_.TakeU16()));
    case HOST_CALL_PROCEDURE: {
      (void)PrefixedName(args[0]);
      // The procedure may run commands of its own, as a script's would, and
      // (a careless host) send any message meanwhile, shut-down included.
      if (nesting_ < kMaxNesting && Choice() % 2 == 1) {
        ++nesting_;
        for (int n = Choice() % 4; n > 0; --n) Step();
        --nesting_;
      }
      return 0;
    }
    case HOST_DESCRIBE_PARAM: {
      auto* record = reinterpret_cast<TirvakParamRecord*>(args[0]);
      uint8_t choice = Choice();
      bool text = choice % 4 != 3;
      record->typeClass = static_cast<int16_t>(text ? (choice % 16 == 2 ? 7 : 0) : input_.TakeU16());
      record->isText = static_cast<int16_t>(text ? 1 : choice % 2);
      return 0;
    }
    case HOST_MESSAGE_BLOCK: {
      void* block = Choice() % 8 == 7 ? nullptr : messageBlock_.data();
      std::memcpy(reinterpret_cast<void*>(args[0]), &block, sizeof block);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool quiet = (tirvak_fuzz::QuietLog(), true);
  static const std::string lexicon = [] {
    std::ifstream in(tirvak_fuzz::TestLexiconPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  (void)quiet;
  // A language lexicon that the texts "english1.CLX" and the working
  // directory name.
  tirvak_fuzz::WriteScratchFile(tirvak_fuzz::PluginWorkDir() + "english1.CLX", lexicon);

  FuzzInput input(data, size);
  FuzzHost host(input);
  g_fuzzHost = &host;
  host.Send(TIRVAK_MSG_SET_UP, 0);
  for (int i = 0; i < kMaxSteps && input.Remaining() > 0; ++i) host.Step();
  host.Send(TIRVAK_MSG_SHUT_DOWN, 0);
  g_fuzzHost = nullptr;
  tirvak_fuzz::ResetPluginState();
  tirvak_fuzz::EmptyPluginWorkDir();
  return 0;
}
