/*
 * Runs the language server. RunLsp reads framed messages from stdin, and LspServer::handle routes
 * each one as a request, a notification or a response; replies go out through the send callback to
 * stdout. Open documents live in documents_ as CheckedDocument objects. Edits, settings changes
 * and dictionary changes only mark documents pending, and flush then rechecks and publishes them
 * (or asks a pull client to refresh) while no message waits. Diagnostics first go out with
 * whatever suggestions suggestions_ already holds, and idle finds the rest a few words at a time
 * before sending the document again. initialize must come first, and after shutdown only exit is
 * acted on.
 */
#include "tools/tirvak/lsp/server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "front/source_syntax.h"
#include "front/text_codec.h"
#include "tirvak/talv.h"
#include "tools/tirvak/lsp/transport.h"

namespace tirvak_lsp {

using tirvak_front::CheckedDocument;
using tirvak_front::LineFinding;
using tirvak_front::PluginChecker;
using tirvak_front::ProseFilter;
using tirvak_front::TextFormat;

using namespace std::string_view_literals;

namespace {

// How many suggestions a diagnostic carries, and how many become code
// actions.
constexpr std::size_t kDataSuggestions = 8;
constexpr std::size_t kActionSuggestions = 5;

// Wraps the text in the curly single quotes U+2018 and U+2019, encoded as UTF-8.
std::string Quoted(const std::string& utf8) { return "\u2018" + utf8 + "\u2019"; }

// Whether the diagnostic of a finding carries suggestions looked up for
// its word (and the other word they are looked up with), as describe()
// gives them, rather than the one the finding names.
bool LooksUpSuggestions(const LineFinding& finding, std::string* other) {
  // Cleared first, so a caller reusing the same string never sees a word from an earlier finding.
  other->clear();
  // This must ask for the same keys that describe passes to suggestionsFor; otherwise idle
  // computes lookups that describe never uses, and the document never becomes complete.
  switch (finding.status) {
    case CHECK_DOUBLED_WORD:
    case CHECK_AUTO_CHANGE:
    case CHECK_UNCAPPED:
    case CHECK_MIXED_CASE:
      // These kinds carry a fixed suggestion or none, so idle never looks anything up for them.
      return false;
    case CHECK_CONDITIONAL_CHANGE:
      *other = finding.other;
      return true;
    default:
      // Not for a word that differs from the one it should be only in case.
      return finding.other == finding.word ||
             tirvak_front::LowerCp1252(finding.other) != tirvak_front::LowerCp1252(finding.word);
  }
}

// A WorkspaceEdit of one change in one document.
json EditJson(const std::string& uri, const TextRange& range, const std::string& text) {
  // changes maps the URI to an array holding a single TextEdit.
  return {{"changes", {{uri, json::array({{{"range", ToJson(range)}, {"newText", text}}})}}}};
}

// A number's decimal digits in buffer (room for 16): their count.
template <typename Number>
std::size_t NumberText(Number value, char* buffer) {
  // The digits are not null-terminated; the returned count tells how many to copy.
  return static_cast<std::size_t>(std::to_chars(buffer, buffer + 16, value).ptr - buffer);
}

void AppendNumber(std::string* out, uint32_t value) {
  char buffer[16];
  out->append(buffer, NumberText(value, buffer));
}

std::string ExpandHome(const std::string& path) {
  // Only a leading ~/ is expanded: ~user, a bare ~ and any path when HOME is unset are returned as
  // given. For example, ~/w becomes $HOME/w.
  if (path.size() >= 2 && path[0] == '~' && path[1] == '/') {
    const char* home = std::getenv("HOME");
    if (home != nullptr) return home + path.substr(1);
  }
  return path;
}

// Appends a word as a line of a word list, starting a line when the file
// does not end with one.
bool AppendWord(const std::string& path, const std::string& word) {
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    // The file is read only to see whether it ends with a newline; a missing file leaves text
    // empty and is created by the open below.
    if (in) text.assign(std::istreambuf_iterator<char>(in), {});
  }
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // For a file holding "alpha" with no final newline, appending beta writes "\nbeta\n".
  std::string line = (!text.empty() && text.back() != '\n' ? "\n" : "") + word + "\n";
  bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // close runs even after a short write, so the descriptor is released in both cases; either
  // failure gives false.
  return close(fd) == 0 && ok;
}

std::vector<std::string> ReadWords(const std::string& path) {
  std::vector<std::string> words;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // Blank lines and lines starting with # are skipped; a missing file yields an empty list
    // because the first getline fails.
    if (!line.empty() && line[0] != '#') words.push_back(line);
  }
  return words;
}

}  // namespace

// The given settings are kept as base_; changeSettings derives the effective settings_ from them
// each time.
LspServer::LspServer(const tirvak_front::Settings& settings, std::function<void(const std::string&)> send)
    : send_(std::move(send)), base_(settings) {}

void LspServer::sendJson(const json& message) {
  // Invalid UTF-8 in any string is replaced instead of throwing, so a bad byte never stops a
  // message from being sent.
  send_(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

LspServer::~LspServer() = default;

void LspServer::reply(const json& id, json result) {
  sendJson({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LspServer::replyError(const json& id, int code, const std::string& message) {
  sendJson({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

// A framing error has no id to answer, so the error goes out with a null id.
void LspServer::badFrame(const std::string& why) { replyError(nullptr, kParseError, why); }

void LspServer::handle(const std::string& body) {
  // Parsed without exceptions; a failure yields a discarded value, which is checked next.
  json message = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) {
    replyError(nullptr, kParseError, "the message is not JSON");
    return;
  }
  if (!message.is_object()) {
    replyError(nullptr, kInvalidRequest, "a message is a JSON object");
    return;
  }
  const auto method = message.find("method");
  const auto id = message.find("id");
  // Only integer and string ids count; a float, null or other id leaves hasId false.
  const bool hasId = id != message.end() && (id->is_number_integer() || id->is_string());
  if (method == message.end()) {
    // A message with a valid id and a result or error is a response to one of the server's own
    // requests.
    if (hasId && (message.contains("result") || message.contains("error"))) {
      response(message);
    } else {
      replyError(hasId ? *id : json(nullptr), kInvalidRequest, "a message without a method");
    }
    return;
  }
  if (!method->is_string()) {
    // A notification with a bad method gets no answer, as there is no id to answer it with.
    if (hasId) replyError(*id, kInvalidRequest, "the method is not a string");
    return;
  }
  // A missing params member reads as an empty object, so a handler that calls at on it throws a
  // json::exception that the catch below turns into invalid params.
  static const json kNoParams = json::object();
  auto paramsAt = message.find("params");
  const json& params = paramsAt == message.end() ? kNoParams : *paramsAt;
  const std::string name = method->get<std::string>();
  try {
    if (hasId) {
      request(*id, name, params);
    } else if (id == message.end()) {
      notification(name, params);
    } else {
      replyError(nullptr, kInvalidRequest, "an id that is neither a number nor a string");
    }
  } catch (const json::exception& e) {
    // A value of the wrong type somewhere in the parameters.
    if (hasId) replyError(*id, kInvalidParams, e.what());
  }
}

void LspServer::request(const json& id, const std::string& method, const json& params) {
  // initialize is accepted exactly once; a repeat is refused even after shutdown.
  if (method == "initialize") {
    if (initialized_) {
      replyError(id, kInvalidRequest, "initialize was already received");
      return;
    }
    reply(id, initialize(params));
    return;
  }
  if (!initialized_) {
    replyError(id, kServerNotInitialized, "initialize comes first");
    return;
  }
  if (shutdown_) {
    replyError(id, kInvalidRequest, "the server is shutting down");
    return;
  }
  if (method == "shutdown") {
    flush();  // what edits left waiting is still answered
    shutdown_ = true;
    reply(id, nullptr);
  } else if (method == "textDocument/codeAction") {
    reply(id, codeActions(params));
  } else if (method == "workspace/executeCommand") {
    // executeCommand reports its own failures through failed and error, which become
    // RequestFailed. A malformed argument still throws and is answered as invalid params by
    // handle.
    bool failed = false;
    std::string error;
    json result = executeCommand(params, &failed, &error);
    if (failed) {
      replyError(id, kRequestFailed, error);
    } else {
      reply(id, std::move(result));
    }
  } else if (method == "textDocument/diagnostic") {
    // pullDiagnostics writes and sends its own reply, so nothing more is sent here.
    pullDiagnostics(id, params);
  } else {
    replyError(id, kMethodNotFound, "unknown method " + method);
  }
}

void LspServer::notification(const std::string& method, const json& params) {
  // exit is honoured in any state, even before initialize.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // Before initialize and after shutdown, every other notification is dropped.
  if (!initialized_ || shutdown_) return;
  if (method == "initialized") {
    askConfiguration();
  } else if (method == "textDocument/didOpen") {
    didOpen(params);
  } else if (method == "textDocument/didChange") {
    didChange(params);
  } else if (method == "textDocument/didClose") {
    didClose(params);
  } else if (method == "workspace/didChangeConfiguration") {
    // A settings member that is absent or null changes nothing here, but the configuration is
    // still requested below.
    const json* settings = params.contains("settings") ? &params.at("settings") : nullptr;
    if (settings != nullptr && !settings->is_null()) changeSettings(SettingsFromJson(*settings));
    // A client that answers workspace/configuration may send nothing with
    // the notification: the settings are asked for.
    askConfiguration();
  } else if (method == "workspace/didChangeWorkspaceFolders") {
    const json& event = params.at("event");
    // Removals are applied before additions, so a folder both removed and added in one event ends
    // up present; std::erase drops every equal entry.
    for (const json& folder : event.value("removed", json::array())) {
      std::string path;
      if (PathOfUri(folder.at("uri").get<std::string>(), &path)) std::erase(folders_, path);
    }
    for (const json& folder : event.value("added", json::array())) {
      std::string path;
      if (PathOfUri(folder.at("uri").get<std::string>(), &path)) folders_.push_back(path);
    }
    // Rereads the dictionary of every current folder and marks all documents for a recheck.
    loadWorkspaceWords();
  }
  // didSave, $/cancelRequest (every request is answered before the next
  // message is read, so none is ever still running), $/setTrace and every
  // other notification need nothing.
}

void LspServer::response(const json& message) {
  // The server's own requests use integer ids from nextRequest_, so any other id cannot match one
  // of them.
  if (!message.at("id").is_number_integer()) return;
  auto it = pendingRequests_.find(message.at("id").get<int64_t>());
  if (it == pendingRequests_.end()) return;
  // Copied out before erase, because erasing the entry frees the string the iterator points to.
  std::string method = it->second;
  pendingRequests_.erase(it);
  // Only the first item is read, matching the single "tirvak" section that askConfiguration asks
  // for. Answers to applyEdit and refresh are only removed from the pending list.
  if (method == "workspace/configuration" && message.contains("result") && message.at("result").is_array() &&
      !message.at("result").empty()) {
    // A malformed answer is ignored, since a response cannot itself be answered with an error.
    try {
      changeSettings(SettingsFromJson(message.at("result").at(0)));
    } catch (const json::exception&) {
    }
  }
}

void LspServer::askConfiguration() {
  // A client that did not declare workspace.configuration is never asked.
  if (!abilities_.configuration) return;
  int64_t id = nextRequest_++;
  pendingRequests_[id] = "workspace/configuration";
  sendJson({{"jsonrpc", "2.0"},
         {"id", id},
         {"method", "workspace/configuration"},
         {"params", {{"items", json::array({{{"section", "tirvak"}}})}}}});
}

bool LspServer::openChecker() {
  // The old checker goes first: one plug-in session at a time.
  checker_.reset();
  // Cached suggestions and diagnostic fragments came from the old dictionaries, so they are
  // dropped along with the old checker.
  suggestions_.clear();
  fragments_.clear();
  auto checker = std::make_unique<PluginChecker>();
  checkerError_.clear();
  // On failure checker_ stays null and checkerError_ keeps the reason, which executeCommand
  // reports later; the LSP message type 1 is an error and 2 a warning.
  if (!checker->open(settings_.checker, &checkerError_)) {
    sendJson({{"jsonrpc", "2.0"},
           {"method", "window/showMessage"},
           {"params", {{"type", 1}, {"message", "tirvak: " + checkerError_}}}});
    return false;
  }
  if (!checker->warning().empty()) {
    sendJson({{"jsonrpc", "2.0"},
           {"method", "window/showMessage"},
           {"params", {{"type", 2}, {"message", "tirvak: " + checker->warning()}}}});
  }
  checker_ = std::move(checker);
  // The client's ignoreWords are accepted only for this session; a word that cannot be converted
  // to CP1252 is skipped.
  for (const std::string& word : settings_.ignoreWords) {
    std::string cp1252;
    if (tirvak_front::ToCp1252(word, &cp1252)) checker_->acceptForSession(cp1252);
  }
  loadWorkspaceWords();
  return true;
}

void LspServer::loadWorkspaceWords() {
  // With no checker there is nothing to add words to, and the documents are left unmarked.
  if (!checker_) return;
  for (const std::string& folder : folders_) {
    for (const std::string& word : ReadWords(folder + "/" + kWorkspaceDictionary)) {
      std::string cp1252;
      if (tirvak_front::ToCp1252(word, &cp1252)) checker_->acceptForSession(cp1252);
    }
  }
  for (auto& [uri, document] : documents_) {
    // Every document is invalidated, because any of its findings may now be an accepted word.
    document.checked->invalidate();
    document.pending = true;
  }
}

json LspServer::initialize(const json& params) {
  // Set first: if reading params throws below, the server already counts as initialized, and a
  // second initialize is refused.
  initialized_ = true;
  abilities_ = AbilitiesFromJson(params.value("capabilities", json::object()));
  // Columns are counted in UTF-8 bytes only when the client offers utf-8; otherwise LSP's default
  // UTF-16 units are used. The same unit is announced in the result.
  unit_ = abilities_.utf8Positions ? tirvak_front::ColumnUnit::kUtf8 : tirvak_front::ColumnUnit::kUtf16;
  if (params.contains("processId") && params.at("processId").is_number_integer()) {
    clientProcess_ = params.at("processId").get<int>();
  }
  std::string path;
  // workspaceFolders takes priority over rootUri; a null workspaceFolders is not an array, so
  // rootUri is used instead.
  if (params.contains("workspaceFolders") && params.at("workspaceFolders").is_array()) {
    for (const json& folder : params.at("workspaceFolders")) {
      if (PathOfUri(folder.at("uri").get<std::string>(), &path)) folders_.push_back(path);
    }
  } else if (params.contains("rootUri") && params.at("rootUri").is_string() &&
             PathOfUri(params.at("rootUri").get<std::string>(), &path)) {
    folders_.push_back(path);
  }
  // The initializationOptions go straight into client_, and changeSettings merges them into
  // itself. Because checker_ is still null, that call opens the first checker.
  if (params.contains("initializationOptions")) client_ = SettingsFromJson(params.at("initializationOptions"));
  changeSettings(client_);

  json capabilities = {
      {"positionEncoding", abilities_.utf8Positions ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
      {"executeCommandProvider",
       {{"commands", {kAddToUserDictionary, kAddToWorkspaceDictionary, kIgnoreInDocument, kReplaceText}}}},
      {"workspace", {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}},
  };
  // Pull diagnostics are offered only to clients that declared them; the others are sent
  // publishDiagnostics.
  if (abilities_.pullDiagnostics) {
    capabilities["diagnosticProvider"] = {{"identifier", "tirvak"},
                                          {"interFileDependencies", false},
                                          {"workspaceDiagnostics", false}};
  }
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", "tirvak"}, {"version", TIRVAK_VERSION}}}};
}

void LspServer::changeSettings(const ClientSettings& given) {
  // What a client gives replaces what it gave before, key by key.
  if (given.language) client_.language = given.language;
  if (given.personalDictionary) client_.personalDictionary = given.personalDictionary;
  if (given.depth) client_.depth = given.depth;
  if (given.severity) client_.severity = given.severity;
  if (given.comments) client_.comments = given.comments;
  if (given.strings) client_.strings = given.strings;
  if (given.identifiers) client_.identifiers = given.identifiers;
  if (given.ignoreWords) client_.ignoreWords = given.ignoreWords;

  // next is rebuilt from base_ every time, so a client value overrides the command line but never
  // stacks on an earlier derived value.
  Effective next;
  next.checker = base_;
  if (client_.language) next.checker.language = *client_.language;
  if (client_.personalDictionary) next.checker.personal = ExpandHome(*client_.personalDictionary);
  if (next.checker.personal.empty()) {
    // Words added from an editor last: a user dictionary of one's own when
    // none is named.
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') next.checker.personal = std::string(home) + "/.tirvak_words";
  }
  if (client_.depth) next.checker.depth = *client_.depth;
  // The defaults are severity information, comments and strings checked, and identifiers not
  // checked.
  next.severity = client_.severity.value_or(kSeverityInformation);
  next.comments = client_.comments.value_or(true);
  next.strings = client_.strings.value_or(true);
  next.identifiers = client_.identifiers.value_or(false);
  next.ignoreWords = client_.ignoreWords.value_or(std::vector<std::string>{});

  // A new checker is needed when anything it was opened with changes; ignoreWords count too,
  // because they were accepted into the old session.
  const bool reopen = !checker_ || next.checker.language != settings_.checker.language ||
                      next.checker.personal != settings_.checker.personal ||
                      next.checker.depth != settings_.checker.depth || next.ignoreWords != settings_.ignoreWords;
  // The comment, string and identifier choices live in each document's filter, so a change to them
  // only rebuilds the filters.
  const bool refilter = next.comments != settings_.comments || next.strings != settings_.strings ||
                        next.identifiers != settings_.identifiers;
  // Severity is only written into outgoing diagnostics, so a change to it just needs a resend.
  const bool resend = next.severity != settings_.severity;
  // settings_ is replaced before openChecker runs, because openChecker reads settings_.checker and
  // settings_.ignoreWords.
  settings_ = std::move(next);
  if (reopen) openChecker();
  for (auto& [uri, document] : documents_) {
    if (refilter) document.checked->setFilter(filterFor(document.languageId));
    if (reopen || refilter || resend) document.pending = true;
  }
}

ProseFilter LspServer::filterFor(const std::string& languageId) const {
  // A known source language checks only the chosen kinds of its text; the check settings have no
  // effect on the prose formats below.
  if (const tirvak_front::SourceSyntax* syntax = tirvak_front::SourceSyntaxFor(languageId)) {
    return ProseFilter(syntax, {settings_.comments, settings_.strings, settings_.identifiers});
  }
  struct Named {
    const char* id;
    TextFormat format;
  };
  static const Named kFormats[] = {
      {"latex", TextFormat::kTex},      {"tex", TextFormat::kTex},          {"bibtex", TextFormat::kTex},
      {"html", TextFormat::kHtml},      {"xml", TextFormat::kHtml},         {"markdown", TextFormat::kMarkdown},
      {"git-commit", TextFormat::kCommit}, {"gitcommit", TextFormat::kCommit},
  };
  for (const Named& named : kFormats) {
    if (languageId == named.id) return ProseFilter(named.format);
  }
  // Any other language id is checked as plain text.
  return ProseFilter(TextFormat::kPlain);
}

void LspServer::didOpen(const json& params) {
  const json& item = params.at("textDocument");
  const std::string uri = item.at("uri").get<std::string>();
  Document document;
  // A missing languageId is taken as plaintext.
  document.languageId = item.value("languageId", "plaintext");
  document.checked =
      std::make_unique<CheckedDocument>(item.at("text").get<std::string>(), filterFor(document.languageId), unit_);
  // A non-file URI leaves path empty, and the document is still checked.
  PathOfUri(uri, &document.path);
  document.pending = true;
  // Opening a URI that is already open replaces its document.
  documents_[uri] = std::move(document);
}

void LspServer::didChange(const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  auto it = documents_.find(uri);
  // Changes to a document that was never opened are ignored.
  if (it == documents_.end()) return;
  CheckedDocument& checked = *it->second.checked;
  for (const json& value : params.at("contentChanges")) {
    ContentChange change = ContentChangeFromJson(value);
    if (!change.range) {
      checked.replaceAll(std::move(change.text));
      continue;
    }
    // Each change is applied before the next one is converted, because the range of a later change
    // refers to the text after the earlier ones.
    std::size_t start = OffsetOf(checked.text(), checked.lineStarts(), change.range->start, unit_);
    std::size_t end = OffsetOf(checked.text(), checked.lineStarts(), change.range->end, unit_);
    // An end before the start becomes an empty range at the start, so an inverted range inserts
    // text and deletes nothing.
    checked.edit(start, std::max(start, end), change.text);
  }
  it->second.pending = true;
}

void LspServer::didClose(const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  auto it = documents_.find(uri);
  if (it == documents_.end()) return;
  // The client forgets the diagnostics of a closed document only when told.
  if (!abilities_.pullDiagnostics) {
    sendJson({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
  }
  documents_.erase(it);
}

void LspServer::refreshDictionaries() {
  // Another program (a tirvak -a in another editor) may have added words
  // to the personal dictionary shared with it; so may this one.
  if (!checker_ || !checker_->refreshPersonal()) return;
  // A reloaded dictionary can change both suggestions and findings, so both caches and every
  // document's results are dropped.
  suggestions_.clear();
  fragments_.clear();
  for (auto& [uri, document] : documents_) {
    document.checked->invalidate();
    document.pending = true;
  }
}

bool LspServer::recheck(Document& document) {
  // Runs before every check, so an outside edit to the personal dictionary shows up on the next
  // check.
  refreshDictionaries();
  // With no checker, the document is not rechecked and false comes back.
  return checker_ && document.checked->recheck(*checker_);
}

const std::vector<std::string>* LspServer::suggestionsFor(const std::string& word, const std::string& rep,
                                                          bool compute) {
  // The NUL separator keeps pairs apart: ("ab","c") and ("a","bc") give different keys.
  std::string key = word + '\0' + rep;
  auto it = suggestions_.find(key);
  if (it != suggestions_.end()) return &it->second;
  // With compute false only the cache is consulted, so a caller can tell a word whose suggestions
  // are not known yet (null) from one that has none (an empty list).
  if (!compute) return nullptr;
  std::vector<std::string> words = checker_ ? checker_->suggest(word, rep) : std::vector<std::string>{};
  // At most kDataSuggestions are kept, and they are converted with ToUtf8 once here, so
  // diagnostics and actions reuse the UTF-8 text.
  if (words.size() > kDataSuggestions) words.resize(kDataSuggestions);
  for (std::string& suggestion : words) suggestion = tirvak_front::ToUtf8(suggestion);
  // An empty list is cached too, so a word with no suggestions is looked up only once.
  return &suggestions_.emplace(std::move(key), std::move(words)).first->second;
}

// Returns false only when the suggestions are needed but not cached and compute is false; the
// diagnostic is then filled in except for its suggestions.
bool LspServer::describe(const LineFinding& finding, Diagnostic* d, bool compute) {
  d->severity = settings_.severity;
  d->word = tirvak_front::ToUtf8(finding.word);
  const std::string other = tirvak_front::ToUtf8(finding.other);
  // A word that differs from its other form only in letter case, such as paris against Paris, is
  // reported as capitalisation.
  const bool caseOnly = finding.other != finding.word &&
                        tirvak_front::LowerCp1252(finding.other) == tirvak_front::LowerCp1252(finding.word);
  const std::vector<std::string>* suggestions = nullptr;
  switch (finding.status) {
    case CHECK_DOUBLED_WORD:
      d->code = "doubled-word";
      d->message = Quoted(d->word) + " is written twice";
      // A doubled word has no suggestions; its code action removes the second word instead.
      return true;
    case CHECK_AUTO_CHANGE:
      d->code = "auto-change";
      d->message = Quoted(d->word) + " is usually written " + Quoted(other);
      d->suggestions = {other};
      return true;
    case CHECK_CONDITIONAL_CHANGE:
      d->code = "conditional-change";
      d->message = Quoted(d->word) + " may be meant as " + Quoted(other);
      suggestions = suggestionsFor(finding.word, finding.other, compute);
      break;
    default:
      if (finding.status == CHECK_UNCAPPED || finding.status == CHECK_MIXED_CASE || caseOnly) {
        d->code = "capitalisation";
        d->message = Quoted(d->word) + " is written " + Quoted(other);
        d->suggestions = {other};
        return true;
      }
      d->code = "misspelled";
      d->message = Quoted(d->word) + " is not in the dictionary";
      // A misspelled word is looked up with an empty rep, the same key that LooksUpSuggestions
      // gives idle.
      suggestions = suggestionsFor(finding.word, "", compute);
      break;
  }
  if (suggestions == nullptr) return false;
  d->suggestions = *suggestions;
  return true;
}

std::vector<Diagnostic> LspServer::diagnostics(Document& document, const TextRange* within) {
  std::vector<Diagnostic> out;
  // Checks before reading findings, so code actions see the current text.
  recheck(document);
  const CheckedDocument& checked = *document.checked;
  checked.forEachFinding([&](uint32_t line, const LineFinding& finding) {
    // Only a finding's line is compared with within; the caller filters by column.
    if (within != nullptr && (line < within->start.line || line > within->end.line)) return;
    Diagnostic d;
    d.range.start = {line, finding.startColumn};
    d.range.end = {line, finding.endColumn};
    // compute is true here, so every diagnostic carries its suggestions even when the lookup is
    // slow.
    describe(finding, &d, /*compute=*/true);
    out.push_back(std::move(d));
  });
  return out;
}

void LspServer::appendDiagnostics(Document& document, std::string* out, bool* complete) {
  // Built as text straight into the message: a long document's diagnostics
  // are sent after every edit, and most of each one (its code, message and
  // data) is the same every time, kept by the finding it describes. What
  // is left to write is numbers.
  recheck(document);
  *complete = true;
  out->push_back('[');
  bool first = true;
  char severity[16];
  // Severity is the same for every diagnostic, so its digits are formatted once.
  const std::size_t severityLength = NumberText(settings_.severity, severity);
  const CheckedDocument& checked = *document.checked;
  checked.forEachFinding([&](uint32_t line, const LineFinding& finding) {
    // The key joins status, word and other with NUL bytes, so findings that share all three share
    // one cached fragment.
    fragmentKey_.clear();
    char number[16];
    fragmentKey_.append(number, NumberText(finding.status, number));
    fragmentKey_ += '\0';
    fragmentKey_ += finding.word;
    fragmentKey_ += '\0';
    fragmentKey_ += finding.other;
    auto it = fragments_.find(fragmentKey_);
    std::string fragment;
    if (it == fragments_.end()) {
      Diagnostic d;
      // With compute false, a word whose suggestions are not cached yet gives whole false.
      bool whole = describe(finding, &d, /*compute=*/false);
      // The members in the order an object of the JSON library gives them
      // (by name), each string escaped by the library.
      auto quoted = [](const std::string& text) { return json(text).dump(-1, ' ', false, json::error_handler_t::replace); };
      fragment = R"("code":)" + quoted(d.code) + R"(,"data":{)";
      // A fragment without its suggestions leaves that member out and is not cached, so a later
      // publish builds it again once idle has found them.
      if (whole) {
        fragment += R"("suggestions":[)";
        for (std::size_t k = 0; k < d.suggestions.size(); ++k) {
          if (k > 0) fragment += ',';
          fragment += quoted(d.suggestions[k]);
        }
        fragment += "],";
      }
      fragment += R"("word":)" + quoted(d.word) + R"(},"message":)" + quoted(d.message);
      if (whole) {
        it = fragments_.emplace(fragmentKey_, std::move(fragment)).first;
      } else {
        *complete = false;
      }
    }
    // An uncached fragment is used from the local string for this finding only.
    const std::string& inner = it == fragments_.end() ? fragment : it->second;
    // The line number is formatted once and written for both start and end, because every finding
    // lies on a single line.
    const std::size_t lineLength = NumberText(line, number);
    if (!first) out->push_back(',');
    first = false;
    out->append(R"({"range":{"start":{"line":)"sv);
    out->append(number, lineLength);
    out->append(R"(,"character":)"sv);
    AppendNumber(out, finding.startColumn);
    out->append(R"(},"end":{"line":)"sv);
    out->append(number, lineLength);
    out->append(R"(,"character":)"sv);
    AppendNumber(out, finding.endColumn);
    out->append(R"(}},"severity":)"sv);
    out->append(severity, severityLength);
    out->append(R"(,"source":"tirvak",)"sv);
    out->append(inner);
    out->push_back('}');
  });
  out->push_back(']');
}

void LspServer::publish(const std::string& uri, Document& document) {
  // One buffer, kept from one message to the next: its pages stay mapped.
  std::string& message = outgoing_;
  message.clear();
  message += R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
  message += json(uri).dump(-1, ' ', false, json::error_handler_t::replace);
  message += R"(,"diagnostics":)";
  bool complete = true;
  appendDiagnostics(document, &message, &complete);
  message += "}}";
  send_(message);
  // Clears pending and records whether any suggestions were missing, so that idle finishes them
  // later.
  document.pending = false;
  document.incomplete = !complete;
}

void LspServer::refresh() {
  // Only clients that support refresh are asked; other pull clients get new diagnostics only when
  // they pull again.
  if (!abilities_.diagnosticRefresh) return;
  int64_t id = nextRequest_++;
  pendingRequests_[id] = "workspace/diagnostic/refresh";
  sendJson({{"jsonrpc", "2.0"}, {"id", id}, {"method", "workspace/diagnostic/refresh"}});
}

void LspServer::flush() {
  bool any = false;
  for (auto& [uri, document] : documents_) {
    if (!document.pending) continue;
    any = true;
    // Pull clients fetch diagnostics themselves, so the document is only rechecked here and the
    // client is then told to pull again.
    if (abilities_.pullDiagnostics) {
      recheck(document);
      document.pending = false;
    } else {
      publish(uri, document);
    }
  }
  // One refresh covers all documents and is sent at most once per flush.
  if (any && abilities_.pullDiagnostics) refresh();
}

bool LspServer::idle() {
  // Suggestions take far longer than the check: diagnostics go out first
  // with the suggestions already known, and the rest are found here while
  // the client sends nothing, a few words at a time, each document sent
  // again once all of its are known.
  constexpr int kWordsPerTurn = 4;
  for (auto& [uri, document] : documents_) {
    if (!document.incomplete) continue;
    int found = 0;
    bool missing = false;
    std::string other;
    document.checked->forEachFinding([&](uint32_t, const LineFinding& finding) {
      // Skips findings whose suggestions are already known or come with the finding itself; once
      // missing is set, the rest of the walk does nothing.
      if (missing || !LooksUpSuggestions(finding, &other) || suggestionsFor(finding.word, other, false)) return;
      // For example, with six uncached words the first call computes four, the fifth sets missing
      // and true comes back; the next call computes the last two and sends the document.
      if (found == kWordsPerTurn) {
        missing = true;
        return;
      }
      suggestionsFor(finding.word, other, /*compute=*/true);
      ++found;
    });
    // Returning true tells RunLsp that work may remain, so it checks for input and calls again
    // without waiting.
    if (missing) return true;
    document.incomplete = false;
    // With every suggestion now cached, the fragments come out whole, so the document is sent
    // again complete.
    if (abilities_.pullDiagnostics) {
      refresh();
    } else {
      publish(uri, document);
    }
    // Only one document is finished per call; the loop comes back for the next one.
    return true;
  }
  // false means nothing is left to look up.
  return false;
}

void LspServer::pullDiagnostics(const json& id, const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  std::string& message = outgoing_;
  message.clear();
  message += R"({"jsonrpc":"2.0","id":)";
  // The id is written back as the client sent it, integer or string.
  message += id.dump();
  message += R"(,"result":{"kind":"full","items":)";
  auto it = documents_.find(uri);
  // A document that is not open gets an empty list, not an error.
  if (it != documents_.end()) {
    bool complete = true;
    appendDiagnostics(it->second, &message, &complete);
    // Answering a pull counts as delivering the document, so flush leaves it alone until it
    // changes again.
    it->second.pending = false;
    it->second.incomplete = !complete;
  } else {
    message += "[]";
  }
  message += "}}";
  send_(message);
}

json LspServer::codeActions(const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const TextRange range = RangeFromJson(params.at("range"));
  json actions = json::array();
  auto it = documents_.find(uri);
  // A document that is not open has no actions, and the reply is an empty array.
  if (it == documents_.end()) return actions;
  auto before = [](TextPosition a, TextPosition b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
  };
  for (const Diagnostic& d : diagnostics(it->second, &range)) {
    // The diagnostics the range touches (a cursor at either end included).
    if (before(d.range.end, range.start) || before(range.end, d.range.start)) continue;
    const json diagnostic = ToJson(d);
    auto action = [&](const std::string& title, json body) {
      body["title"] = title;
      body["kind"] = "quickfix";
      body["diagnostics"] = json::array({diagnostic});
      actions.push_back(std::move(body));
    };
    auto command = [&](const std::string& title, const char* name, json arguments) {
      json call = {{"title", title}, {"command", name}, {"arguments", std::move(arguments)}};
      // Clients with code-action literals get CodeAction objects; the others get a bare Command.
      if (abilities_.codeActionLiterals) {
        action(title, {{"command", call}});
      } else {
        actions.push_back(std::move(call));  // a client of old takes commands only
      }
    };
    // A replacement is an edit in the action itself; a client of old gets
    // a command that the server turns into workspace/applyEdit.
    auto replacement = [&](const std::string& title, const TextRange& range, const std::string& text,
                           bool preferred) {
      if (abilities_.codeActionLiterals) {
        json body = {{"edit", EditJson(uri, range, text)}};
        if (preferred) body["isPreferred"] = true;
        action(title, std::move(body));
      } else if (abilities_.applyEdit) {
        actions.push_back(
            {{"title", title}, {"command", kReplaceText}, {"arguments", json::array({uri, ToJson(range), text})}});
      }
    };
    for (std::size_t k = 0; k < d.suggestions.size() && k < kActionSuggestions; ++k) {
      // The first suggestion is marked preferred.
      replacement("Replace with " + Quoted(d.suggestions[k]), d.range, d.suggestions[k], k == 0);
    }
    if (d.code == "doubled-word") {
      // The second word goes, with the blanks before it.
      std::string_view line = it->second.checked->line(d.range.start.line);
      // The column is turned into a byte offset so the blanks can be stepped over in the line's
      // bytes, and then turned back into a column in the client's unit.
      std::size_t start = tirvak_front::ByteOfColumn(line, d.range.start.column, unit_);
      while (start > 0 && (line[start - 1] == ' ' || line[start - 1] == '\t')) --start;
      TextRange removed{{d.range.start.line, tirvak_front::ColumnOfByte(line, start, unit_)}, d.range.end};
      replacement("Remove the doubled " + Quoted(d.word), removed, "", true);
      // A doubled word gets no dictionary or ignore commands.
      continue;
    }
    command("Add " + Quoted(d.word) + " to the user dictionary", kAddToUserDictionary, json::array({d.word}));
    // The workspace dictionary is offered only while some folder is open.
    if (!folders_.empty()) {
      command("Add " + Quoted(d.word) + " to the workspace dictionary", kAddToWorkspaceDictionary,
              json::array({d.word, uri}));
    }
    // This command takes the URI first, while the two dictionary commands take the word first;
    // executeCommand reads them in the same orders.
    command("Ignore " + Quoted(d.word) + " in this document", kIgnoreInDocument, json::array({uri, d.word}));
  }
  return actions;
}

std::string LspServer::workspaceFolderFor(const std::string& uri) const {
  std::string path;
  std::string best;
  if (PathOfUri(uri, &path)) {
    for (const std::string& folder : folders_) {
      // The longest folder that is a whole-component prefix of the path wins: for /w/a/b.txt with
      // folders /w and /w/a the result is /w/a, while /w/ab does not count as inside /w/a.
      if (path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/') &&
          folder.size() > best.size()) {
        best = folder;
      }
    }
  }
  // A URI outside every folder, or one that is not a file URI, falls back to the first folder; the
  // result is empty only when no folder is open.
  if (best.empty() && !folders_.empty()) best = folders_.front();
  return best;
}

void LspServer::wordsChanged(const std::string& cp1252) {
  // Both caches are dropped because a newly accepted word can change suggestions and diagnostic
  // fragments.
  suggestions_.clear();
  fragments_.clear();
  const std::string lower = tirvak_front::LowerCp1252(cp1252);
  for (auto& [uri, document] : documents_) {
    // Each document is given the lower-cased word, and every document is marked for sending.
    document.checked->invalidateWord(lower);
    document.pending = true;
  }
}

json LspServer::executeCommand(const json& params, bool* failed, std::string* error) {
  const std::string name = params.at("command").get<std::string>();
  const json arguments = params.value("arguments", json::array());
  auto argument = [&](std::size_t k) -> std::string {
    // A missing or non-string argument throws a json type_error, which handle answers with invalid
    // params rather than RequestFailed.
    if (!arguments.is_array() || k >= arguments.size() || !arguments[k].is_string()) {
      throw json::type_error::create(302, "the command's arguments are strings", &arguments);
    }
    return arguments[k].get<std::string>();
  };
  *failed = true;
  if (name == kReplaceText) {
    // A replacement is possible only when the client applies edits that the server sends.
    if (!abilities_.applyEdit) {
      *error = "the client applies no edits the server sends";
      return nullptr;
    }
    const std::string uri = argument(0);
    // The range is a JSON object, not a string, so argument() cannot read it.
    const TextRange range = RangeFromJson(arguments.at(1));
    const std::string text = argument(2);
    int64_t id = nextRequest_++;
    pendingRequests_[id] = "workspace/applyEdit";
    // The edit is sent as a request of its own, and the command answers at once with null; the
    // client's applyEdit response is later matched and dropped in response.
    sendJson({{"jsonrpc", "2.0"},
              {"id", id},
              {"method", "workspace/applyEdit"},
              {"params", {{"label", "tirvak"}, {"edit", EditJson(uri, range, text)}}}});
    *failed = false;
    return nullptr;
  }
  if (name != kAddToUserDictionary && name != kAddToWorkspaceDictionary && name != kIgnoreInDocument) {
    *error = "unknown command " + name;
    return nullptr;
  }
  // kIgnoreInDocument takes the URI and then the word; the other commands take the word first.
  const std::string word = name == kIgnoreInDocument ? argument(1) : argument(0);
  std::string cp1252;
  // A word that does not convert to CP1252, an empty word and anything containing whitespace are
  // refused, because a dictionary line holds one word.
  if (!tirvak_front::ToCp1252(word, &cp1252) || cp1252.empty() ||
      cp1252.find_first_of(" \t\r\n") != std::string::npos) {
    *error = "cannot take " + Quoted(word) + " as a word";
    return nullptr;
  }
  // Checked after the word, so a bad word is reported even when there is no checker.
  if (!checker_) {
    *error = checkerError_;
    return nullptr;
  }
  if (name == kAddToUserDictionary) {
    if (!checker_->addPersonal(cp1252)) {
      *error = "cannot add " + Quoted(word) + " to the user dictionary " + settings_.checker.personal +
               (checker_->warning().empty() ? "" : ": " + checker_->warning());
      return nullptr;
    }
    wordsChanged(cp1252);
  } else if (name == kAddToWorkspaceDictionary) {
    // The optional second argument is the document's URI; without it the first folder is used.
    std::string folder = workspaceFolderFor(arguments.size() > 1 ? argument(1) : "");
    if (folder.empty()) {
      *error = "no workspace folder is open";
      return nullptr;
    }
    const std::string path = folder + "/" + kWorkspaceDictionary;
    // The word is written to the file in UTF-8 as given, while the checker gets its CP1252 form.
    if (!AppendWord(path, word)) {
      *error = "cannot write " + path + ": " + std::strerror(errno);
      return nullptr;
    }
    // The word is also accepted for the session, because the workspace file is read only when
    // loadWorkspaceWords runs.
    checker_->acceptForSession(cp1252);
    wordsChanged(cp1252);
  } else {
    auto it = documents_.find(argument(0));
    if (it == documents_.end()) {
      *error = "the document is not open";
      return nullptr;
    }
    // Ignoring affects only this document, so only it is marked pending.
    it->second.checked->ignore(cp1252);
    it->second.pending = true;
  }
  *failed = false;
  // Diagnostics showing the change go out before the command's reply.
  flush();
  return nullptr;
}

int RunLsp(const tirvak_front::Settings& settings) {
  // A client that goes away mid-write must not kill the server unheard.
  signal(SIGPIPE, SIG_IGN);
  WidenPipe(STDIN_FILENO);  // a document opened comes whole too
  WidenPipe(STDOUT_FILENO);
  // Once a write fails, writable stays false, no further writes are tried, and the loop returns 1
  // after the current message.
  bool writable = true;
  LspServer server(settings, [&](const std::string& message) {
    if (writable) writable = WriteMessage(STDOUT_FILENO, message);
  });
  MessageReader reader(STDIN_FILENO);
  std::string body;
  std::string error;
  // How long the client must be quiet before suggestions are looked for:
  // while someone types, each keystroke's diagnostics go out alone, not
  // followed at once by the whole document again, which the client would
  // have to read before the next keystroke's.
  constexpr int kQuietMs = 50;
  for (;;) {
    // While no message waits, what edits left is checked; and the server
    // ends with the client's process.
    bool rested = false;
    // Runs only while nothing waits: first a flush, then one short quiet wait, then suggestion
    // work, then one-second waits that also check that the client is alive and call tick.
    while (!reader.waiting(0)) {
      server.flush();
      if (!rested) {
        rested = true;
        // The quiet period is waited out only once per pause, so a new keystroke wakes the loop
        // before idle starts.
        if (reader.waiting(kQuietMs)) break;
      }
      if (server.idle()) continue;
      if (reader.waiting(1000)) break;
      // kill with signal 0 only probes the process; ESRCH means the client's process is gone, and
      // the server ends with 1.
      if (server.clientProcess() > 0 && kill(server.clientProcess(), 0) != 0 && errno == ESRCH) return 1;
      server.tick();
    }
    ReadResult result = reader.next(&body, &error);
    // End of input gives 0 only when exitStatus is 0 and exit was received; any other end gives 1.
    if (result == ReadResult::kEnd) return server.exitStatus() == 0 && server.exited() ? 0 : 1;
    if (result == ReadResult::kBadFrame) {
      // A bad frame is answered, and reading goes on with the next message.
      server.badFrame(error);
      continue;
    }
    server.handle(body);
    // After exit the server returns at once with the status that exitStatus reports.
    if (server.exited()) return server.exitStatus();
    if (!writable) return 1;
  }
}

}  // namespace tirvak_lsp
