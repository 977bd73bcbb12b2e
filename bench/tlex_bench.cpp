// Text lexicon speed: lookups and insertions in a list of 100,000 words, and
// adding one word to a dictionary file of 100,000 words with the file kept in
// step (lock, change test, rewrite of the whole file, flush to disk, rename).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/char_class.h"
#include "lexicon/tlex.h"
#include "lexicon/tlex_file.h"

namespace {

constexpr int kWords = 100000;

// Distinct words of 4 to 12 letters, a tenth of them capitalised, in random
// order.
std::vector<std::string> MakeWords(int count, unsigned seed, const char* prefix = "") {
  std::mt19937 random(seed);
  std::vector<std::string> words;
  words.reserve(count);
  for (int i = 0; i < count; ++i) {
    std::string word = prefix;
    int length = 4 + static_cast<int>(random() % 9);
    for (int k = 0; k < length; ++k) word += static_cast<char>('a' + random() % 26);
    if (random() % 10 == 0) word[0] = static_cast<char>(ToUpper(static_cast<unsigned char>(word[0])));
    word += std::to_string(i);  // distinct
    words.push_back(word);
  }
  return words;
}

struct Lexicon {
  explicit Lexicon(const std::vector<std::string>& words) {
    for (const std::string& word : words) TLex_Append(&lex, word.c_str(), 'i', nullptr);
    TLex_SortEntries(&lex);
  }
  ~Lexicon() { TLex_Close(&lex); }
  TLex lex{};
};

const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = MakeWords(kWords, 1);
  return words;
}

// Words that are in the list, in a random order, for lookups.
std::vector<std::string> Probes(bool upperCase) {
  std::mt19937 random(2);
  std::vector<std::string> probes;
  for (int i = 0; i < 4096; ++i) {
    std::string word = Words()[random() % kWords];
    if (upperCase) {
      for (char& c : word) c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
    }
    probes.push_back(word);
  }
  return probes;
}

void BM_FindExact(benchmark::State& state) {
  Lexicon list(Words());
  std::vector<std::string> probes = Probes(false);
  size_t i = 0;
  char other[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        TLex_Find(&list.lex, probes[i++ % probes.size()].c_str(), 1, other, sizeof other));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindExact);

void BM_FindExactAbsent(benchmark::State& state) {
  Lexicon list(Words());
  std::vector<std::string> probes = MakeWords(4096, 3, "zz");
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TLex_Find(&list.lex, probes[i++ % probes.size()].c_str(), 1, nullptr, 0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindExactAbsent);

// A case-folded lookup scans from the start: a word in capitals is found on
// average halfway, an absent word after the whole list.
void BM_FindFolded(benchmark::State& state) {
  Lexicon list(Words());
  std::vector<std::string> probes = Probes(true);
  size_t i = 0;
  char other[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        TLex_Find(&list.lex, probes[i++ % probes.size()].c_str(), 0, other, sizeof other));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindFolded);

void BM_FindFoldedAbsent(benchmark::State& state) {
  Lexicon list(Words());
  std::vector<std::string> probes = MakeWords(4096, 3, "zz");
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TLex_Find(&list.lex, probes[i++ % probes.size()].c_str(), 0, nullptr, 0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindFoldedAbsent);

// One insertion and one removal of a new word, so the list stays at 100,000.
void BM_InsertAndRemove(benchmark::State& state) {
  Lexicon list(Words());
  std::vector<std::string> fresh = MakeWords(4096, 4, "q");
  size_t i = 0;
  for (auto _ : state) {
    const char* word = fresh[i++ % fresh.size()].c_str();
    TLex_Insert(&list.lex, word, 'i', nullptr);
    TLex_Remove(&list.lex, word);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertAndRemove);

// Filling an empty list with 100,000 words in random order, one insertion at
// a time; the figure per item is one insertion.
void BM_InsertIntoGrowingList(benchmark::State& state) {
  for (auto _ : state) {
    TLex lex{};
    for (const std::string& word : Words()) TLex_Insert(&lex, word.c_str(), 'i', nullptr);
    benchmark::DoNotOptimize(lex.entries.count);
    TLex_Close(&lex);
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_InsertIntoGrowingList)->Unit(benchmark::kMillisecond);

// A dictionary file of 100,000 words in a scratch directory.
class DictionaryFile {
 public:
  DictionaryFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tlex-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    path_ = dir_ + "/bench.tlx";
    TLex lex{};
    TLex_Create(path_.c_str(), 0x616d, &lex);
    std::vector<std::string> sorted = Words();
    std::sort(sorted.begin(), sorted.end());  // so that each add appends
    for (const std::string& word : sorted) TLex_Add(&lex, word.c_str(), 'i', nullptr, 0);
    TLex_Add(&lex, sorted[0].c_str(), 'i', nullptr, 1);
    TLex_Close(&lex);
  }
  ~DictionaryFile() { std::filesystem::remove_all(dir_); }
  const char* path() const { return path_.c_str(); }

 private:
  std::string dir_;
  std::string path_;
};

// The usual case: nobody else changed the file since this process wrote it.
void BM_AddWithUpdateFile(benchmark::State& state) {
  DictionaryFile file;
  TLex lex{};
  TLex_Open(file.path(), &lex);
  std::vector<std::string> fresh = MakeWords(100000, 5, "n");
  size_t i = 0;
  for (auto _ : state) {
    if (TLex_Add(&lex, fresh[i++ % fresh.size()].c_str(), 'i', nullptr, 1) != 0) {
      state.SkipWithError("TLex_Add failed");
    }
  }
  TLex_Close(&lex);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddWithUpdateFile)->Unit(benchmark::kMillisecond);

// Two lists of one file take turns, as two processes would: every add first
// reads the whole file the other one wrote.
void BM_AddWithUpdateFileAfterAnotherWriter(benchmark::State& state) {
  DictionaryFile file;
  TLex lists[2] = {};
  TLex_Open(file.path(), &lists[0]);
  TLex_Open(file.path(), &lists[1]);
  std::vector<std::string> fresh = MakeWords(100000, 6, "m");
  size_t i = 0;
  for (auto _ : state) {
    TLex* lex = &lists[i % 2];
    if (TLex_Add(lex, fresh[i++ % fresh.size()].c_str(), 'i', nullptr, 1) != 0) {
      state.SkipWithError("TLex_Add failed");
    }
  }
  TLex_Close(&lists[0]);
  TLex_Close(&lists[1]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddWithUpdateFileAfterAnotherWriter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
