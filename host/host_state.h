// The state every command handler shares: one engine session for the whole
// process, the lexicons the commands keep track of, the error and replace
// procedures and the last failure. Process-wide, used from the host's
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/limits.h"

struct ResourceModule;
struct CheckedText;

// Fixed sizes of the command layer, each with its reason.
namespace host_limits {
// Paths, procedure names and the two lexicon path prefixes: a script's
// names travel in 256-byte buffers.
inline constexpr std::size_t kNameBufferSize = 256;
// The parameter count arrives as a short text.
inline constexpr std::size_t kParamCountBufferSize = 32;
// A command entry of the command table, as loaded from the resources.
inline constexpr std::size_t kCommandEntryBufferSize = 256;
// The suggestion list TIRVsuggest asks for: 18 suggestions of at most 63
// characters, each with its NUL, and the empty text that ends the list.
inline constexpr int kSuggestionCapacity = 18;
inline constexpr std::size_t kSuggestionBufferSize = kSuggestionCapacity * 64 + 1;
static_assert(kSuggestionBufferSize == 1153);
// The new text of one change reported to the replace procedure: at most a
// whole sentence (the engine block's buffer), kept whole, and a NUL.
inline constexpr std::size_t kReplaceTextBufferSize = talv_limits::kSentenceBufferSize + 1;
// The longest lexicon text TIRVsetLexText takes: it arrives whole in one
// buffer of the length the host states, so a host's wrong length must not
// make the plug-in ask for gigabytes. As much as a text block may hold.
inline constexpr int32_t kLexTextLimit = 10000000;
}  // namespace host_limits

struct HostState {
  int16_t sessionId = -1;
  int16_t tempLexId = -1;      // the temporary lexicon: decisions to ignore or change everywhere
  int16_t langLexId = -1;      // the language lexicon
  int16_t langTextLexId = -1;  // its companion text lexicon
  int16_t curUserLexId = -1;   // the current user dictionary; negative: none
  char langLexPath[host_limits::kNameBufferSize] = {};  // put before language lexicon names
  char userLexPath[host_limits::kNameBufferSize] = {};  // put before user dictionary names
  char errorHandlerName[host_limits::kNameBufferSize] = {};
  char replaceHandlerName[host_limits::kNameBufferSize] = {};
  int16_t lastError = 0;    // status of the last failed command; 0 after a success
  int16_t lastCommand = 0;  // number of the last failed command; -1 from set-up on
  // The dispatcher is running the error procedure: a failure inside it does
  // not start the procedure again.
  bool inErrorProcedure = false;
  const ResourceModule* moduleHandle = nullptr;  // the library's own resources
  CheckedText* curBlock = nullptr;               // the text under check, if any
  // The last suggestion list of TIRVsuggest.
  char suggestions[host_limits::kSuggestionBufferSize] = {};
  int16_t suggestionScores[host_limits::kSuggestionCapacity] = {};
  // The last change reported to the replace procedure: in the text with all
  // earlier changes made, the bytes from replaceStart up to replaceEnd gave
  // way to the replaceTextLength bytes of replaceText (which may hold NULs).
  int32_t replaceStart = 0;
  int32_t replaceEnd = 0;
  char replaceText[host_limits::kReplaceTextBufferSize] = {};
  int32_t replaceTextLength = 0;
  // The replace procedure is running: the text must stay as it is until the
  // changes being reported are written back.
  bool inReplaceProcedure = false;
};

extern HostState g_host;

// True for a lexicon slot held in one of the three fixed globals.
bool IsFixedLexicon(int16_t lexId);
