// The language server's protocol layer: the typed values the server works
// with and their JSON forms (LSP 3.17). Conversions from JSON take what a
// client sends and throw nlohmann::json::exception on a value of the wrong
// type; the server answers those with "invalid params".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "front/positions.h"

namespace tirvak_lsp {

using nlohmann::json;

// JSON-RPC and LSP error codes.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;

// Diagnostic severities.
inline constexpr int kSeverityError = 1;
inline constexpr int kSeverityWarning = 2;
inline constexpr int kSeverityInformation = 3;
inline constexpr int kSeverityHint = 4;

// The commands the server runs for its code actions.
inline constexpr const char* kAddToUserDictionary = "tirvak.addToUserDictionary";
inline constexpr const char* kAddToWorkspaceDictionary = "tirvak.addToWorkspaceDictionary";
inline constexpr const char* kIgnoreInDocument = "tirvak.ignoreInDocument";
// A replacement for a client that takes commands only: the server sends it
// back as workspace/applyEdit. Arguments: the document's URI, the range and
// the new text.
inline constexpr const char* kReplaceText = "tirvak.replace";

using tirvak_front::TextPosition;

struct TextRange {
  TextPosition start, end;
};

TextPosition PositionFromJson(const json& value);
json ToJson(TextPosition position);
TextRange RangeFromJson(const json& value);
json ToJson(const TextRange& range);

// One change of textDocument/didChange: a range and its new text, or the
// whole text when range is absent.
struct ContentChange {
  std::optional<TextRange> range;
  std::string text;
};
ContentChange ContentChangeFromJson(const json& value);

// What the client declares it can do, as far as the server cares.
struct ClientAbilities {
  bool utf8Positions = false;       // general.positionEncodings holds "utf-8"
  bool pullDiagnostics = false;     // textDocument.diagnostic
  bool diagnosticRefresh = false;   // workspace.diagnostics.refreshSupport
  bool configuration = false;       // workspace.configuration
  bool codeActionLiterals = false;  // textDocument.codeAction.codeActionLiteralSupport
  bool applyEdit = false;           // workspace.applyEdit
};
ClientAbilities AbilitiesFromJson(const json& capabilities);

// The settings a client may give (section "tirvak"); absent ones stay
// unset and leave what the command line or the defaults say.
struct ClientSettings {
  std::optional<std::string> language;
  std::optional<std::string> personalDictionary;
  std::optional<int> depth;
  std::optional<int> severity;
  std::optional<bool> comments, strings, identifiers;
  std::optional<std::vector<std::string>> ignoreWords;
};
// Reads the settings object, or an object holding it under "tirvak";
// values of the wrong kind are left out.
ClientSettings SettingsFromJson(const json& value);

// A diagnostic as the server sends it.
struct Diagnostic {
  TextRange range;
  int severity = kSeverityInformation;
  std::string code;     // "misspelled", "doubled-word", "capitalisation", ...
  std::string message;
  std::string word;     // UTF-8
  std::vector<std::string> suggestions;
};
json ToJson(const Diagnostic& diagnostic);

// The local path of a file: URI, percent-decoded; false for another scheme.
bool PathOfUri(const std::string& uri, std::string* path);

}  // namespace tirvak_lsp
