// The entry point and its five messages: set up, run a command, shut down,
// describe a command's parameters, mark the message block.
#include <cstring>
#include <initializer_list>

#include "host/callback.h"
#include "host/checked_text.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "platform/resources.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

extern const ResourceModule kTirvakResources;

namespace {

// The module handle is the library's own resource table, known as soon as
// the library is loaded into a process.
__attribute__((constructor)) void AttachToProcess() { g_host.moduleHandle = &kTirvakResources; }

// The options that set-up gives the session, in the order it sets them.
struct StartOption {
  uint32_t mask;
  int32_t value;
};
constexpr StartOption kStartOptions[] = {
    {TALV_IGNORE_CAPPED_WORD_OPT, 0},    {TALV_IGNORE_MIXED_CASE_OPT, 0},
    {TALV_IGNORE_MIXED_DIGITS_OPT, 0},   {TALV_SUGGEST_TYPOGRAPHICAL_OPT, 1},
    {TALV_SUGGEST_PHONETIC_OPT, 1},      {TALV_CASE_SENSITIVE_OPT, 1},
    {TALV_REPORT_UNCAPPED_OPT, 1},       {TALV_REPORT_MIXED_CASE_OPT, 0},
    {TALV_REPORT_MIXED_DIGITS_OPT, 0},   {TALV_REPORT_DOUBLED_WORD_OPT, 1},
};

// The temporary lexicon's language: "xx", no language.
constexpr int16_t kNoLanguage = 0x7878;

void SetUp() {
  g_host.sessionId = TALV_OpenSession();
  g_host.tempLexId = TALV_CreateLex(g_host.sessionId, nullptr, kNoLanguage);
  for (const StartOption& option : kStartOptions) {
    TALV_SetOption(g_host.sessionId, option.mask, option.value);
  }
  g_host.errorHandlerName[0] = '\0';
  g_host.replaceHandlerName[0] = '\0';
  g_host.lastCommand = -1;
}

// Runs one command and reports its status: lastError, lastCommand and the
// error procedure for a failure, then slot 200.
void RunCommand(const HostCall& host) {
  int32_t status;
  int16_t number;
  if (g_host.sessionId < 0) {
    status = g_host.sessionId;
    number = host.commandNumber();
  } else {
    number = host.commandNumber();
    CommandHandler handler = CommandHandlerFor(number);
    status = handler != nullptr ? handler(host) : ERR_BAD_COMMAND;
  }
  if (status >= 0) {
    g_host.lastError = 0;
  } else {
    g_host.lastError = static_cast<int16_t>(status);
    g_host.lastCommand = number;
    // An error procedure whose own commands fail would otherwise start
    // itself again without end.
    if (g_host.errorHandlerName[0] != '\0' && !g_host.inErrorProcedure) {
      g_host.inErrorProcedure = true;
      host.callProcedure(g_host.errorHandlerName);
      g_host.inErrorProcedure = false;
    }
  }
  host.setNumber(TIRVAK_STATUS_SLOT, status);
}

void ShutDown() {
  if (g_host.sessionId < 0) return;
  for (int16_t lexId : {g_host.langLexId, g_host.langTextLexId, g_host.tempLexId}) {
    TALV_CloseLex(g_host.sessionId, lexId);
  }
  TALV_CloseSession(g_host.sessionId);
  // A text left open stays, but its sentence's engine block went with the
  // session.
  if (g_host.curBlock != nullptr) g_host.curBlock->blockId = -1;
  // A host may set the plug-in up again without unloading it; the new
  // session's lexicons reuse these numbers, and a language lexicon change
  // would otherwise close one of them.
  g_host.langLexId = -1;
  g_host.langTextLexId = -1;
  g_host.tempLexId = -1;
  g_host.curUserLexId = -1;
}

void Describe(const HostCall& host) {
  unsigned char* block = host.messageBlock();
  if (block == nullptr) return;
  block[TIRVAK_MSGBLOCK_FLAG] = 0;
  int16_t kind;
  std::memcpy(&kind, block + TIRVAK_MSGBLOCK_KIND, sizeof kind);
  if (kind != TIRVAK_MSGBLOCK_KIND_SYNTAX) {
    std::memcpy(block + TIRVAK_MSGBLOCK_ANSWER, "Result:\0", 9);
    block[TIRVAK_MSGBLOCK_ANSWER_LENGTH] = 9;
    return;
  }
  int16_t number = host.commandNumber();
  char entry[host_limits::kCommandEntryBufferSize];
  PlatformLoadString(g_host.moduleHandle, static_cast<unsigned>(9 + number), entry, sizeof entry);
  const char* open = std::strchr(entry, '(');
  const char* close = std::strrchr(entry, ')');
  if (open == nullptr || close == nullptr || close < open) return;
  std::size_t length = static_cast<std::size_t>(close - open) + 1;
  std::memcpy(block + TIRVAK_MSGBLOCK_ANSWER, open, length);
  block[TIRVAK_MSGBLOCK_ANSWER_LENGTH] = static_cast<unsigned char>(length);
}

void Mark(const HostCall& host) {
  unsigned char* block = host.messageBlock();
  if (block == nullptr) return;
  const int16_t one = 1;
  std::memcpy(block + TIRVAK_MSGBLOCK_MARK, &one, sizeof one);
}

}  // namespace

extern "C" TIRVAK_EXPORT int16_t TIRVAK(intptr_t message, intptr_t, intptr_t, intptr_t, intptr_t,
                                        TirvakHostCallback callback) {
  auto code = static_cast<int16_t>(static_cast<uint16_t>(message));
  if (code == TIRVAK_MSG_SET_UP) {
    SetUp();
  } else if (code == TIRVAK_MSG_SHUT_DOWN) {
    ShutDown();
  } else if (callback != nullptr) {
    HostCall host(callback);
    if (code == TIRVAK_MSG_RUN_COMMAND) RunCommand(host);
    if (code == TIRVAK_MSG_DESCRIBE) Describe(host);
    if (code == TIRVAK_MSG_MARK) Mark(host);
  }
  return 0;
}
