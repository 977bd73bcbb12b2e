// Fuzz target: options files through the plug-in. Any bytes are loaded as
// an options file with TIRVloadOptions, saved with TIRVsaveOptions, and the
// saved file loaded again in a fresh plug-in (as a new process would) and
// saved once more.
//
// Input: the options file, whole, with every '/' made '_': the names it
// holds (language lexicon, user dictionaries) stay inside the target's
// working directory, where a load may create a user dictionary.
//
// Checked: a load answers 1 and leaves the file's bytes as they were; a
// save answers 1; the saved file, loaded again, gives the same options, and
// saving it again gives the same lines (unless it names a dictionary that
// reads as a number, which opens nothing); a save into a directory that
// does not exist answers 0 and makes no file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/plugin_support.h"
#include "fuzz/test_lexicon.h"
#include "host/options_entries.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {

using scripthost::ScriptHost;

constexpr uint32_t kOptions[] = {
    TALV_IGNORE_CAPPED_WORD_OPT,     TALV_IGNORE_MIXED_CASE_OPT,      TALV_IGNORE_MIXED_DIGITS_OPT,
    TALV_IGNORE_ALL_CAPS_WORD_OPT,   TALV_REPORT_UNCAPPED_OPT,        TALV_REPORT_MIXED_CASE_OPT,
    TALV_REPORT_MIXED_DIGITS_OPT,    TALV_REPORT_SPELLING_OPT,        TALV_REPORT_DOUBLED_WORD_OPT,
    TALV_CASE_SENSITIVE_OPT,         TALV_SPLIT_HYPHENATED_WORDS_OPT, TALV_SPLIT_CONTRACTED_WORDS_OPT,
    TALV_SPLIT_WORDS_OPT,            TALV_SUGGEST_SPLIT_WORDS_OPT,    TALV_SUGGEST_PHONETIC_OPT,
    TALV_SUGGEST_TYPOGRAPHICAL_OPT,  TALV_STRIP_POSSESSIVES_OPT,      TALV_IGNORE_NON_ALPHA_WORD_OPT,
    TALV_IGNORE_DOMAIN_NAMES_OPT,    TALV_LANGUAGE_OPT};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a saved file, sorted: a load takes the lines oldest first and
// a save writes them newest first, so only the set of lines is kept.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos);  // every saved line ends with CR LF
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Whether a saved file names a user dictionary that a load takes for a
// number: a value of digits and blanks is an integer, and an integer names
// no dictionary (a name cut to its buffer may end up so). The next load
// opens nothing for it, and the save after it empties the key.
bool NamesADictionaryByNumber(const std::string& saved) {
  const std::string key = "OPEN_USER_DICT";
  for (const std::string& line : SortedLines(saved)) {
    std::size_t separator = line.find(" = ");
    if (line.compare(0, key.size(), key) != 0 || separator == std::string::npos) continue;
    std::string_view value = std::string_view(line).substr(separator + 3);
    int32_t integer = 0;
    if (!value.empty() && ReadIntegerValue(value, &integer)) return true;
  }
  return false;
}

std::vector<int32_t> Options(ScriptHost& host) {
  std::vector<int32_t> values;
  for (uint32_t option : kOptions) values.push_back(host.call("TIRVgetOption", {option}));
  return values;
}

// Where the names of the file lead: the language lexicon's directory holds
// the test lexicon, user dictionaries go to the working directory.
void SetPaths(ScriptHost& host) {
  const std::string& lexicon = tirvak_fuzz::TestLexiconPath();
  FUZZ_CHECK(host.call("TIRVsetLangLexPath", {lexicon.substr(0, lexicon.rfind('/') + 1)}) == 1);
  FUZZ_CHECK(host.call("TIRVsetUserLexPath", {tirvak_fuzz::PluginWorkDir()}) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool quiet = (tirvak_fuzz::QuietLog(), true);
  (void)quiet;
  std::string file(reinterpret_cast<const char*>(data), size);
  std::replace(file.begin(), file.end(), '/', '_');

  tirvak_fuzz::PluginRun run;
  ScriptHost& host = run.host();
  const std::string dir = tirvak_fuzz::PluginWorkDir();
  tirvak_fuzz::WriteScratchFile(dir + "given.ini", file);
  SetPaths(host);

  FUZZ_CHECK(host.call("TIRVloadOptions", {dir + "given.ini"}) == 1);
  FUZZ_CHECK(ReadFile(dir + "given.ini") == file);
  const std::vector<int32_t> loaded = Options(host);
  FUZZ_CHECK(host.call("TIRVsaveOptions", {dir + "saved.ini"}) == 1);
  FUZZ_CHECK(host.call("TIRVsaveOptions", {dir + "missing/saved.ini"}) == 0);
  FUZZ_CHECK(!std::filesystem::exists(dir + "missing"));
  const std::string saved = ReadFile(dir + "saved.ini");

  run.Restart();
  SetPaths(host);
  FUZZ_CHECK(host.call("TIRVloadOptions", {dir + "saved.ini"}) == 1);
  FUZZ_CHECK(Options(host) == loaded);
  FUZZ_CHECK(host.call("TIRVsaveOptions", {dir + "again.ini"}) == 1);
  const std::string again = ReadFile(dir + "again.ini");
  if (!NamesADictionaryByNumber(saved)) FUZZ_CHECK(SortedLines(again) == SortedLines(saved));
  return 0;
}
