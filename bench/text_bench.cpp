// Whole-text checking through the plug-in, beside the engine alone and two
// open-source checkers, on the same long English text in one run:
//
//   build-release/bin/text_bench [tirvak] [engine] [peers]
//
// runs the rows named (all when none is; TIRVAK_BENCH_TEXT=FILE for another
// UTF-8 text).
// The text is the Jargon File (Debian package jargon-text) four times over,
// so that each run is long enough to time on a busy machine. Figures are MB
// of text per second of CPU time (this process's for tirvak, the child's for
// the peers), best of nine runs (three for hunspell, which takes seconds a
// run), the rows taking turns:
//
//   1. TIRVAK: the plug-in loaded by the reference host, as a script uses
//      it: TIRVopenBlock, TIRVcheckBlock to the end with the automatic
//      changes made and every other report passed over with
//      TIRVignoreBlockWord, TIRVcloseBlock. The American lexicon and a few
//      automatic changes; the text in code page 1252.
//   2. the engine's block check alone: the same session set-up, the text in
//      blocks of at most 1,024 bytes, TALV_CheckBlock and TALV_NextBlockWord
//      after each report: what the plug-in adds is the difference.
//   3. `hunspell -d en_US -l` and `aspell -l en_US list` (Debian packages
//      hunspell, hunspell-en-us, aspell, aspell-en), given the UTF-8 text on
//      their input; their start-up (the same command on an empty input) is
//      taken off, and shown.
//
// The ratio of TIRVAK to aspell closes the table.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "scripthost/script_host.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {

using scripthost::ScriptHost;
using scripthost::Var;

const std::string kLexiconDir = TIRVAK_LEXICON_DIR;
// Runs of each row, the rows taking turns; hunspell, which takes seconds a
// run, only in the first few.
constexpr int kRuns = 9;
constexpr int kSlowPeerRuns = 3;
constexpr int kTextRepeat = 4;
constexpr std::size_t kBlockSize = 1024;

// Misspellings a user has set to be changed without asking.
constexpr std::pair<const char*, const char*> kAutoChanges[] = {
    {"teh", "the"},   {"recieve", "receive"}, {"seperate", "separate"}, {"occured", "occurred"},
    {"untill", "until"}, {"wich", "which"},   {"thier", "their"},       {"alot", "a lot"},
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

double MegabytesPerSecond(std::size_t bytes, double seconds) {
  return seconds > 0 ? static_cast<double>(bytes) / 1e6 / seconds : 0.0;
}

// --- tirvak through the plug-in and the reference host ---

class PluginChecker {
 public:
  bool Open(std::string* error) {
    if (!host_.load(TIRVAK_PLUGIN_FILE)) {
      *error = host_.loadError();
      return false;
    }
    host_.start();
    host_.call("TIRVsetLangLexPath", {kLexiconDir + "/"});
    if (host_.call("TIRVsetLangLex", {"en_US1.CLX", 0x616d}) < 0) {
      *error = "cannot open " + kLexiconDir + "/en_US1.CLX";
      return false;
    }
    // A script makes automatic changes by replacing a word with all set.
    for (const auto& [from, to] : kAutoChanges) {
      host_.call("TIRVopenBlock", {from});
      if (host_.call("TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos")}) > 0) {
        host_.call("TIRVreplaceBlockWord", {to, 1});
      }
      host_.call("TIRVcloseBlock");
    }
    return true;
  }

  // The script's variable that holds the text.
  void SetText(const std::string& text) { host_.setText("document", text); }

  // Checks the whole text; the number of reports. Like a script that is
  // compiled once, the loop has its commands and arguments resolved once.
  long Check() {
    const int16_t open = host_.commandNumber("TIRVopenBlock");
    const int16_t check = host_.commandNumber("TIRVcheckBlock");
    const int16_t ignore = host_.commandNumber("TIRVignoreBlockWord");
    const int16_t close = host_.commandNumber("TIRVcloseBlock");
    const std::vector<scripthost::Arg> openArgs = {Var("document")};
    const std::vector<scripthost::Arg> checkArgs = {Var("bad"), Var("other"), Var("pos")};
    const std::vector<scripthost::Arg> noArgs;
    const std::vector<scripthost::Arg> closeArgs = {Var("text"), Var("changed")};
    long reports = 0;
    host_.callNumber(open, openArgs);
    while (host_.callNumber(check, checkArgs) > 0) {
      ++reports;
      host_.callNumber(ignore, noArgs);
    }
    host_.callNumber(close, closeArgs);
    closedLength_ = host_.get("text").text.size();
    changed_ = host_.number("changed") != 0;
    return reports;
  }

  std::size_t closedLength() const { return closedLength_; }
  bool changed() const { return changed_; }

 private:
  ScriptHost host_;
  std::size_t closedLength_ = 0;
  bool changed_ = false;
};

// --- the engine alone ---

class EngineChecker {
 public:
  bool Open(std::string* error) {
    session_ = TALV_OpenSession();
    TALV_CreateLex(session_, nullptr, 0x7878);
    // The plug-in's session set-up.
    const std::pair<uint32_t, int32_t> options[] = {
        {TALV_IGNORE_CAPPED_WORD_OPT, 0}, {TALV_IGNORE_MIXED_CASE_OPT, 0}, {TALV_IGNORE_MIXED_DIGITS_OPT, 0},
        {TALV_SUGGEST_TYPOGRAPHICAL_OPT, 1}, {TALV_SUGGEST_PHONETIC_OPT, 1}, {TALV_CASE_SENSITIVE_OPT, 1},
        {TALV_REPORT_UNCAPPED_OPT, 1}, {TALV_REPORT_MIXED_CASE_OPT, 0}, {TALV_REPORT_MIXED_DIGITS_OPT, 0},
        {TALV_REPORT_DOUBLED_WORD_OPT, 1}};
    for (const auto& [mask, value] : options) TALV_SetOption(session_, mask, value);
    const std::string lexicon = kLexiconDir + "/en_US1.CLX";
    if (TALV_OpenLex(session_, lexicon.c_str(), 0) < 0) {
      *error = "cannot open " + lexicon;
      return false;
    }
    for (const auto& [from, to] : kAutoChanges) TALV_AddToLex(session_, 0, from, TALV_ACTION_AUTO_CHANGE, to, 0);
    return true;
  }
  ~EngineChecker() {
    if (session_ >= 0) TALV_CloseSession(session_);
  }

  long Check(const std::vector<std::string>& blocks) {
    char buffer[kBlockSize];
    char word[64];
    char other[64];
    long reports = 0;
    for (const std::string& piece : blocks) {
      std::memcpy(buffer, piece.data(), piece.size());
      const int16_t block = TALV_OpenBlock(session_, buffer, static_cast<uint32_t>(piece.size()), kBlockSize, 0);
      for (;;) {
        const int16_t result = TALV_CheckBlock(session_, block, word, sizeof word, other, sizeof other);
        if (result < 0 || result == CHECK_END_OF_BLOCK) break;
        ++reports;
        if (TALV_NextBlockWord(session_, block) < 0) break;
      }
      TALV_CloseBlock(session_, block);
    }
    return reports;
  }

 private:
  int16_t session_ = -1;
};

// --- the peers, as programs ---

struct ChildRun {
  bool ok = false;
  double cpuSeconds = 0;
  long lines = 0;  // counted only when asked
};

// Runs argv with stdin from inputPath and stdout to /dev/null (or counted).
ChildRun RunChild(const std::vector<std::string>& argv, const std::string& inputPath, bool countLines) {
  ChildRun run;
  int input = open(inputPath.c_str(), O_RDONLY);
  int devNull = open("/dev/null", O_WRONLY);
  int fds[2] = {-1, -1};
  if (input < 0 || devNull < 0 || (countLines && pipe(fds) != 0)) {
    if (input >= 0) close(input);
    if (devNull >= 0) close(devNull);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, countLines ? fds[1] : devNull, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
  if (countLines) posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input);
  close(devNull);
  if (countLines) {
    close(fds[1]);
    char buffer[65536];
    ssize_t got;
    while (spawned == 0 && (got = read(fds[0], buffer, sizeof buffer)) > 0) {
      run.lines += std::count(buffer, buffer + got, '\n');
    }
    close(fds[0]);
  }
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  return run;
}

struct Peer {
  std::string name;
  std::vector<std::string> argv;
  int runs;
  double best = 1e300;
  double startUp = 1e300;
  long reports = 0;
  bool ok = true;
};

std::string WriteTempFile(const std::string& bytes) {
  char path[] = "/tmp/tirvak-text-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "";
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return done == bytes.size() ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
  bool runPlugin = argc == 1, runEngine = argc == 1, runPeers = argc == 1;
  for (int i = 1; i < argc; ++i) {
    const std::string row = argv[i];
    runPlugin = runPlugin || row == "tirvak";
    runEngine = runEngine || row == "engine";
    runPeers = runPeers || row == "peers";
  }
  const std::string textPath = bench::BenchTextPath();
  const std::string once = bench::ReadText(textPath);
  if (once.empty()) {
    std::fprintf(stderr, "text_bench: cannot read %s (jargon-text): run scripts/install-deps\n", textPath.c_str());
    return 1;
  }
  std::string utf8;
  for (int i = 0; i < kTextRepeat; ++i) utf8 += once;
  const std::string cp1252 = bench::ToCp1252(utf8);
  const std::vector<std::string> blocks = bench::CutIntoBlocks(cp1252, kBlockSize);
  const std::string utf8Path = WriteTempFile(utf8);
  const std::string emptyPath = WriteTempFile("");
  if (utf8Path.empty() || emptyPath.empty()) {
    std::fprintf(stderr, "text_bench: cannot write the text to /tmp\n");
    return 1;
  }

  std::string error;
  PluginChecker plugin;
  EngineChecker engine;
  if (!plugin.Open(&error) || !engine.Open(&error)) {
    std::fprintf(stderr, "text_bench: %s\n", error.c_str());
    return 1;
  }
  plugin.SetText(cp1252);
  std::vector<Peer> peers = {
      {"hunspell -l", {"hunspell", "-d", "en_US", "-i", "utf-8", "-l"}, kSlowPeerRuns},
      {"aspell list", {"aspell", "-l", "en_US", "--encoding=utf-8", "list"}, kRuns},
  };

  std::printf("text: %s x%d: %zu bytes in UTF-8, %zu in code page 1252\n", textPath.c_str(), kTextRepeat,
              utf8.size(), cp1252.size());
  std::printf("CPU time, best of %d runs (hunspell %d); peers' start-up taken off\n\n", kRuns, kSlowPeerRuns);
  std::fflush(stdout);

  for (Peer& peer : peers) {
    if (!runPeers) break;
    ChildRun counted = RunChild(peer.argv, utf8Path, true);
    peer.ok = counted.ok;
    peer.reports = counted.lines;
  }
  double pluginBest = 1e300;
  double engineBest = 1e300;
  long pluginReports = 0;
  long engineReports = 0;
  for (int run = 0; run < kRuns; ++run) {
    double start = CpuSeconds();
    if (runPlugin) pluginReports = plugin.Check();
    pluginBest = std::min(pluginBest, CpuSeconds() - start);
    start = CpuSeconds();
    if (runEngine) engineReports = engine.Check(blocks);
    engineBest = std::min(engineBest, CpuSeconds() - start);
    for (Peer& peer : peers) {
      if (!peer.ok || !runPeers || run >= peer.runs) continue;
      ChildRun timed = RunChild(peer.argv, utf8Path, false);
      ChildRun empty = RunChild(peer.argv, emptyPath, false);
      peer.ok = timed.ok && empty.ok;
      peer.best = std::min(peer.best, timed.cpuSeconds);
      peer.startUp = std::min(peer.startUp, empty.cpuSeconds);
    }
  }
  unlink(utf8Path.c_str());
  unlink(emptyPath.c_str());

  const double pluginRate = MegabytesPerSecond(cp1252.size(), pluginBest);
  std::printf("%-34s %8s %10s\n", "", "MB/s", "reports");
  if (runPlugin) std::printf("%-34s %8.1f %10ld\n", "TIRVAK + reference host", pluginRate, pluginReports);
  if (runEngine) {
    std::printf("%-34s %8.1f %10ld\n", "engine block check alone", MegabytesPerSecond(cp1252.size(), engineBest),
                engineReports);
  }
  double aspellRate = 0;
  for (const Peer& peer : peers) {
    if (!runPeers) break;
    if (!peer.ok) {
      std::printf("%-34s %8s   (not installed? see scripts/install-deps)\n", peer.name.c_str(), "-");
      continue;
    }
    const double net = MegabytesPerSecond(utf8.size(), peer.best - peer.startUp);
    std::printf("%-34s %8.1f %10ld   (start-up %.0f ms taken off; %.1f MB/s with it)\n", peer.name.c_str(), net,
                peer.reports, peer.startUp * 1e3, MegabytesPerSecond(utf8.size(), peer.best));
    if (peer.name == "aspell list") aspellRate = net;
  }
  if (runPlugin) {
    std::printf("\ntext handed back: %zu bytes, %s\n", plugin.closedLength(), plugin.changed() ? "changed" : "unchanged");
  }
  if (runPlugin && aspellRate > 0) std::printf("TIRVAK / aspell: %.2f (target: at least 2)\n", pluginRate / aspellRate);
  return 0;
}
