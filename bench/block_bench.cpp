// The block check over a long real English text (the Jargon File, Debian
// package jargon-text) with the American lexicon that the build compiles:
// the text is fed in blocks of at most 1,024 bytes, as the block commands
// feed sentences, and the check moves on after each word it reports.
//
//   build/bin/block_bench                      (TIRVAK_BENCH_TEXT=FILE for another UTF-8 text)
//
// Prints MB/s of TALV_CheckBlock and, beside it, MB/s of stepping through
// the same blocks word by word without checking (TALV_GetBlockWord and
// TALV_NextBlockWord): the share of the time that the block itself takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "engine/char_class.h"
#include "tirvak/talv.h"

namespace {

const std::string kLexicon = std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
constexpr size_t kBlockSize = 1024;

std::vector<std::string> pieces;  // the text in blocks of at most kBlockSize bytes
size_t textBytes = 0;
int16_t session = -1;

void SetRate(benchmark::State& state, uint64_t reports) {
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(textBytes) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
  state.counters["reports"] = static_cast<double>(reports);
}

void BM_CheckBlock(benchmark::State& state) {
  char buffer[kBlockSize];
  char word[64];
  char other[64];
  uint64_t reports = 0;
  for (auto _ : state) {
    reports = 0;
    for (const std::string& piece : pieces) {
      std::memcpy(buffer, piece.data(), piece.size());
      int16_t block = TALV_OpenBlock(session, buffer, static_cast<uint32_t>(piece.size()),
                                     kBlockSize, 0);
      for (;;) {
        int16_t result = TALV_CheckBlock(session, block, word, sizeof word, other, sizeof other);
        if (result < 0 || result == CHECK_END_OF_BLOCK) break;
        ++reports;
        if (TALV_NextBlockWord(session, block) < 0) break;
      }
      TALV_CloseBlock(session, block);
    }
  }
  SetRate(state, reports);
}
BENCHMARK(BM_CheckBlock)->Unit(benchmark::kMillisecond);

void BM_StepWords(benchmark::State& state) {
  char buffer[kBlockSize];
  char word[64];
  uint64_t words = 0;
  for (auto _ : state) {
    words = 0;
    for (const std::string& piece : pieces) {
      std::memcpy(buffer, piece.data(), piece.size());
      int16_t block = TALV_OpenBlock(session, buffer, static_cast<uint32_t>(piece.size()),
                                     kBlockSize, 0);
      while (TALV_GetBlockWord(session, block, word, sizeof word) >= 0) {
        ++words;
        if (TALV_NextBlockWord(session, block) < 0) break;
      }
      TALV_CloseBlock(session, block);
    }
  }
  SetRate(state, 0);
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_StepWords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string textPath = bench::BenchTextPath();
  std::string text = bench::ToCp1252(bench::ReadText(textPath));
  session = TALV_OpenSession();
  int16_t lex = session >= 0 ? TALV_OpenLex(session, kLexicon.c_str(), 0) : -1;
  if (text.empty() || lex < 0) {
    std::fprintf(stderr, "block_bench: needs %s (jargon-text) and %s: run scripts/install-deps "
                 "and build the lexicons\n", textPath.c_str(), kLexicon.c_str());
    return 1;
  }
  pieces = bench::CutIntoBlocks(text, kBlockSize);
  textBytes = text.size();
  std::printf("text: %s, %zu bytes in %zu blocks of at most %zu bytes\n", textPath.c_str(),
              textBytes, pieces.size(), kBlockSize);
  std::printf("lexicon: %s; options 0x%lx\n", kLexicon.c_str(),
              static_cast<unsigned long>(TALV_NEW_SESSION_OPTIONS));
  std::fflush(stdout);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TALV_CloseSession(session);
  return 0;
}
