// The language server: maps the protocol's requests and notifications to
// the checker core (front/): documents checked line by line, findings
// turned into diagnostics, code actions and the commands that add words.
// It knows messages as JSON values; the transport frames them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "front/checked_document.h"
#include "front/plugin_checker.h"
#include "front/settings.h"
#include "tools/tirvak/lsp/protocol.h"

namespace tirvak_lsp {

// The file in a workspace folder that holds the workspace's own words, one
// a line in UTF-8; it is meant to be kept with the project's sources.
inline constexpr const char* kWorkspaceDictionary = ".tirvak-words";

class LspServer {
 public:
  // send writes one message (its JSON text) to the client.
  LspServer(const tirvak_front::Settings& settings, std::function<void(const std::string&)> send);
  ~LspServer();

  // Handles one message's body (any bytes).
  void handle(const std::string& body);
  // A frame the transport could not read.
  void badFrame(const std::string& why);
  // Checks and publishes what edits left waiting; the transport calls it
  // when no message is waiting, so a burst of edits is checked once.
  void flush();
  // Work done while the client sends nothing (the suggestions not yet
  // known); true when some was done and more may be left.
  bool idle();
  // Once a second while the client is quiet: a personal dictionary that
  // another program changed is read again and the documents checked again.
  void tick() { refreshDictionaries(); }

  bool exited() const { return exited_; }
  int exitStatus() const { return shutdown_ ? 0 : 1; }
  // The client's process id from initialize (0: none given).
  int clientProcess() const { return clientProcess_; }

 private:
  struct Document {
    std::unique_ptr<tirvak_front::CheckedDocument> checked;
    std::string languageId;
    std::string path;  // the local file, when the URI names one
    bool pending = false;  // changed since diagnostics were last sent
    bool incomplete = false;  // sent without some of its suggestions
  };
  struct Effective {  // the settings in force
    tirvak_front::Settings checker;
    int severity = kSeverityInformation;
    bool comments = true, strings = true, identifiers = false;
    std::vector<std::string> ignoreWords;
  };

  void sendJson(const json& message);
  void request(const json& id, const std::string& method, const json& params);
  void notification(const std::string& method, const json& params);
  void response(const json& message);
  void reply(const json& id, json result);
  void replyError(const json& id, int code, const std::string& message);

  json initialize(const json& params);
  void didOpen(const json& params);
  void didChange(const json& params);
  void didClose(const json& params);
  json codeActions(const json& params);
  json executeCommand(const json& params, bool* failed, std::string* error);
  void pullDiagnostics(const json& id, const json& params);
  void changeSettings(const ClientSettings& settings);
  void askConfiguration();

  bool openChecker();
  tirvak_front::ProseFilter filterFor(const std::string& languageId) const;
  // A finding described; false when its suggestions are not known yet
  // (and compute is false).
  bool describe(const tirvak_front::LineFinding& finding, Diagnostic* d, bool compute);
  // The diagnostics of the lines a range spans (every line: null), with
  // all their suggestions.
  std::vector<Diagnostic> diagnostics(Document& document, const TextRange* within);
  // Appends the JSON array of a document's diagnostics, with the
  // suggestions known; *complete tells whether every one was.
  void appendDiagnostics(Document& document, std::string* out, bool* complete);
  const std::vector<std::string>* suggestionsFor(const std::string& word, const std::string& rep, bool compute);
  void publish(const std::string& uri, Document& document);
  void refresh();
  void wordsChanged(const std::string& cp1252);
  std::string workspaceFolderFor(const std::string& uri) const;
  void loadWorkspaceWords();
  bool recheck(Document& document);
  void refreshDictionaries();

  std::function<void(const std::string&)> send_;
  tirvak_front::Settings base_;
  ClientSettings client_;
  Effective settings_;
  std::unique_ptr<tirvak_front::PluginChecker> checker_;
  std::string checkerError_;
  ClientAbilities abilities_;
  tirvak_front::ColumnUnit unit_ = tirvak_front::ColumnUnit::kUtf16;
  std::map<std::string, Document> documents_;
  std::vector<std::string> folders_;  // workspace folders, as local paths
  std::unordered_map<std::string, std::vector<std::string>> suggestions_;
  // The JSON of a finding's code, message and data, by its status, word and
  // other word; only those with their suggestions.
  std::unordered_map<std::string, std::string> fragments_;
  std::string fragmentKey_;  // the key of one, built in place
  std::string outgoing_;     // the diagnostics' message, built in place
  std::map<int64_t, std::string> pendingRequests_;  // our requests to the client, by id
  int64_t nextRequest_ = 1;
  int clientProcess_ = 0;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

// tirvak lsp: the server on standard input and output until exit.
int RunLsp(const tirvak_front::Settings& settings);

}  // namespace tirvak_lsp
