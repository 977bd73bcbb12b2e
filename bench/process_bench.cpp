// tirvak as users meet it, a whole process per run, beside Aspell (Debian
// packages aspell and aspell-en, benchmark only) on the same input:
//
//   process_bench startup [RUNS]   `echo word | tirvak list` against
//                                  `aspell -d en_US list` (20 runs)
//   process_bench pipe [LINES] [RUNS]
//                                  LINES lines of one misspelled word each
//                                  through `tirvak -a` against `aspell -a`,
//                                  every line answered with its full
//                                  suggestion list (10,000 lines, 5 runs)
//   process_bench list [TEXT|long] [RUNS]
//                                  `tirvak list` against `aspell -d en_US
//                                  list` on the Jargon File, four times over
//                                  for "long" (6.7 MB), or TEXT (11 runs):
//                                  timed to the microsecond, where a shell's
//                                  `time` counts hundredths
//
// The two programs take turns, run for run, and which goes first alternates,
// so that a busy moment of the shared machine falls on both alike. Printed:
// the median wall and processor milliseconds of each, and tirvak's time as a
// share of Aspell's, both as the ratio of the medians and as the median of
// the paired ratios.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "misspellings.h"

namespace {

struct Timing {
  double wallMs;
  double cpuMs;
};

// Runs argv with stdin from inputPath and stdout to /dev/null; exits the
// bench when the program cannot be run or fails for another reason than
// having found misspellings (status 1).
Timing RunOnce(const std::vector<std::string>& argv, const std::string& inputPath) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("process_bench: fork");
    std::exit(2);
  }
  if (pid == 0) {
    int in = open(inputPath.c_str(), O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("process_bench: wait4");
    std::exit(2);
  }
  auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
    std::fprintf(stderr, "process_bench: %s failed (status %d)\n", argv[0].c_str(), status);
    std::exit(2);
  }
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The tirvak program of this build.
std::string TirvakProgram() { return TIRVAK_PROGRAM_FILE; }

void Compare(const char* title, const std::vector<std::string>& tirvak,
             const std::vector<std::string>& aspell, const std::string& input, int runs, double target) {
  // One untimed run each brings the programs and lexicons into the cache.
  RunOnce(tirvak, input);
  RunOnce(aspell, input);
  std::vector<double> wall[2], cpu[2], wallRatio, cpuRatio;
  for (int i = 0; i < runs; ++i) {
    Timing t[2];
    int first = i % 2;
    t[first] = RunOnce(first == 0 ? tirvak : aspell, input);
    t[1 - first] = RunOnce(first == 0 ? aspell : tirvak, input);
    for (int k = 0; k < 2; ++k) {
      wall[k].push_back(t[k].wallMs);
      cpu[k].push_back(t[k].cpuMs);
    }
    wallRatio.push_back(t[0].wallMs / std::max(t[1].wallMs, 1e-3));
    cpuRatio.push_back(t[0].cpuMs / std::max(t[1].cpuMs, 1e-3));
  }
  std::printf("%s, median of %d paired runs\n", title, runs);
  std::printf("  %-8s %10s %10s\n", "program", "wall_ms", "cpu_ms");
  const char* names[2] = {"tirvak", "aspell"};
  for (int k = 0; k < 2; ++k) std::printf("  %-8s %10.2f %10.2f\n", names[k], Median(wall[k]), Median(cpu[k]));
  std::printf("  tirvak / aspell: wall %.2f (paired %.2f), cpu %.2f (paired %.2f)   (target: at most %.2f)\n",
              Median(wall[0]) / std::max(Median(wall[1]), 1e-3), Median(wallRatio),
              Median(cpu[0]) / std::max(Median(cpu[1]), 1e-3), Median(cpuRatio), target);
}

std::string TempPath() {
  char path[] = "/tmp/process_bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    std::perror("process_bench: mkstemp");
    std::exit(2);
  }
  close(fd);
  return path;
}

bool IsPlainWord(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

int Startup(int runs) {
  std::string input = TempPath();
  std::ofstream(input) << "word\n";
  Compare("startup: echo word | tirvak list, against aspell -d en_US list", {TirvakProgram(), "list"},
          {"aspell", "-d", "en_US", "list"}, input, runs, 1.0);
  std::remove(input.c_str());
  return 0;
}

int Pipe(int lines, int runs) {
  std::vector<std::string> problems;
  std::vector<std::string> typos;
  for (const bench::MisspellingList& list : bench::ReadMisspellingLists(&problems)) {
    for (const bench::Misspelling& pair : list.pairs) {
      if (IsPlainWord(pair.typo)) typos.push_back(pair.typo);
    }
  }
  for (const std::string& p : problems) std::fprintf(stderr, "process_bench: %s\n", p.c_str());
  if (typos.empty()) {
    std::fprintf(stderr, "process_bench: no misspellings to send\n");
    return 2;
  }
  std::string input = TempPath();
  {
    std::ofstream out(input);
    for (int i = 0; i < lines; ++i) out << typos[static_cast<std::size_t>(i) % typos.size()] << '\n';
  }
  char title[160];
  std::snprintf(title, sizeof title, "pipe: %d lines of one misspelled word through tirvak -a, against aspell -a",
                lines);
  Compare(title, {TirvakProgram(), "-a"}, {"aspell", "-d", "en_US", "-a"}, input, runs, 0.5);
  std::remove(input.c_str());
  return 0;
}

int List(const std::string& which, int runs) {
  std::string input = which;
  bool made = which.empty() || which == "long";
  if (made) {
    input = TempPath();
    int copies = which == "long" ? 4 : 1;
    std::string command = "for i in $(seq " + std::to_string(copies) +
                          "); do zcat /usr/share/doc/jargon-text/jargon.txt.gz; done > " + input;
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "process_bench: the Jargon File (Debian package jargon-text) is missing\n");
      std::remove(input.c_str());
      return 2;
    }
  }
  std::ifstream in(input, std::ios::binary | std::ios::ate);
  if (!in) {
    std::fprintf(stderr, "process_bench: cannot read %s\n", input.c_str());
    return 2;
  }
  auto bytes = static_cast<long long>(in.tellg());
  // At least 1.5 times Aspell's MB/s on the Jargon File, twice on a long text.
  double target = which == "long" ? 0.5 : 1 / 1.5;
  char title[512];
  std::snprintf(title, sizeof title, "list: tirvak list against aspell list on %s (%lld bytes)",
                made ? (which == "long" ? "the Jargon File four times over" : "the Jargon File") : input.c_str(),
                bytes);
  Compare(title, {TirvakProgram(), "list"}, {"aspell", "-d", "en_US", "list"}, input, runs, target);
  std::printf("  (tirvak's MB/s as a multiple of Aspell's is the inverse of the time share)\n");
  if (made) std::remove(input.c_str());
  return 0;
}

int Number(const char* text, int fallback) {
  int value = text != nullptr ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "startup") return Startup(Number(argc > 2 ? argv[2] : nullptr, 20));
  if (mode == "pipe") return Pipe(Number(argc > 2 ? argv[2] : nullptr, 10000), Number(argc > 3 ? argv[3] : nullptr, 5));
  if (mode == "list") {
    std::string which = argc > 2 ? argv[2] : "";
    return List(which, Number(argc > 3 ? argv[3] : nullptr, 11));
  }
  std::fprintf(stderr, "usage: process_bench startup [RUNS] | pipe [LINES] [RUNS] | list [TEXT|long] [RUNS]\n");
  return 2;
}
