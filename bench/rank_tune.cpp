// Fits the weights of the ranking by usage (suggest/usage_weights.h) on the
// tuning half of the misspelling lists (bench/misspellings.h), never on the
// report half that bench/check_bench prints.
//
//   build-release/bin/rank_tune [rounds]
//
// For every pair of the tuning half whose correction the lexicon holds and
// whose typo it rejects, the candidates the search reaches at depth 34 are
// gathered once; each trial set of weights then ranks them as TALV_Suggest
// would with TALV_SUGGEST_BY_USAGE_OPT and default options, and the set that
// puts the correction first most often (then within the first five) wins.
// The search is a coordinate descent from the weights in usage_weights.h;
// it prints the rates as it goes and the best weights at the end.
// TIRVAK_BENCH_LEXICON names another lexicon than en_US1.CLX.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/misspellings.h"
#include "lexicon/clex.h"
#include "suggest/typo_score.h"
#include "suggest/usage_ranker.h"
#include "suggest/usage_weights.h"
#include "tirvak/talv.h"
#include "tools/lexc/word_list.h"

namespace {

constexpr int16_t kDepth = 34;
constexpr int32_t kKeep = 5;

struct Candidate {
  std::string text;
  uint32_t shared;
  int16_t usage;
};

struct Case {
  std::string typo;
  std::string correction;
  std::vector<Candidate> candidates;
};

// Only candidates within a few edits of the typo can ever be ranked near the
// top, whatever the trial weights: the rest are dropped as they are gathered,
// which keeps every trial quick.
constexpr int32_t kGatherBound = 2400;

struct Gathering {
  EditCost edits;
  std::vector<Candidate>* candidates;
};

uint32_t SharedPrefix(const std::string& a, const std::string& b) {
  uint32_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

void Gather(const CLexEntryView& entry, void* context) {
  auto* g = static_cast<Gathering*>(context);
  if (g->edits.Cost(entry.text, entry.length, entry.shared, kGatherBound) == kEditCostAbove) return;
  std::string text(entry.text, entry.length);
  uint32_t shared = g->candidates->empty() ? 0 : SharedPrefix(g->candidates->back().text, text);
  g->candidates->push_back({std::move(text), shared, entry.usage});
}

struct Rates {
  std::size_t first = 0;
  std::size_t topFive = 0;
  std::size_t total = 0;
  int64_t Objective() const { return 2 * static_cast<int64_t>(first) + static_cast<int64_t>(topFive); }
};

Rates Evaluate(const std::vector<Case>& cases, const UsageWeights& weights) {
  Rates rates;
  UsageRanker ranker;
  for (const Case& c : cases) {
    ranker.Begin(c.typo.c_str(), weights, kKeep);
    for (const Candidate& candidate : c.candidates) {
      ranker.Offer(candidate.text.c_str(), static_cast<uint32_t>(candidate.text.size()),
                   candidate.shared, candidate.usage);
    }
    const RankedCandidates& kept = ranker.kept();
    for (int32_t i = 0; i < kept.count(); ++i) {
      if (c.correction == kept[i].text) {
        rates.first += i == 0 ? 1 : 0;
        ++rates.topFive;
        break;
      }
    }
    ++rates.total;
  }
  return rates;
}

struct Knob {
  const char* name;
  int32_t UsageWeights::*field;
  int32_t step;
  int32_t least;
};

const Knob kKnobs[] = {
    {"substitute", &UsageWeights::substitute, 60, 50},
    {"neighbourKey", &UsageWeights::neighbourKey, 60, 50},
    {"letterPairCredit", &UsageWeights::letterPairCredit, 80, 0},
    {"changeOfCase", &UsageWeights::changeOfCase, 40, 1},
    {"changeOfAccent", &UsageWeights::changeOfAccent, 40, 1},
    {"extraLetter", &UsageWeights::extraLetter, 60, 50},
    {"extraNeighbourKey", &UsageWeights::extraNeighbourKey, 60, 50},
    {"doubledLetter", &UsageWeights::doubledLetter, 50, 20},
    {"missingLetter", &UsageWeights::missingLetter, 60, 50},
    {"undoubledLetter", &UsageWeights::undoubledLetter, 50, 20},
    {"transposition", &UsageWeights::transposition, 50, 20},
    {"separator", &UsageWeights::separator, 50, 20},
    {"firstLetter", &UsageWeights::firstLetter, 60, 0},
    {"samePhoneticCode", &UsageWeights::samePhoneticCode, 40, 0},
    {"unlistedBucket", &UsageWeights::unlistedBucket, 10, 0},
};

void Print(const char* label, const Rates& r) {
  std::printf("%s: first %.2f%%  top 5 %.2f%%  (%zu pairs)\n", label,
              100.0 * static_cast<double>(r.first) / static_cast<double>(r.total),
              100.0 * static_cast<double>(r.topFive) / static_cast<double>(r.total), r.total);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 4;
  const char* named = std::getenv("TIRVAK_BENCH_LEXICON");
  std::string lexicon = named != nullptr && named[0] != '\0'
                            ? std::string(named)
                            : std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
  CLex lex{};
  if (CLex_Open(lexicon.c_str(), 0, &lex) != 0) {
    std::fprintf(stderr, "rank_tune: cannot open %s\n", lexicon.c_str());
    return 1;
  }
  std::vector<std::string> problems;
  std::vector<bench::MisspellingList> lists = bench::ReadMisspellingLists(&problems);
  for (const std::string& p : problems) std::fprintf(stderr, "rank_tune: needs %s\n", p.c_str());
  if (!problems.empty()) return 1;

  std::vector<Case> cases;
  std::unordered_set<std::string> seen;
  std::size_t candidates = 0;
  CLexScorer scorers[] = {typoScore};
  for (const bench::MisspellingList& list : lists) {
    for (const bench::Misspelling& m : list.pairs) {
      if (bench::HalfOf(m.typo) != bench::Half::kTune || !seen.insert(m.typo).second) continue;
      Case c;
      std::string reason;
      if (!lexc::Utf8ToCp1252(m.typo, &c.typo, &reason) ||
          !lexc::Utf8ToCp1252(m.correction, &c.correction, &reason)) {
        continue;
      }
      if (CLex_Find(&lex, c.correction.c_str(), false) != kCLexFound ||
          CLex_Find(&lex, c.typo.c_str(), false) == kCLexFound) {
        continue;
      }
      Gathering gathering{EditCost{}, &c.candidates};
      gathering.edits.Begin(c.typo.c_str(), kUsageWeights);
      CLex_SuggestEntries(&lex, c.typo.c_str(), kDepth, scorers, 1, Gather, &gathering);
      candidates += c.candidates.size();
      cases.push_back(std::move(c));
    }
  }
  std::printf("lexicon %s: %zu tuning pairs, %.0f candidates within reach each on average\n", lexicon.c_str(),
              cases.size(), static_cast<double>(candidates) / static_cast<double>(cases.size()));

  UsageWeights best = kUsageWeights;
  Rates bestRates = Evaluate(cases, best);
  Print("start", bestRates);
  std::vector<int32_t> steps;
  for (const Knob& knob : kKnobs) steps.push_back(knob.step);
  for (int round = 0; round < rounds; ++round) {
    bool moved = false;
    for (std::size_t k = 0; k < std::size(kKnobs); ++k) {
      const Knob& knob = kKnobs[k];
      for (int direction : {1, -1}) {
        for (;;) {
          UsageWeights trial = best;
          trial.*knob.field += direction * steps[k];
          if (trial.*knob.field < knob.least) break;
          Rates rates = Evaluate(cases, trial);
          if (rates.Objective() <= bestRates.Objective()) break;
          best = trial;
          bestRates = rates;
          moved = true;
          std::printf("  %s = %d: ", knob.name, best.*knob.field);
          Print("", rates);
        }
      }
    }
    std::printf("round %d done\n", round + 1);
    if (!moved) {
      for (int32_t& step : steps) step = std::max(step / 2, 5);
    }
  }
  Print("best", bestRates);
  for (const Knob& knob : kKnobs) std::printf("    .%s = %d,\n", knob.name, best.*knob.field);
  CLex_Close(&lex);
  return 0;
}
