// Compressed lexicon lookups over the words of a long real English text (the
// Jargon File, Debian package jargon-text), with the American lexicon that
// the build compiles from the word forms of Debian's hunspell-en-us.
//
//   build/bin/clex_bench                      (TIRVAK_BENCH_TEXT=FILE for another UTF-8 text)
//
// Prints the lexicon's size per word beside that of its words as a plain
// sorted list (one a line, no repeats), the share of
// text words found, then ns per CLex_Find with budget 0 and with 64 KB, the
// time to open, and a sorted std::vector<std::string> searched with
// std::binary_search as a peer figure for the same words.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "lexicon/clex.h"
#include "lexicon/clex_internal.h"
#include "tools/lexc/word_list.h"

namespace {

const std::string kLexicon = std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
const char* const kWordList = TIRVAK_AMERICAN_LIST;

std::vector<std::string> textWords;
std::vector<std::string> sortedList;

long FileSize(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  return size;
}

void BM_Find(benchmark::State& state) {
  CLex lex{};
  if (CLex_Open(kLexicon.c_str(), static_cast<uint32_t>(state.range(0)), &lex) != 0) {
    state.SkipWithError("cannot open the lexicon");
    return;
  }
  bool caseSensitive = state.range(1) != 0;
  std::size_t i = 0;
  int64_t found = 0;
  for (auto _ : state) {
    found += CLex_Find(&lex, textWords[i].c_str(), caseSensitive) == kCLexFound;
    if (++i == textWords.size()) i = 0;
  }
  state.counters["found%"] =
      100.0 * static_cast<double>(found) / static_cast<double>(state.iterations());
  CLex_Close(&lex);
}
BENCHMARK(BM_Find)
    ->ArgNames({"budget", "caseSensitive"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({64 * 1024, 1})
    ->Args({64 * 1024, 0});

void BM_SortedVectorPeer(benchmark::State& state) {
  std::size_t i = 0;
  int64_t found = 0;
  for (auto _ : state) {
    found += std::binary_search(sortedList.begin(), sortedList.end(), textWords[i]);
    if (++i == textWords.size()) i = 0;
  }
  state.counters["found%"] =
      100.0 * static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SortedVectorPeer);

void BM_Open(benchmark::State& state) {
  for (auto _ : state) {
    CLex lex{};
    if (CLex_Open(kLexicon.c_str(), 0, &lex) != 0) state.SkipWithError("cannot open the lexicon");
    CLex_Close(&lex);
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string textPath = bench::BenchTextPath();
  textWords = bench::TextWords(bench::ReadText(textPath));
  lexc::WordList list;
  std::string error;
  if (textWords.empty() ||
      !lexc::ReadWordList(kWordList, lexc::ListEncoding::kUtf8, &list, &error)) {
    std::fprintf(
        stderr, "clex_bench: needs %s (jargon-text) and %s (built with the lexicon): run scripts/install-deps\n",
        textPath.c_str(), kWordList);
    return 1;
  }
  sortedList = list.words;
  std::sort(sortedList.begin(), sortedList.end());
  // unmunch lists some forms more than once; the lexicon holds each once.
  sortedList.erase(std::unique(sortedList.begin(), sortedList.end()), sortedList.end());

  long lexiconBytes = FileSize(kLexicon);
  long listBytes = 0;
  for (const std::string& word : sortedList) listBytes += static_cast<long>(word.size()) + 1;
  std::printf("text: %s, %zu words\n", textPath.c_str(), textWords.size());
  std::printf("lexicon: %s, %ld bytes, %zu words: %.2f bytes per word\n", kLexicon.c_str(),
              lexiconBytes, sortedList.size(),
              static_cast<double>(lexiconBytes) / static_cast<double>(sortedList.size()));
  std::printf("as a plain list (%s without repeats): %ld bytes: %.2f bytes per word (lexicon/list %.3f)\n", kWordList,
              listBytes, static_cast<double>(listBytes) / static_cast<double>(sortedList.size()),
              static_cast<double>(lexiconBytes) / static_cast<double>(listBytes));
  // One pass over the text with the small budget: how often a lookup has to
  // read its segment from the file.
  for (uint32_t budget : {0u, 64u * 1024}) {
    CLex lex{};
    if (CLex_Open(kLexicon.c_str(), budget, &lex) != 0) return 1;
    uint64_t loads = 0;
    uint64_t bytes = 0;
    uint64_t found = 0;
    for (const std::string& word : textWords) {
      uint8_t key[3];
      ClexKeyOf(word.c_str(), key);
      int32_t index = word.size() < 3 ? -1 : ClexFindSegment(&lex, key);
      bool cold = index >= 0 && lex.segments[index]->data == nullptr;
      found += CLex_Find(&lex, word.c_str(), true) == kCLexFound;
      if (cold && lex.segments[index]->data != nullptr) {
        ++loads;
        bytes += lex.segments[index]->size;
      }
    }
    std::printf(
        "budget %u: %.4f segment loads per case-sensitive find (%.0f bytes each), %.2f%% found\n",
        budget, static_cast<double>(loads) / static_cast<double>(textWords.size()),
        loads == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(loads),
        100.0 * static_cast<double>(found) / static_cast<double>(textWords.size()));
    CLex_Close(&lex);
  }
  std::fflush(stdout);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
