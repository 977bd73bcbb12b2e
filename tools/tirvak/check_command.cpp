// tirvak list and tirvak check: the words of texts that the check reports,
// as a list or as a report with suggestions; check --fix applies the
// auto-changes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/temp_files.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"
#include "tools/tirvak/commands.h"
#include "tools/tirvak/text_lines.h"
#include "front/plugin_checker.h"
#include "front/line_reader.h"
#include "front/prose_filter.h"
#include "front/text_codec.h"
#include "front/text_encoding.h"

namespace tirvak_cli {

namespace {

// Texts go to the plug-in in pieces of whole lines, each within the most
// the plug-in takes at once.
constexpr std::size_t kPieceLimit = TIRVAK_TEXT_BLOCK_LIMIT;

// Calls visit with pieces of text that end at line ends and are at most
// kPieceLimit bytes long (a longer line is cut).
template <typename Visit>
bool ForEachPiece(std::string_view text, Visit visit) {
  while (!text.empty()) {
    std::size_t length = text.size();
    if (length > kPieceLimit) {
      std::size_t lineEnd = text.rfind('\n', kPieceLimit - 1);
      length = lineEnd == std::string_view::npos ? kPieceLimit : lineEnd + 1;
    }
    if (!visit(text.substr(0, length))) return false;
    text.remove_prefix(length);
  }
  return true;
}

// The statuses that say a word is wrong, as a list shows them; a doubled
// word is spelled right.
bool IsMisspelling(int32_t status) { return status != CHECK_DOUBLED_WORD; }

bool HasDigit(const std::string& word) {
  for (char c : word) {
    if (c >= '0' && c <= '9') return true;
  }
  return false;
}

// A report line shows the best few suggestions; the pipe mode and suggest
// show them all.
constexpr std::size_t kReportSuggestions = 6;

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size() && i < kReportSuggestions; ++i) {
    if (!out.empty()) out += ", ";
    out += ToUtf8(words[i]);
  }
  return out;
}

// What the report says of a finding after the word.
std::string Describe(PluginChecker& checker, const Finding& finding) {
  switch (finding.status) {
    case CHECK_DOUBLED_WORD: return "doubled word";
    case CHECK_AUTO_CHANGE: return "will be changed to " + ToUtf8(finding.other);
    case CHECK_MIXED_CASE: return "mixed case: " + ToUtf8(finding.other);
    case CHECK_CONDITIONAL_CHANGE: return Join(checker.suggest(finding.word, finding.other));
    default: break;
  }
  // A misspelling whose other word differs only in case is one of case: a
  // lower-case word the lexicon holds capitalised, or a word in mixed case.
  if (finding.other != finding.word && LowerCp1252(finding.other) == LowerCp1252(finding.word)) {
    bool lowerCase = LowerCp1252(finding.word) == finding.word;
    return (lowerCase ? "should be capitalised: " : "mixed case: ") + ToUtf8(finding.other);
  }
  std::vector<std::string> suggestions = checker.suggest(finding.word);
  std::string prefix = HasDigit(finding.word) ? "misspelled, with a digit: " : "";
  return prefix + (suggestions.empty() ? "(no suggestions)" : Join(suggestions));
}

bool CheckLine(PluginChecker& checker, TextLines& lines, const std::string& name, int number,
               const std::string& line, bool* reported) {
  LineForm form = LineForm::kUtf8;
  EngineText text = lines.decode(line, /*withPositions=*/true, &form);
  std::vector<Finding> findings;
  if (!checker.checkSentences(text.bytes, &findings, /*withAutoChanges=*/true)) {
    PrintError("the plug-in failed on " + name);
    return false;
  }
  for (const Finding& finding : findings) {
    std::string report = name + ":" + std::to_string(number) + ":" + std::to_string(text.charIndex[finding.position] + 1) +
                         ": " + lines.encoding.encode(finding.word, form) + ": ";
    std::string described = Describe(checker, finding);
    // Descriptions are UTF-8; a line read in another form is answered in it.
    std::string cp1252;
    if (form != LineForm::kUtf8 && ToCp1252(described, &cp1252)) described = lines.encoding.encode(cp1252, form);
    std::printf("%s%s\n", report.c_str(), described.c_str());
    *reported = true;
  }
  return true;
}

// Writes bytes to path through a temporary file beside it and a rename, so
// that the file is never cut. A symbolic link is written through: its
// target is replaced in its own directory and the link stays. The new file
// takes the permissions of permissionsFrom (the file it replaces, or for a
// backup the original).
bool ReplaceFile(const std::string& path, const std::string& bytes, const std::string& permissionsFrom,
                 std::string* error) {
  std::string target = path;
  if (char* resolved = realpath(path.c_str(), nullptr); resolved != nullptr) {
    target = resolved;
    std::free(resolved);
  }
  std::string tempPath(target.size() + kPlatformTempSuffixLength + 1, '\0');
  PlatformFile temp = PlatformCreateTempBeside(target.c_str(), tempPath.data(), tempPath.size());
  if (temp == kPlatformNoFile) {
    *error = "cannot write beside " + target + ": " + std::strerror(errno);
    return false;
  }
  bool written = (!PlatformExists(permissionsFrom.c_str()) || PlatformCopyPermissions(permissionsFrom.c_str(), temp)) &&
                 PlatformWrite(temp, bytes.data(), bytes.size()) ==
                     static_cast<int64_t>(bytes.size()) &&
                 PlatformSync(temp);
  if (written && PlatformPutTempInPlace(temp, tempPath.c_str(), target.c_str())) return true;
  *error = "cannot write " + path + ": " + std::strerror(errno);
  if (!written) PlatformDiscardTemp(temp, tempPath.c_str());
  return false;
}

bool FixText(PluginChecker& checker, const std::string& utf8, std::string* fixedUtf8) {
  EngineText text = ToEngineText(utf8, /*withPositions=*/false);
  std::string fixed;
  bool ok = ForEachPiece(text.bytes, [&](std::string_view piece) {
    std::string out;
    if (!checker.fix(piece, &out)) return false;
    fixed += out;
    return true;
  });
  if (!ok) return false;
  *fixedUtf8 = FromEngineText(fixed, text.displaced);
  return true;
}

std::vector<std::string> InputsOrStdin(const std::vector<std::string>& files) {
  return files.empty() ? std::vector<std::string>{"-"} : files;
}

}  // namespace

// Lines go to the plug-in in batches of about this many bytes: few calls,
// and memory that stays the same whatever the text's size.
constexpr std::size_t kListBatch = 64 * 1024;

int RunList(const Settings& settings, const std::vector<std::string>& files) {
  PluginChecker checker;
  if (!OpenChecker(checker, settings)) return kExitError;
  TextLines lines;
  if (std::string problem; !lines.open(settings, &problem)) {
    PrintError(problem);
    return kExitError;
  }
  std::string error;
  for (const std::string& file : InputsOrStdin(files)) {
    LineReader reader;
    if (!reader.open(file, &error)) {
      PrintError(error);
      return kExitError;
    }
    // Consecutive lines read in the same form go to the plug-in together.
    std::string batch;
    LineForm batchForm = LineForm::kUtf8;
    std::vector<Finding> findings;
    auto flush = [&]() {
      if (batch.empty()) return true;
      if (!checker.check(batch, &findings)) return false;
      for (const Finding& finding : findings) {
        if (!IsMisspelling(finding.status)) continue;
        std::string word = lines.encoding.encode(finding.word, batchForm);
        std::fwrite(word.data(), 1, word.size(), stdout);
        std::fputc('\n', stdout);
      }
      batch.clear();
      return true;
    };
    auto appendLine = [&](std::string_view line) {
      LineForm form = LineForm::kUtf8;
      const std::size_t before = batch.size();
      lines.append(line, &batch, &form);
      if (form != batchForm && before > 0) {
        // Lines read in another form go to the plug-in on their own.
        std::string added = batch.substr(before);
        batch.resize(before);
        if (!flush()) return false;
        batch = std::move(added);
      }
      batchForm = form;
      batch += '\n';
      return true;
    };
    std::string_view run;
    bool ok = true;
    while (ok && reader.nextRun(&run)) {
      while (ok && !run.empty()) {
        // Most lines of a text go to the batch as they stand, many at once;
        // the others one by one.
        const std::size_t asTheyStand = lines.ownEngineTextLength(run);
        if (asTheyStand > 0) {
          if (batchForm != LineForm::kUtf8 && !batch.empty() && !(ok = flush())) break;
          batchForm = LineForm::kUtf8;
          batch += run.substr(0, asTheyStand);
          if (run[asTheyStand - 1] != '\n') batch += '\n';
          run.remove_prefix(asTheyStand);
          continue;
        }
        const std::size_t feed = run.find('\n');
        const std::size_t length = feed == std::string_view::npos ? run.size() : feed;
        ok = appendLine(run.substr(0, length));
        run.remove_prefix(feed == std::string_view::npos ? run.size() : feed + 1);
      }
      if (ok && batch.size() >= kListBatch) ok = flush();
    }
    if (ok) ok = flush();
    if (!ok) {
      PrintError("the plug-in failed on " + file);
      return kExitError;
    }
    if (!reader.error().empty()) {
      PrintError(reader.error());
      return kExitError;
    }
  }
  return FinishRun(checker, std::fflush(stdout) == 0 ? kExitClean : kExitError);
}

int RunCheck(const Settings& settings, const FixOptions& fix, const std::vector<std::string>& files) {
  if (fix.inPlace && files.empty()) {
    PrintError("--in-place needs a file");
    return kExitError;
  }
  PluginChecker checker;
  if (!OpenChecker(checker, settings)) return kExitError;
  TextLines lines;
  if (std::string problem; !lines.open(settings, &problem)) {
    PrintError(problem);
    return kExitError;
  }
  std::string error;
  bool reported = false;
  for (const std::string& file : InputsOrStdin(files)) {
    if (!fix.fix) {
      LineReader reader;
      if (!reader.open(file, &error)) {
        PrintError(error);
        return kExitError;
      }
      const std::string name = file == "-" ? "<stdin>" : file;
      std::string line;
      bool newline = false;
      for (int number = 1; reader.next(&line, &newline); ++number) {
        if (!CheckLine(checker, lines, name, number, line, &reported)) return kExitError;
      }
      if (!reader.error().empty()) {
        PrintError(reader.error());
        return kExitError;
      }
      continue;
    }
    std::string utf8;
    if (!ReadInput(file, &utf8, &error)) {
      PrintError(error);
      return kExitError;
    }
    std::string fixed;
    if (!FixText(checker, utf8, &fixed)) {
      PrintError("the plug-in failed on " + file);
      return kExitError;
    }
    if (!fix.inPlace) {
      std::fwrite(fixed.data(), 1, fixed.size(), stdout);
      continue;
    }
    if (fixed == utf8) continue;
    if ((fix.backup && !ReplaceFile(file + "~", utf8, file, &error)) || !ReplaceFile(file, fixed, file, &error)) {
      PrintError(error);
      return kExitError;
    }
  }
  if (std::fflush(stdout) != 0) return kExitError;
  return FinishRun(checker, reported ? kExitFindings : kExitClean);
}

}  // namespace tirvak_cli
