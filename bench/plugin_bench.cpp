// The cost of the plug-in path: TIRVcheckWord through TIRVAK and the
// reference host beside a direct TALV_CheckWord, on every word of a long
// English text (the Jargon File, or TIRVAK_BENCH_TEXT).
//
//   build-release/bin/plugin_bench
//
// Both sides are set up alike: the options the plug-in's set-up gives, the
// temporary lexicon in slot 0 and the American compressed lexicon behind it.
// Each pass checks every word; the two take turns for several passes so that
// a busy machine slows them alike, and the best pass of each counts. The
// target is a plug-in path that costs at most twice the direct call.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "scripthost/script_host.h"
#include "tirvak/talv.h"

namespace {

const std::string kLexiconDir = TIRVAK_LEXICON_DIR;
constexpr int kPasses = 7;

// The options of the plug-in's set-up.
void SetPluginOptions(int16_t session) {
  const struct {
    uint32_t mask;
    int32_t value;
  } options[] = {
      {TALV_IGNORE_CAPPED_WORD_OPT, 0},  {TALV_IGNORE_MIXED_CASE_OPT, 0},
      {TALV_IGNORE_MIXED_DIGITS_OPT, 0}, {TALV_SUGGEST_TYPOGRAPHICAL_OPT, 1},
      {TALV_SUGGEST_PHONETIC_OPT, 1},    {TALV_CASE_SENSITIVE_OPT, 1},
      {TALV_REPORT_UNCAPPED_OPT, 1},     {TALV_REPORT_MIXED_CASE_OPT, 0},
      {TALV_REPORT_MIXED_DIGITS_OPT, 0}, {TALV_REPORT_DOUBLED_WORD_OPT, 1},
  };
  for (const auto& option : options) TALV_SetOption(session, option.mask, option.value);
}

template <typename Check>
double NanosecondsPerWord(const std::vector<std::string>& words, Check check, long* flagged) {
  auto start = std::chrono::steady_clock::now();
  long count = 0;
  for (const std::string& word : words) count += check(word) != 0;
  std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  *flagged = count;
  return elapsed.count() / static_cast<double>(words.size());
}

}  // namespace

int main() {
  std::string path = bench::BenchTextPath();
  std::vector<std::string> words = bench::TextWords(bench::ReadText(path));
  if (words.empty()) {
    std::fprintf(stderr, "plugin_bench: no words in %s\n", path.c_str());
    return 1;
  }
  const std::string lexicon = kLexiconDir + "/en_US1.CLX";

  int16_t session = TALV_OpenSession();
  TALV_CreateLex(session, nullptr, 0x7878);
  if (TALV_OpenLex(session, lexicon.c_str(), 0) < 0) {
    std::fprintf(stderr, "plugin_bench: cannot open %s\n", lexicon.c_str());
    return 1;
  }
  SetPluginOptions(session);

  scripthost::ScriptHost host;
  if (!host.load(TIRVAK_PLUGIN_FILE)) {
    std::fprintf(stderr, "plugin_bench: %s\n", host.loadError().c_str());
    return 1;
  }
  host.start();
  host.call("TIRVsetLangLexPath", {kLexiconDir + "/"});
  if (host.call("TIRVsetLangLex", {"en_US1.CLX", 0x616d}) < 0) {
    std::fprintf(stderr, "plugin_bench: the plug-in cannot open %s\n", lexicon.c_str());
    return 1;
  }
  const int16_t checkWord = host.commandNumber("TIRVcheckWord");

  char other[64];
  auto direct = [&](const std::string& word) {
    return TALV_CheckWord(session, word.c_str(), other, sizeof other);
  };
  // The script's call: its word variable takes each word in turn.
  std::vector<scripthost::Arg> args = {"", scripthost::Var("other")};
  auto plugin = [&](const std::string& word) {
    args[0].value.text = word;
    return host.callNumber(checkWord, args);
  };

  double bestDirect = 1e30, bestPlugin = 1e30;
  long flaggedDirect = 0, flaggedPlugin = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    bestDirect = std::min(bestDirect, NanosecondsPerWord(words, direct, &flaggedDirect));
    bestPlugin = std::min(bestPlugin, NanosecondsPerWord(words, plugin, &flaggedPlugin));
  }
  std::printf("plugin_bench: %zu words of %s, best of %d passes\n", words.size(), path.c_str(),
              kPasses);
  std::printf("  %-40s %8.1f ns/word  (%ld flagged)\n", "TALV_CheckWord, direct", bestDirect,
              flaggedDirect);
  std::printf("  %-40s %8.1f ns/word  (%ld flagged)\n", "TIRVcheckWord, TIRVAK + reference host",
              bestPlugin, flaggedPlugin);
  std::printf("  plug-in path / direct call: %.2f (target: at most 2.00)\n", bestPlugin / bestDirect);
  return flaggedDirect == flaggedPlugin ? 0 : 1;
}
