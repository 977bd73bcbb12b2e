#include "front/plugin_checker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tirvak/talv.h"
#include "front/lexicon_choice.h"
#include "front/locations.h"
#include "front/sentences.h"

namespace tirvak_front {

using scripthost::ArrayParam;
using scripthost::Var;

namespace {

// Why a dictionary file cannot be opened for reading and writing, in the
// system's words.
std::string WhyNotWritable(const std::string& path) {
  int rc = access(path.c_str(), F_OK) == 0 ? access(path.c_str(), R_OK | W_OK)
                                           : access(DirectoryOf(path).c_str(), W_OK | X_OK);
  if (rc != 0) return std::strerror(errno);
  return "not a dictionary file";
}

// A value's text, taken out of it.
std::string TakeText(scripthost::Value& value) {
  return value.kind == scripthost::Value::Kind::kText ? std::move(value.text) : value.asText();
}

}  // namespace

int32_t PluginChecker::run(int16_t command, const std::vector<scripthost::Arg>& args) {
  return host_.callNumber(command, args);
}

bool PluginChecker::open(const Settings& settings, std::string* error) {
  settings_ = settings;
  if (settings_.depth < 0) settings_.depth = kDefaultDepth;
  std::string plugin = settings.pluginPath.empty() ? DefaultPluginPath() : settings.pluginPath;
  if (!host_.load(plugin, settings.privatePlugin)) {
    *error = "cannot load the plug-in " + plugin + ": " + host_.loadError();
    return false;
  }
  host_.start();
  commands_ = {host_.commandNumber("TIRVopenBlock"),      host_.commandNumber("TIRVcloseBlock"),
               host_.commandNumber("TIRVcheckBlock"),     host_.commandNumber("TIRVignoreBlockWord"),
               host_.commandNumber("TIRVcheckWord"),      host_.commandNumber("TIRVsuggest"),
               host_.commandNumber("TIRVaddUserWord"),    host_.commandNumber("TIRVgetLexText"),
               host_.commandNumber("TIRVsetLexText")};

  // The language lexicon: a language's, or a file.
  LexiconChoice choice;
  std::string dir = settings.lexiconDir.empty() ? DefaultLexiconDir() : settings.lexiconDir;
  if (!ChooseLexicon(settings.language, dir, &choice, error)) return false;
  const std::string& lexicon = choice.path;
  const int16_t language = choice.language;

  // The options file first: its load closes every lexicon and opens those
  // it names, which the explicit choices below then replace.
  if (!settings.optionsFile.empty()) {
    std::string userDir = DirectoryOf(settings.personal.empty() ? settings.optionsFile
                                                                : settings.personal);
    host_.call("TIRVsetUserLexPath", {userDir});
    host_.call("TIRVsetLangLexPath", {DirectoryOf(lexicon)});
    if (access(settings.optionsFile.c_str(), R_OK) == 0) host_.call("TIRVloadOptions", {settings.optionsFile});
  }
  // The lowest lexicon slot that holds a word decides: the personal
  // dictionary opens before the language lexicon, so that its entries
  // (an auto-change of the user's own) come before the companion's.
  if (!settings.personal.empty() && !openPersonal(settings.personal, error)) {
    if (settings.personalRequired) return false;
    // The check goes on without it; words added meanwhile are kept for the
    // session, and the user is told why they will not last.
    warning_ = *error;
    error->clear();
  }
  host_.call("TIRVsetLangLexPath", {DirectoryOf(lexicon)});
  if (host_.call("TIRVsetLangLex", {FileNameOf(lexicon), language}) < 0) {
    *error = "cannot open the lexicon " + lexicon;
    return false;
  }
  // Auto-changes are made inside the plug-in; the replace procedure tells
  // of each, so that a check can report them.
  host_.defineProcedure("tirvakChanged", [this] {
    if (!recordChanges_) return;
    host_.call("TIRVgetReplaceInfo", {Var("changeStart"), Var("changeEnd"), Var("changeText")});
    changes_.push_back({static_cast<int64_t>(host_.number("changeStart")),
                        static_cast<int64_t>(host_.number("changeEnd")), host_.text("changeText")});
  });
  host_.call("TIRVsetReplaceHandler", {std::string("tirvakChanged")});
  // The ranking is no row of the options file: it is set on every run.
  host_.call("TIRVsetOption", {TALV_SUGGEST_BY_USAGE_OPT, settings.rankByUsage ? 1 : 0});
  for (const auto& [mask, value] : settings.switches) host_.call("TIRVsetOption", {mask, value});
  return true;
}

bool PluginChecker::openPersonal(const std::string& path, std::string* error) {
  host_.call("TIRVsetUserLexPath", {DirectoryOf(path)});
  int32_t id = host_.call("TIRVopenUserLex", {FileNameOf(path)});
  if (id < 0) {
    *error = "cannot open the personal dictionary " + path + ": " + WhyNotWritable(path);
    return false;
  }
  host_.call("TIRVsetCurUserLex", {id});
  personal_ = id;
  personalIdentity_ = IdentityOf(path);
  return true;
}

namespace {

bool IsWordByte(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '\'' ||
         b == 0x92 || (b >= 0xc0 && b != 0xd7 && b != 0xf7);
}

}  // namespace

void PluginChecker::reportAutoChanges(std::string_view text, std::vector<Finding>* findings) {
  // Each change replaced bytes of the text as it was becoming; in the text
  // as given, it widens to the whole word it fell in.
  int64_t shift = 0;
  std::vector<std::pair<uint32_t, int64_t>> shifts;  // where a change ends in the new text, its growth
  std::vector<Finding> changes;
  for (const AutoChange& change : changes_) {
    int64_t start = change.start - shift;
    int64_t end = start + (change.end - change.start);
    if (start < 0 || end > static_cast<int64_t>(text.size()) || start > end) continue;
    auto s = static_cast<std::size_t>(start);
    auto e = static_cast<std::size_t>(end);
    while (s > 0 && IsWordByte(static_cast<unsigned char>(text[s - 1]))) --s;
    while (e < text.size() && IsWordByte(static_cast<unsigned char>(text[e]))) ++e;
    Finding finding;
    finding.status = CHECK_AUTO_CHANGE;
    finding.position = static_cast<uint32_t>(s);
    finding.word = std::string(text.substr(s, e - s));
    finding.other = std::string(text.substr(s, static_cast<std::size_t>(start) - s)) + change.text +
                    std::string(text.substr(static_cast<std::size_t>(end), e - static_cast<std::size_t>(end)));
    const int64_t growth = static_cast<int64_t>(change.text.size()) - (change.end - change.start);
    shifts.emplace_back(static_cast<uint32_t>(change.start + static_cast<int64_t>(change.text.size())), growth);
    shift += growth;
    changes.push_back(std::move(finding));
  }
  // The words reported before the sentence ended were read with the
  // changes before them already made.
  for (Finding& finding : *findings) {
    int64_t before = 0;
    for (const auto& [endInNew, growth] : shifts) {
      if (endInNew <= finding.position) before += growth;
    }
    finding.position = static_cast<uint32_t>(std::max<int64_t>(0, finding.position - before));
  }
  findings->insert(findings->end(), changes.begin(), changes.end());
  std::stable_sort(findings->begin(), findings->end(),
                   [](const Finding& a, const Finding& b) { return a.position < b.position; });
}

bool PluginChecker::check(std::string_view text, std::vector<Finding>* findings, bool withAutoChanges) {
  findings->clear();
  changes_.clear();
  recordChanges_ = withAutoChanges;
  // The text is read where it lies: it may be long.
  if (run(commands_.openBlock, {scripthost::TextView(text)}) < 0) return false;
  // Every report is passed over; each moves the cursor on, so the reports
  // end within a bound the text's length sets.
  for (std::size_t bound = text.size() * 2 + 64; bound > 0; --bound) {
    int32_t status = run(commands_.checkBlock, reportArgs_);
    if (status == 0) break;
    if (status < 0) {
      run(commands_.closeBlock, {});
      return false;
    }
    Finding finding;
    finding.status = status;
    finding.word = TakeText(reportedWord_);
    finding.other = TakeText(reportedOther_);
    finding.position = static_cast<uint32_t>(reportedPosition_.asNumber());
    findings->push_back(std::move(finding));
    run(commands_.ignoreBlockWord, {});
  }
  run(commands_.closeBlock, {});
  recordChanges_ = false;
  if (withAutoChanges && !changes_.empty()) reportAutoChanges(text, findings);
  return true;
}

bool PluginChecker::checkSentences(std::string_view text, std::vector<Finding>* findings, bool withAutoChanges) {
  findings->clear();
  std::vector<Finding> found;
  for (const SentenceSpan& sentence : CutSentences(text)) {
    if (!check(text.substr(sentence.start, sentence.length), &found, withAutoChanges)) return false;
    for (Finding& finding : found) {
      finding.position = static_cast<uint32_t>(std::min<std::size_t>(sentence.start + finding.position, text.size()));
      findings->push_back(std::move(finding));
    }
  }
  return true;
}

bool PluginChecker::fix(std::string_view text, std::string* fixed) {
  if (run(commands_.openBlock, {scripthost::TextView(text)}) < 0) return false;
  for (std::size_t bound = text.size() * 2 + 64; bound > 0; --bound) {
    int32_t status = run(commands_.checkBlock, reportArgs_);
    if (status <= 0) break;
    run(commands_.ignoreBlockWord, {});
  }
  host_.erase("fixed");
  if (run(commands_.closeBlock, {Var("fixed"), Var("changed")}) < 0 || !host_.has("fixed")) {
    return false;
  }
  *fixed = host_.text("fixed");
  return true;
}

std::vector<std::string> PluginChecker::suggest(const std::string& word, const std::string& rep) {
  host_.array("suggestions").elements.clear();
  if (rep.empty()) {
    run(commands_.suggest, {word, settings_.depth, ArrayParam("suggestions")});
  } else {
    run(commands_.suggest, {word, settings_.depth, ArrayParam("suggestions"), rep});
  }
  return host_.array("suggestions").column(0);
}

bool PluginChecker::isCorrect(const std::string& word) {
  return run(commands_.checkWord, {word, Var("other")}) == 0;
}

int32_t PluginChecker::checkWord(const std::string& word, std::string* other) {
  host_.erase("other");
  int32_t status = run(commands_.checkWord, {word, Var("other")});
  *other = host_.has("other") ? host_.text("other") : "";
  return status;
}

std::vector<std::string> PluginChecker::suggestFor(const std::string& word) {
  std::string other;
  int32_t status = checkWord(word, &other);
  bool change = status > 0 && (status & (CHECK_AUTO_CHANGE | CHECK_CONDITIONAL_CHANGE)) != 0;
  return suggest(word, change && other != word ? other : "");
}

PluginChecker::FileIdentity PluginChecker::IdentityOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return {};
  return {status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size,
          static_cast<int64_t>(status.st_ino)};
}

bool PluginChecker::refreshPersonal() {
  if (personal_ < 0 || IdentityOf(settings_.personal) == personalIdentity_) return false;
  std::string error;
  return reopenPersonal(&error);
}

bool PluginChecker::reopenPersonal(std::string* error) {
  if (personal_ < 0) return false;
  host_.call("TIRVcloseUserLex", {personal_});
  personal_ = -1;
  return openPersonal(settings_.personal, error);
}

bool PluginChecker::addPersonal(const std::string& word) {
  return personal_ >= 0 && run(commands_.addUserWord, {personal_, word}) == 0;
}

void PluginChecker::acceptForSession(const std::string& word) {
  // Ignoring a reported word everywhere is how a host accepts it.
  if (run(commands_.openBlock, {word}) < 0) return;
  if (run(commands_.checkBlock, reportArgs_) > 0) {
    run(commands_.ignoreBlockWord, {1});
  }
  run(commands_.closeBlock, {});
}

bool PluginChecker::saveOptions() {
  return settings_.optionsFile.empty() ||
         host_.call("TIRVsaveOptions", {settings_.optionsFile}) == 1;
}

bool PluginChecker::finish(std::string* error) {
  if (!settings_.saveOptions || saveOptions()) return true;
  *error = "cannot save the options file " + settings_.optionsFile;
  return false;
}

bool PluginChecker::personalWords(std::vector<std::string>* words) {
  words->clear();
  if (personal_ < 0 || run(commands_.getLexText, {personal_, Var("lexText")}) != 0) return false;
  std::string text = host_.text("lexText");
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1) {
    words->push_back(text.substr(start, end - start));
  }
  return true;
}

bool PluginChecker::setPersonalWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += word + "\r";
  return personal_ >= 0 && run(commands_.setLexText, {personal_, text}) == 0;
}

}  // namespace tirvak_front
