// Cost of one score: the suggestion search scores every candidate of every
// segment it reads, so these two functions set the pace of a suggestion.
#include <benchmark/benchmark.h>

#include "suggest/phonetic.h"
#include "suggest/typo_score.h"

namespace {

// Misspellings against the kind of candidates a search meets: near ones,
// unrelated ones, and ones of very different length.
const char* const kPairs[][2] = {
    {"recieve", "receive"},     {"hte", "the"},          {"fone", "phone"},
    {"inthe", "in the"},        {"cafe", "caf\xE9"},     {"nite", "night"},
    {"acommodate", "accommodate"}, {"definately", "definitely"}, {"seperate", "separate"},
    {"wierd", "weird"},         {"recieve", "relieve"},  {"recieve", "xylophone"},
    {"a", "internationalisation"}, {"supercalifragilistic", "super"},
};
constexpr size_t kPairCount = sizeof kPairs / sizeof kPairs[0];

template <int16_t (*Score)(const char*, const char*)>
void BM_Score(benchmark::State& state) {
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Score(kPairs[k][0], kPairs[k][1]));
    if (++k == kPairCount) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Score<typoScore>)->Name("typoScore");
BENCHMARK(BM_Score<phoneticScore>)->Name("phoneticScore");

}  // namespace
