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
#include "front/plugin_checker.h"
#include "front/sentences.h"
#include "front/text_codec.h"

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

bool CheckText(PluginChecker& checker, const std::string& name, const std::string& utf8,
               bool* reported) {
  std::size_t lineStart = 0;
  for (int line = 1; lineStart < utf8.size(); ++line) {
    std::size_t lineEnd = utf8.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = utf8.size();
    EngineText text = ToEngineText(std::string_view(utf8).substr(lineStart, lineEnd - lineStart));
    for (const SentenceSpan& sentence : CutSentences(text.bytes)) {
      std::vector<Finding> findings;
      if (!checker.check(std::string_view(text.bytes).substr(sentence.start, sentence.length),
                         &findings)) {
        PrintError("the plug-in failed on " + name);
        return false;
      }
      for (const Finding& finding : findings) {
        std::size_t at = std::min(sentence.start + finding.position, text.bytes.size());
        std::printf("%s:%d:%u: %s: %s\n", name.c_str(), line, text.charIndex[at] + 1,
                    ToUtf8(finding.word).c_str(), Describe(checker, finding).c_str());
        *reported = true;
      }
    }
    lineStart = lineEnd + 1;
  }
  return true;
}

// Writes bytes to path through a temporary file beside it and a rename, so
// that the file is never cut; the new file keeps the old one's permissions.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string tempPath(path.size() + kPlatformTempSuffixLength + 1, '\0');
  PlatformFile temp = PlatformCreateTempBeside(path.c_str(), tempPath.data(), tempPath.size());
  if (temp == kPlatformNoFile) {
    *error = "cannot write beside " + path + ": " + std::strerror(errno);
    return false;
  }
  bool written = (!PlatformExists(path.c_str()) || PlatformCopyPermissions(path.c_str(), temp)) &&
                 PlatformWrite(temp, bytes.data(), bytes.size()) ==
                     static_cast<int64_t>(bytes.size()) &&
                 PlatformSync(temp);
  if (written && PlatformPutTempInPlace(temp, tempPath.c_str(), path.c_str())) return true;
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

int RunList(const Settings& settings, const std::vector<std::string>& files) {
  PluginChecker checker;
  if (!OpenChecker(checker, settings)) return kExitError;
  std::string error;
  for (const std::string& file : InputsOrStdin(files)) {
    std::string utf8;
    if (!ReadInput(file, &utf8, &error)) {
      PrintError(error);
      return kExitError;
    }
    EngineText text = ToEngineText(utf8, /*withPositions=*/false);
    std::vector<Finding> findings;
    bool ok = ForEachPiece(text.bytes, [&](std::string_view piece) {
      if (!checker.check(piece, &findings)) return false;
      for (const Finding& finding : findings) {
        if (IsMisspelling(finding.status)) std::printf("%s\n", ToUtf8(finding.word).c_str());
      }
      return true;
    });
    if (!ok) {
      PrintError("the plug-in failed on " + file);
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
  std::string error;
  bool reported = false;
  for (const std::string& file : InputsOrStdin(files)) {
    std::string utf8;
    if (!ReadInput(file, &utf8, &error)) {
      PrintError(error);
      return kExitError;
    }
    if (!fix.fix) {
      if (!CheckText(checker, file == "-" ? "<stdin>" : file, utf8, &reported)) return kExitError;
      continue;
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
    if ((fix.backup && !ReplaceFile(file + "~", utf8, &error)) || !ReplaceFile(file, fixed, &error)) {
      PrintError(error);
      return kExitError;
    }
  }
  if (std::fflush(stdout) != 0) return kExitError;
  return FinishRun(checker, reported ? kExitFindings : kExitClean);
}

}  // namespace tirvak_cli
