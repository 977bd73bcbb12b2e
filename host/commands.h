// The command handlers. Each reads its parameters through the host callback
// and returns the command's status: negative for a failure (an engine result
// code or a host status code), zero or positive for success.
#pragma once

#include <cstdint>

#include "host/callback.h"

using CommandHandler = int32_t (*)(const HostCall& host);

// Command number n (1 to 30) is handled by CommandHandlerFor(n); null for
// numbers outside the table and for commands this build does not serve.
CommandHandler CommandHandlerFor(int16_t commandNumber);

// Options (command 1, 2) and the options file (3, 4).
int32_t TIRVsetOption(const HostCall& host);
int32_t TIRVgetOption(const HostCall& host);
int32_t TIRVsaveOptions(const HostCall& host);
int32_t TIRVloadOptions(const HostCall& host);
// Whole texts (5 to 12, 29, 30).
int32_t TIRVopenBlock(const HostCall& host);
int32_t TIRVcloseBlock(const HostCall& host);
int32_t TIRVcheckBlock(const HostCall& host);
int32_t TIRVreplaceBlockWord(const HostCall& host);
int32_t TIRVignoreBlockWord(const HostCall& host);
int32_t TIRVdeleteBlockWord(const HostCall& host);
int32_t TIRVgetBlockSentence(const HostCall& host);
int32_t TIRVsetBlockSentence(const HostCall& host);
int32_t TIRVsetReplaceHandler(const HostCall& host);
int32_t TIRVgetReplaceInfo(const HostCall& host);
// Single words (13, 14).
int32_t TIRVcheckWord(const HostCall& host);
int32_t TIRVsuggest(const HostCall& host);
// Lexicons (15 to 24, 27, 28).
int32_t TIRVclearIgnores(const HostCall& host);
int32_t TIRVsetLangLexPath(const HostCall& host);
int32_t TIRVsetLangLex(const HostCall& host);
int32_t TIRVsetUserLexPath(const HostCall& host);
int32_t TIRVopenUserLex(const HostCall& host);
int32_t TIRVcloseUserLex(const HostCall& host);
int32_t TIRVsetCurUserLex(const HostCall& host);
int32_t TIRVgetUserLexList(const HostCall& host);
int32_t TIRVclearUserLex(const HostCall& host);
int32_t TIRVaddUserWord(const HostCall& host);
int32_t TIRVgetLexText(const HostCall& host);
int32_t TIRVsetLexText(const HostCall& host);
// Error reporting (25, 26).
int32_t TIRVsetErrorHandler(const HostCall& host);
int32_t TIRVgetError(const HostCall& host);
