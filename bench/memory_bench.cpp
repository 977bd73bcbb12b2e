// Peak memory of checking a long English text with the American compressed
// lexicon under a 64 KB segment budget, beside the same check without a
// budget.
//
//   build/bin/memory_bench              (TIRVAK_BENCH_TEXT=FILE for another UTF-8 text)
//
// A child process writes the text's words to a scratch file; each
// configuration then runs in a fresh process (this program with --check)
// that reads them one line at a time, so that its peak resident set
// (getrusage's ru_maxrss, which a process inherits from the one that started
// it) holds the program, the engine and the lexicon, never the text. Every word
// goes through TALV_CheckWord, and the first 500 misspelled ones through
// TALV_Suggest (depth 20, 10 suggestions), which loads many more segments.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "bench/bench_text.h"
#include "tirvak/talv.h"

namespace {

const std::string kLexicon = std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
constexpr int kSuggestedWords = 500;
// The bound the whole checking process stays within under the 64 KB budget:
// the program and its libraries (about 2.5 MB), the lexicon's index (about
// 0.5 MB for the American lexicon's segments, with the 128 KB table of key
// pairs), at most 64 KB of segments with their jump tables, the session's
// memo of recent checks (544 KB with its table of longer words, made at the
// first check) and the check's buffers.
constexpr long kBoundKb = 4608;

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

// The child: checks the words of wordsPath under budget and prints one line.
int Check(const char* wordsPath, uint32_t budget) {
  long atStart = PeakRssKb();
  int16_t session = TALV_OpenSession();
  int16_t lex = TALV_OpenLex(session, kLexicon.c_str(), budget);
  if (lex < 0) {
    std::fprintf(stderr, "memory_bench: cannot open %s (%d)\n", kLexicon.c_str(), lex);
    return 1;
  }
  long afterOpen = PeakRssKb();
  std::FILE* words = std::fopen(wordsPath, "rb");
  if (words == nullptr) return 1;
  char line[256];
  long checked = 0;
  long misspelled = 0;
  char other[64];
  char suggestions[64 * 10 + 1];
  int16_t scores[10];
  while (std::fgets(line, sizeof line, words) != nullptr) {
    line[std::strcspn(line, "\n")] = '\0';
    ++checked;
    if ((TALV_CheckWord(session, line, other, sizeof other) & CHECK_MISSPELLED) == 0) continue;
    if (++misspelled <= kSuggestedWords) {
      TALV_Suggest(session, line, 20, suggestions, sizeof suggestions, scores, 10);
    }
  }
  std::fclose(words);
  long afterCheck = PeakRssKb();
  TALV_CloseSession(session);
  std::printf("budget %6u: %ld words, %ld misspelled; peak RSS %ld KB at start, %ld KB after "
              "opening, %ld KB after checking: the lexicon and the check added %ld KB\n",
              budget, checked, misspelled, atStart, afterOpen, afterCheck, afterCheck - atStart);
  if (budget == 64 * 1024) {
    std::printf("bound %ld KB: peak %ld KB is %.0f%% of it%s\n", kBoundKb, afterCheck,
                100.0 * static_cast<double>(afterCheck) / static_cast<double>(kBoundKb),
                afterCheck <= kBoundKb ? "" : " (ABOVE THE BOUND)");
  }
  return 0;
}

// Writes the words of the text, one a line; false when there is no text.
bool WriteWords(const std::string& textPath, const std::string& wordsPath) {
  std::vector<std::string> words = bench::TextWords(bench::ReadText(textPath));
  std::FILE* out = std::fopen(wordsPath.c_str(), "wb");
  if (words.empty() || out == nullptr) return false;
  for (const std::string& w : words) std::fprintf(out, "%s\n", w.c_str());
  return std::fclose(out) == 0;
}

bool RunChild(const std::function<int()>& body) {
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--check") == 0) {
    return Check(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
  }
  std::string textPath = bench::BenchTextPath();
  std::string wordsPath =
      (std::filesystem::temp_directory_path() / ("memory_bench." + std::to_string(getpid())))
          .string();
  if (!RunChild([&] { return WriteWords(textPath, wordsPath) ? 0 : 1; })) {
    std::fprintf(stderr, "memory_bench: needs %s (jargon-text): run scripts/install-deps\n",
                 textPath.c_str());
    return 1;
  }
  std::printf("text: %s; lexicon %s\n", textPath.c_str(), kLexicon.c_str());
  bool ok = true;
  for (const char* budget : {"65536", "0"}) {
    ok = RunChild([&] {
      execl("/proc/self/exe", argv[0], "--check", wordsPath.c_str(), budget,
            static_cast<char*>(nullptr));
      return 127;
    }) && ok;
  }
  std::filesystem::remove(wordsPath);
  return ok ? 0 : 1;
}
