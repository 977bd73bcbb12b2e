/*
 * Maps a host command number to its handler through a constant array indexed directly by number.
 * Slot 0 is left null so that numbers and indexes agree.
 */
#include "host/commands.h"

namespace {

// Indexed by command number; the order is the command table's in the
// library's resources.
constexpr CommandHandler kHandlers[] = {
    nullptr,              // 0: no command
    TIRVsetOption,        // 1
    TIRVgetOption,        // 2
    TIRVsaveOptions,      // 3
    TIRVloadOptions,      // 4
    TIRVopenBlock,        // 5
    TIRVcloseBlock,       // 6
    TIRVcheckBlock,       // 7
    TIRVreplaceBlockWord, // 8
    TIRVignoreBlockWord,  // 9
    TIRVdeleteBlockWord,  // 10
    TIRVgetBlockSentence, // 11
    TIRVsetBlockSentence, // 12
    TIRVcheckWord,        // 13
    TIRVsuggest,          // 14
    TIRVclearIgnores,     // 15
    TIRVsetLangLexPath,   // 16
    TIRVsetLangLex,       // 17
    TIRVsetUserLexPath,   // 18
    TIRVopenUserLex,      // 19
    TIRVcloseUserLex,     // 20
    TIRVsetCurUserLex,    // 21
    TIRVgetUserLexList,   // 22
    TIRVclearUserLex,     // 23
    TIRVaddUserWord,      // 24
    TIRVsetErrorHandler,  // 25
    TIRVgetError,         // 26
    TIRVgetLexText,       // 27
    TIRVsetLexText,       // 28
    TIRVsetReplaceHandler, // 29
    TIRVgetReplaceInfo,   // 30
};
// The count of 31 is slot 0 plus commands 1 to 30. Adding or dropping an entry without updating
// the range check below stops the build.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == 31);

}  // namespace

CommandHandler CommandHandlerFor(int16_t commandNumber) {
  // Keeps the index inside the array: 0, negatives and 31 or more give null, which RunCommand
  // turns into ERR_BAD_COMMAND.
  if (commandNumber < 1 || commandNumber > 30) return nullptr;
  return kHandlers[commandNumber];
}
