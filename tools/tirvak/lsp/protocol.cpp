/*
 * Converts between the server's typed values and their LSP JSON forms (positions, ranges, content
 * changes, client capabilities, client settings and diagnostics) and decodes a file URI into a
 * local path. The readers for required members use at and get, so a missing or mistyped member
 * throws json::exception for the caller to handle. The capability and settings readers go through
 * Member and Path instead, which yield null rather than throwing, so an absent or oddly typed
 * value just leaves the default in place.
 */
#include "tools/tirvak/lsp/protocol.h"

namespace tirvak_lsp {

namespace {

// Returns null for a non-object as well as for a missing name, so Path never throws when a client
// sends an unexpected shape.
const json* Member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// A member reached by a path of names, or null.
const json* Path(const json& object, std::initializer_list<const char*> names) {
  // An empty list of names yields the object itself; the walk stops at the first missing step.
  const json* at = &object;
  for (const char* name : names) {
    at = Member(*at, name);
    if (at == nullptr) return nullptr;
  }
  return at;
}

uint32_t Coordinate(const json& value) {
  // Positions are unsigned integers; anything else is a client's error.
  if (!value.is_number_integer()) throw json::type_error::create(302, "a position is not an integer", &value);
  int64_t number = value.get<int64_t>();
  // Out-of-range values are clamped, not refused: for example -3 gives 0 and 5000000000 gives
  // UINT32_MAX.
  if (number < 0) return 0;
  return number > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(number);
}

}  // namespace

TextPosition PositionFromJson(const json& value) {
  // Both members are required; at throws json::out_of_range when either is absent.
  return {Coordinate(value.at("line")), Coordinate(value.at("character"))};
}

// The column member is written under LSP's name "character".
json ToJson(TextPosition position) { return {{"line", position.line}, {"character", position.column}}; }

TextRange RangeFromJson(const json& value) {
  return {PositionFromJson(value.at("start")), PositionFromJson(value.at("end"))};
}

json ToJson(const TextRange& range) { return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}}; }

ContentChange ContentChangeFromJson(const json& value) {
  ContentChange change;
  change.text = value.at("text").get<std::string>();
  // A null range is treated like an absent one, so the change replaces the whole text.
  if (const json* range = Member(value, "range"); range != nullptr && !range->is_null()) {
    change.range = RangeFromJson(*range);
  }
  return change;
}

ClientAbilities AbilitiesFromJson(const json& capabilities) {
  ClientAbilities abilities;
  if (const json* encodings = Path(capabilities, {"general", "positionEncodings"}); encodings && encodings->is_array()) {
    // Any entry equal to "utf-8" sets the flag; other entries, non-strings included, leave it as
    // it was.
    for (const json& encoding : *encodings) abilities.utf8Positions |= encoding == "utf-8";
  }
  const json* pull = Path(capabilities, {"textDocument", "diagnostic"});
  abilities.pullDiagnostics = pull != nullptr && pull->is_object();
  const json* refresh = Path(capabilities, {"workspace", "diagnostics", "refreshSupport"});
  // Compared with true, so a missing or non-boolean value gives false.
  abilities.diagnosticRefresh = refresh != nullptr && *refresh == true;
  const json* configuration = Path(capabilities, {"workspace", "configuration"});
  abilities.configuration = configuration != nullptr && *configuration == true;
  // Only presence is checked here, whatever the value's type.
  abilities.codeActionLiterals =
      Path(capabilities, {"textDocument", "codeAction", "codeActionLiteralSupport"}) != nullptr;
  const json* applyEdit = Path(capabilities, {"workspace", "applyEdit"});
  abilities.applyEdit = applyEdit != nullptr && *applyEdit == true;
  return abilities;
}

ClientSettings SettingsFromJson(const json& value) {
  ClientSettings settings;
  const json* object = Member(value, "tirvak");
  // Falls back to the value itself when it has no "tirvak" member, so both a bare settings object
  // and one wrapped in its section are read.
  if (object == nullptr) object = &value;
  if (!object->is_object()) return settings;
  auto text = [&](const char* name, std::optional<std::string>* out) {
    if (const json* v = Member(*object, name); v && v->is_string()) *out = v->get<std::string>();
  };
  text("language", &settings.language);
  text("personalDictionary", &settings.personalDictionary);
  if (const json* v = Member(*object, "depth"); v && v->is_number_integer()) {
    int64_t depth = v->get<int64_t>();
    // A depth outside 0..100 is dropped rather than clamped, leaving depth unset.
    if (depth >= 0 && depth <= 100) settings.depth = static_cast<int>(depth);
  }
  if (const json* v = Member(*object, "severity"); v && v->is_string()) {
    // "information" and "info" map to the same severity; an unknown name leaves severity unset.
    static const std::pair<const char*, int> kNames[] = {
        {"error", kSeverityError}, {"warning", kSeverityWarning}, {"information", kSeverityInformation},
        {"info", kSeverityInformation}, {"hint", kSeverityHint}};
    for (const auto& [name, severity] : kNames) {
      if (*v == name) settings.severity = severity;
    }
  }
  if (const json* check = Member(*object, "check"); check && check->is_object()) {
    auto flag = [&](const char* name, std::optional<bool>* out) {
      if (const json* v = Member(*check, name); v && v->is_boolean()) *out = v->get<bool>();
    };
    flag("comments", &settings.comments);
    flag("strings", &settings.strings);
    flag("identifiers", &settings.identifiers);
  }
  // Non-string entries are skipped, but any array is taken, so an empty array sets an empty list
  // instead of leaving the setting unset.
  if (const json* v = Member(*object, "ignoreWords"); v && v->is_array()) {
    std::vector<std::string> words;
    for (const json& word : *v) {
      if (word.is_string()) words.push_back(word.get<std::string>());
    }
    settings.ignoreWords = std::move(words);
  }
  return settings;
}

json ToJson(const Diagnostic& diagnostic) {
  return {{"range", ToJson(diagnostic.range)},
          {"severity", diagnostic.severity},
          {"source", "tirvak"},
          {"code", diagnostic.code},
          {"message", diagnostic.message},
          {"data", {{"word", diagnostic.word}, {"suggestions", diagnostic.suggestions}}}};
}

bool PathOfUri(const std::string& uri, std::string* path) {
  const std::string scheme = "file://";
  // Only the file scheme is accepted; any other URI returns false and leaves path untouched.
  if (uri.compare(0, scheme.size(), scheme) != 0) return false;
  std::string rest = uri.substr(scheme.size());
  // file://host/path: the host part (empty or localhost) is dropped.
  std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return false;
  rest.erase(0, slash);
  path->clear();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    auto hex = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    // Decodes %XX only when two hex digits follow it: /a%20b becomes "/a b", while a short /a%2 is
    // copied as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
      path->push_back(static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2])));
      i += 2;
    } else {
      path->push_back(rest[i]);
    }
  }
  return true;
}

}  // namespace tirvak_lsp
