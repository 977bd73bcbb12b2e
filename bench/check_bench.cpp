// tirvak's word check and suggestions beside three open-source spelling
// checkers, Hunspell, nuspell and Aspell, run in this one process on the same
// words.
//
//   build/bin/check_bench [check] [suggest] [quality] [pair]
//
// prints the tables named (all four when none is), over the Jargon File
// (jargon-text) or the UTF-8 text that TIRVAK_BENCH_TEXT names.
//
// tirvak is set up as the plug-in holds it: a session with its default
// options, an empty in-memory text lexicon in slot 0 and the American
// compressed lexicon behind it, built from the word forms of the dictionary
// the peers load (or the lexicon file TIRVAK_BENCH_LEXICON names). Its suggestions
// are ranked as specified (by similarity) or, with TALV_SUGGEST_BY_USAGE_OPT,
// by usage. Hunspell and nuspell load Debian's en_US dictionary
// (hunspell-en-us), Aspell its en_US dictionary (aspell-en). tirvak gets code
// page 1252, the peers the same words in UTF-8.
//
//   1. check:   ns per word over every word of the text, best of several
//               passes, the checkers taking turns so that a busy machine
//               slows them alike; then the words Hunspell accepts and
//               tirvak does not. Then the same over each distinct word of
//               the text once, tirvak's memo of recent checks outdated
//               before every pass, so that no check is remembered.
//   2. suggest: ms of processor time per misspelled word at each tirvak
//               depth, both rankings, and for the peers, taking turns word
//               by word.
//   3. quality: for each list of real misspellings (Wikipedia's and
//               codespell's, bench/misspellings.h), on its report half: the
//               pairs whose correction every checker accepts and whose typo
//               every checker rejects (so that all share the vocabulary),
//               how often the correction comes first, within the first
//               five, or anywhere in the list, and ms of processor time per word. For tirvak
//               also how often the correction survives the cut of the
//               suggestion command (a score of 50 or more, within 20 of the
//               first) and how many suggestions survive it. The checkers
//               take turns pair by pair here too.
//   4. pair:    the suggestion target alone: tirvak by usage at depth 34
//               against Aspell, only the two taking turns word by word, over
//               every eligible pair of each list's report half. Without the
//               other peers' work between its calls, Aspell finds more of its
//               data in the processor's caches than in tables 2 and 3.
// Hunspell and nuspell take a twentieth of a second per suggestion list, so
// tables 2 and 3 use fixed samples spread evenly over the pairs (200, and
// 1000 per list).
#include <hunspell/hunspell.hxx>
#include <nuspell/dictionary.hxx>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/aspell_speller.h"
#include "bench/bench_text.h"
#include "bench/misspellings.h"
#include "bench/timing.h"
#include "tirvak/talv.h"
#include "tools/lexc/word_list.h"

namespace {

const std::string kPeerDictionary = TIRVAK_PEER_DICTIONARY;

constexpr int kCheckPasses = 5;
constexpr std::size_t kSuggestSample = 200;
constexpr std::size_t kQualitySample = 1000;
constexpr int16_t kDepths[] = {0, 10, 20, 30, 34, 50, 100};
// The depth at which the ranking by usage is meant to run: every segment
// whose key shares two of its three letters with the word.
constexpr int16_t kUsageDepth = 34;
constexpr int16_t kCapacity = 10;
// The cut of the suggestion command: scores of 50 and more, within 20 of the
// first.
constexpr int kCutFloor = 50;
constexpr int kCutBelowFirst = 20;

std::string LexiconPath() {
  const char* named = std::getenv("TIRVAK_BENCH_LEXICON");
  if (named != nullptr && named[0] != '\0') return named;
  return std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
}

// One word in both encodings.
struct Word {
  std::string cp1252;
  std::string utf8;
};

struct Pair {
  Word typo;
  Word correction;
};

// A suggestion list; scores only from tirvak.
struct Suggestions {
  std::vector<std::string> texts;
  std::vector<int> scores;
};

using bench::CpuSecondsOf;
using bench::SecondsOf;

class Tirvak {
 public:
  bool Open(const std::string& lexicon, std::string* error) {
    session_ = TALV_OpenSession();
    if (session_ < 0) return Fail(error, "TALV_OpenSession", session_);
    int16_t rc = TALV_CreateLex(session_, nullptr, 0x7878);
    if (rc != 0) return Fail(error, "TALV_CreateLex", rc);
    rc = TALV_OpenLex(session_, lexicon.c_str(), 0);
    if (rc != 1) return Fail(error, ("TALV_OpenLex " + lexicon).c_str(), rc);
    return true;
  }
  ~Tirvak() {
    if (session_ >= 0) TALV_CloseSession(session_);
  }

  // The other word goes to a buffer, as a host that offers the lexicons'
  // changes has one.
  int16_t Check(const std::string& word) {
    return TALV_CheckWord(session_, word.c_str(), otherWord_, sizeof otherWord_);
  }
  bool Correct(const std::string& word) { return Check(word) == 0; }

  // Outdates the session's memo of recent checks, as any change of an option
  // does: the next checks are made afresh.
  void ForgetChecks() {
    TALV_SetOption(session_, TALV_SUGGEST_PHONETIC_OPT, TALV_GetOption(session_, TALV_SUGGEST_PHONETIC_OPT));
  }

  Suggestions Suggest(const std::string& word, int16_t depth, bool byUsage) {
    TALV_SetOption(session_, TALV_SUGGEST_BY_USAGE_OPT, byUsage ? 1 : 0);
    char buffer[64 * kCapacity + 1];
    int16_t scores[kCapacity];
    Suggestions list;
    if (TALV_Suggest(session_, word.c_str(), depth, buffer, sizeof buffer, scores, kCapacity) != 0)
      return list;
    for (const char* p = buffer; *p != '\0'; p += list.texts.back().size() + 1) {
      list.scores.push_back(scores[list.texts.size()]);
      list.texts.emplace_back(p);
    }
    return list;
  }

 private:
  static bool Fail(std::string* error, const char* what, int rc) {
    *error = std::string(what) + " failed with " + std::to_string(rc);
    return false;
  }

  int16_t session_ = -1;
  char otherWord_[64] = {};
};

// One of the checkers as the tables see it: code page 1252 words for tirvak,
// UTF-8 for the peers.
struct Checker {
  std::string name;
  int16_t depth;  // tirvak's suggestion depth; -1 for a peer
  std::function<bool(const Word&)> correct;
  std::function<Suggestions(const Word&)> suggest;
  bool usesCp1252;
  bool scored;  // the list carries scores on the suggestion command's scale
};

struct Peers {
  Hunspell* hunspell;
  const nuspell::Dictionary* nuspell;
  AspellChecker* aspell;
};

std::vector<Word> ToWords(const std::vector<std::string>& cp1252Words) {
  std::vector<Word> words;
  words.reserve(cp1252Words.size());
  for (const std::string& w : cp1252Words) {
    Word word{w, ""};
    if (lexc::Cp1252ToUtf8(w, &word.utf8)) words.push_back(std::move(word));
  }
  return words;
}

bool ToWord(const std::string& utf8, Word* word) {
  std::string reason;
  word->utf8 = utf8;
  return lexc::Utf8ToCp1252(utf8, &word->cp1252, &reason);
}

// count items spread evenly over the whole list (all of them when it is
// shorter), so that a sample is not the words of a few first letters.
template <class T>
std::vector<T> EvenSample(const std::vector<T>& all, std::size_t count) {
  if (all.size() <= count) return all;
  std::vector<T> sample;
  sample.reserve(count);
  for (std::size_t i = 0; i < count; ++i) sample.push_back(all[i * all.size() / count]);
  return sample;
}

double Percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

Suggestions Unscored(std::vector<std::string> texts) { return {std::move(texts), {}}; }

std::vector<Checker> AllCheckers(Tirvak& tirvak, const Peers& peers, bool byDepth) {
  std::vector<Checker> checkers;
  auto tirvakCorrect = [&tirvak](const Word& w) { return tirvak.Correct(w.cp1252); };
  std::vector<int16_t> depths = {kUsageDepth, 50};
  if (byDepth) depths.assign(std::begin(kDepths), std::end(kDepths));
  for (bool byUsage : {false, true}) {
    for (int16_t depth : depths) {
      checkers.push_back({byUsage ? "tirvak/usage" : "tirvak/simil", depth, tirvakCorrect,
                          [&tirvak, depth, byUsage](const Word& w) {
                            return tirvak.Suggest(w.cp1252, depth, byUsage);
                          },
                          true, true});
    }
  }
  const nuspell::Dictionary& nuspell = *peers.nuspell;
  Hunspell& hunspell = *peers.hunspell;
  AspellChecker& aspell = *peers.aspell;
  checkers.push_back({"hunspell", -1, [&](const Word& w) { return hunspell.spell(w.utf8); },
                      [&](const Word& w) { return Unscored(hunspell.suggest(w.utf8)); }, false, false});
  checkers.push_back({"nuspell", -1, [&](const Word& w) { return nuspell.spell(w.utf8); },
                      [&](const Word& w) {
                        std::vector<std::string> out;
                        nuspell.suggest(w.utf8, out);
                        return Unscored(std::move(out));
                      },
                      false, false});
  checkers.push_back({"aspell", -1, [&](const Word& w) { return aspell.Correct(w.utf8); },
                      [&](const Word& w) { return Unscored(aspell.Suggest(w.utf8)); }, false, false});
  return checkers;
}

std::string DepthLabel(const Checker& checker) {
  return checker.depth < 0 ? "-" : std::to_string(checker.depth);
}

// afresh: the memo of recent checks is outdated before each timed pass, as
// for a text of words that each come once.
void CheckTable(Tirvak& tirvak, const Peers& peers, const std::vector<Word>& words, const char* what,
                bool afresh, double target) {
  std::vector<Checker> all = AllCheckers(tirvak, peers, false);
  std::vector<Checker> checkers = {all[0]};
  checkers.insert(checkers.end(), all.end() - 3, all.end());
  checkers[0].name = "tirvak";
  std::vector<double> best(checkers.size(), 1e300);
  std::vector<std::size_t> accepted(checkers.size(), 0);
  // Pass 0 warms the caches and counts; the others are timed.
  for (int pass = 0; pass <= kCheckPasses; ++pass) {
    for (std::size_t c = 0; c < checkers.size(); ++c) {
      std::size_t correct = 0;
      if (afresh) tirvak.ForgetChecks();
      double seconds = SecondsOf([&] {
        for (const Word& w : words) correct += checkers[c].correct(w) ? 1 : 0;
      });
      if (pass == 0) {
        accepted[c] = correct;
      } else {
        best[c] = std::min(best[c], seconds);
      }
    }
  }
  auto nsPerWord = [&](std::size_t c) { return best[c] * 1e9 / static_cast<double>(words.size()); };
  std::printf("\n1. check: %s, %zu words; best of %d passes\n", what, words.size(), kCheckPasses);
  std::printf("   %-10s %10s %10s %14s\n", "checker", "ns/word", "accepted", "tirvak/peer");
  for (std::size_t c = 0; c < checkers.size(); ++c) {
    std::printf("   %-10s %10.1f %9.2f%%", checkers[c].name.c_str(), nsPerWord(c),
                Percent(accepted[c], words.size()));
    if (c > 0) std::printf(" %14.3f", nsPerWord(0) / nsPerWord(c));
    std::printf("\n");
  }
  std::printf("   target: tirvak/nuspell <= %.1f\n", target);
  if (afresh) return;

  // tirvak's lexicon holds the word forms of the dictionary Hunspell loads,
  // so every word Hunspell accepts should be correct for tirvak too.
  std::set<std::string> missed;
  for (const Word& w : words) {
    if (peers.hunspell->spell(w.utf8) && !tirvak.Correct(w.cp1252)) missed.insert(w.utf8);
  }
  std::printf("   accepted by hunspell, not by tirvak: %zu distinct words", missed.size());
  std::size_t shown = 0;
  for (auto it = missed.begin(); it != missed.end() && shown < 10; ++it, ++shown) {
    std::printf("%s%s", shown == 0 ? ": " : ", ", it->c_str());
  }
  std::printf("\n");
}

void SuggestTable(std::vector<Checker>& checkers, const std::vector<Pair>& sample) {
  // The checkers take turns word by word, so that a machine busy with other
  // work slows them alike.
  std::vector<double> seconds(checkers.size(), 0);
  for (const Pair& pair : sample) {
    for (std::size_t c = 0; c < checkers.size(); ++c) {
      seconds[c] += CpuSecondsOf([&] { checkers[c].suggest(pair.typo); });
    }
  }
  std::vector<double> msPerWord;
  for (double s : seconds) msPerWord.push_back(s * 1e3 / static_cast<double>(sample.size()));
  std::size_t peers = checkers.size() - 3;
  std::printf("\n2. suggest: %zu misspelled words (spread evenly over table 3's pairs of both "
              "lists), one call each; tirvak capacity %d\n",
              sample.size(), kCapacity);
  std::printf("   %-13s %6s %10s %15s %15s %15s\n", "checker", "depth", "ms/word", "/hunspell",
              "/nuspell", "/aspell");
  for (std::size_t c = 0; c < checkers.size(); ++c) {
    std::printf("   %-13s %6s %10.3f", checkers[c].name.c_str(), DepthLabel(checkers[c]).c_str(),
                msPerWord[c]);
    if (c < peers) {
      for (std::size_t p = peers; p < checkers.size(); ++p) std::printf(" %15.3f", msPerWord[c] / msPerWord[p]);
    }
    std::printf("\n");
  }
}

struct Tally {
  std::size_t first = 0;
  std::size_t topFive = 0;
  std::size_t listed = 0;
  std::size_t lengths = 0;
  std::size_t survives = 0;  // the correction survives the command's cut
  std::size_t kept = 0;      // suggestions that survive it
  double seconds = 0;
};

void CountOne(const Checker& checker, const Pair& pair, Tally* tally) {
  Suggestions list;
  tally->seconds += CpuSecondsOf([&] { list = checker.suggest(pair.typo); });
  const std::string& correction = checker.usesCp1252 ? pair.correction.cp1252 : pair.correction.utf8;
  auto at = std::find(list.texts.begin(), list.texts.end(), correction);
  tally->lengths += list.texts.size();
  std::size_t keptHere = 0;
  if (checker.scored) {
    for (int score : list.scores) {
      if (score >= kCutFloor && score >= list.scores[0] - kCutBelowFirst) ++keptHere;
    }
    tally->kept += keptHere;
  }
  if (at == list.texts.end()) return;
  auto rank = static_cast<std::size_t>(at - list.texts.begin());
  tally->first += rank == 0 ? 1 : 0;
  tally->topFive += rank < 5 ? 1 : 0;
  ++tally->listed;
  // The cut keeps a prefix of the list, since scores descend.
  if (checker.scored && rank < keptHere) ++tally->survives;
}

void QualityTable(std::vector<Checker>& checkers, const std::string& listName,
                  const std::vector<Pair>& sample, std::size_t eligible, std::size_t half) {
  std::printf("\n3. quality, %s list: %zu of the %zu eligible pairs of its report half (%zu pairs "
              "with one correction; eligible: every checker accepts the correction and rejects "
              "the typo)\n",
              listName.c_str(), sample.size(), eligible, half);
  std::printf("   %-13s %6s %8s %8s %8s %9s %10s %9s %9s\n", "checker", "depth", "first", "top 5",
              "listed", "avg.len", "ms/word", "cut kept", "avg.cut");
  // The checkers take turns pair by pair, so that a machine busy with other
  // work slows them alike.
  std::vector<Tally> tallies(checkers.size());
  for (const Pair& pair : sample) {
    for (std::size_t c = 0; c < checkers.size(); ++c) CountOne(checkers[c], pair, &tallies[c]);
  }
  for (std::size_t c = 0; c < checkers.size(); ++c) {
    const Checker& checker = checkers[c];
    const Tally& tally = tallies[c];
    double n = static_cast<double>(sample.size());
    std::printf("   %-13s %6s %7.1f%% %7.1f%% %7.1f%% %9.2f %10.3f", checker.name.c_str(),
                DepthLabel(checker).c_str(), Percent(tally.first, sample.size()),
                Percent(tally.topFive, sample.size()), Percent(tally.listed, sample.size()),
                static_cast<double>(tally.lengths) / n, tally.seconds * 1e3 / n);
    if (checker.scored) {
      std::printf(" %8.1f%% %9.2f", Percent(tally.survives, sample.size()),
                  static_cast<double>(tally.kept) / n);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void PairTable(const Checker& tirvak, const Checker& aspell, const std::string& listName,
               const std::vector<Pair>& pairs) {
  double tirvakSeconds = 0;
  double aspellSeconds = 0;
  for (const Pair& pair : pairs) {
    tirvakSeconds += CpuSecondsOf([&] { tirvak.suggest(pair.typo); });
    aspellSeconds += CpuSecondsOf([&] { aspell.suggest(pair.typo); });
  }
  double n = static_cast<double>(pairs.size());
  double ratio = aspellSeconds > 0 ? tirvakSeconds / aspellSeconds : 0;
  std::printf("\n4. pair, %s list: %zu eligible pairs of its report half, tirvak and aspell alone, taking turns\n",
              listName.c_str(), pairs.size());
  std::printf("   %-13s %6s %10s\n", "checker", "depth", "ms/word");
  std::printf("   %-13s %6s %10.3f\n", tirvak.name.c_str(), DepthLabel(tirvak).c_str(), tirvakSeconds * 1e3 / n);
  std::printf("   %-13s %6s %10.3f\n", aspell.name.c_str(), DepthLabel(aspell).c_str(), aspellSeconds * 1e3 / n);
  std::printf("   tirvak / aspell: %.3f   (target: at most 0.5)\n", ratio);
  std::fflush(stdout);
}

// The report half of a list: pairs whose correction every checker accepts
// and whose typo every checker rejects.
std::vector<Pair> EligiblePairs(const bench::MisspellingList& list, std::vector<Checker>& checkers,
                                std::size_t* half) {
  std::vector<Pair> eligible;
  *half = 0;
  for (const bench::Misspelling& m : list.pairs) {
    if (bench::HalfOf(m.typo) != bench::Half::kReport) continue;
    Pair pair;
    if (!ToWord(m.typo, &pair.typo) || !ToWord(m.correction, &pair.correction)) continue;
    ++*half;
    bool ok = true;
    for (Checker& checker : checkers) {
      if (!checker.correct(pair.correction) || checker.correct(pair.typo)) {
        ok = false;
        break;
      }
    }
    if (ok) eligible.push_back(std::move(pair));
  }
  return eligible;
}

int Run(bool check, bool suggest, bool quality, bool pair) {
  std::string textPath = bench::BenchTextPath();
  std::vector<Word> words = ToWords(bench::TextWords(bench::ReadText(textPath)));
  if (words.empty()) {
    std::fprintf(stderr, "check_bench: no words in %s (jargon-text): run scripts/install-deps\n",
                 textPath.c_str());
    return 1;
  }
  std::string lexicon = LexiconPath();
  Tirvak tirvak;
  std::string error;
  if (!tirvak.Open(lexicon, &error)) {
    std::fprintf(stderr, "check_bench: %s\n", error.c_str());
    return 1;
  }
  std::string aff = kPeerDictionary + ".aff";
  std::string dic = kPeerDictionary + ".dic";
  if (!std::ifstream(aff) || !std::ifstream(dic)) {
    std::fprintf(stderr, "check_bench: needs %s and %s (hunspell-en-us): run scripts/install-deps\n",
                 aff.c_str(), dic.c_str());
    return 1;
  }
  Hunspell hunspell(aff.c_str(), dic.c_str());
  nuspell::Dictionary nuspell;
  nuspell.load_aff_dic(aff);
  AspellChecker aspell;
  if (!aspell.Open("en_US", &error)) {
    std::fprintf(stderr, "check_bench: %s (aspell-en): run scripts/install-deps\n", error.c_str());
    return 1;
  }
  Peers peers{&hunspell, &nuspell, &aspell};

  std::vector<std::string> problems;
  std::vector<bench::MisspellingList> lists = bench::ReadMisspellingLists(&problems);
  if (!problems.empty()) {
    for (const std::string& p : problems) std::fprintf(stderr, "check_bench: needs %s\n", p.c_str());
    return 1;
  }

  std::printf("text: %s\n", textPath.c_str());
  std::printf("tirvak: %s behind an empty in-memory text lexicon, default options\n",
              lexicon.c_str());
  std::printf("peers: Hunspell %s and nuspell %s with %s.aff/.dic; Aspell %s with en_US\n",
              TIRVAK_HUNSPELL_VERSION, TIRVAK_NUSPELL_VERSION, kPeerDictionary.c_str(),
              TIRVAK_ASPELL_VERSION);
  for (const bench::MisspellingList& list : lists) {
    std::printf("misspellings, %s: %s\n", list.name.c_str(), list.path.c_str());
  }
  std::fflush(stdout);

  if (check) {
    CheckTable(tirvak, peers, words, "every word of the text", false, 0.1);
    // Each word once, in the order the text first has it.
    std::set<std::string> seen;
    std::vector<Word> distinct;
    for (const Word& w : words) {
      if (seen.insert(w.cp1252).second) distinct.push_back(w);
    }
    CheckTable(tirvak, peers, distinct, "each distinct word of the text once, checked afresh", true, 0.5);
  }
  std::fflush(stdout);
  if (!suggest && !quality && !pair) return 0;

  // The deepest search reads every segment of the lexicon once, so that no
  // timed call pays for the first reads.
  tirvak.Suggest("warmup", 100, false);
  std::vector<Checker> checkers = AllCheckers(tirvak, peers, false);
  std::vector<std::vector<Pair>> eligible;
  std::vector<std::size_t> halves;
  std::vector<Pair> everyPair;
  for (const bench::MisspellingList& list : lists) {
    std::size_t half = 0;
    eligible.push_back(EligiblePairs(list, checkers, &half));
    halves.push_back(half);
    everyPair.insert(everyPair.end(), eligible.back().begin(), eligible.back().end());
  }
  if (suggest) {
    std::vector<Checker> byDepth = AllCheckers(tirvak, peers, true);
    SuggestTable(byDepth, EvenSample(everyPair, kSuggestSample));
  }
  std::fflush(stdout);
  if (quality) {
    for (std::size_t l = 0; l < lists.size(); ++l) {
      QualityTable(checkers, lists[l].name, EvenSample(eligible[l], kQualitySample),
                   eligible[l].size(), halves[l]);
    }
  }
  if (pair) {
    auto usage = std::find_if(checkers.begin(), checkers.end(), [](const Checker& c) {
      return c.name == "tirvak/usage" && c.depth == kUsageDepth;
    });
    for (std::size_t l = 0; l < lists.size(); ++l) PairTable(*usage, checkers.back(), lists[l].name, eligible[l]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool tables[4] = {argc == 1, argc == 1, argc == 1, argc == 1};
  const std::string names[4] = {"check", "suggest", "quality", "pair"};
  for (int i = 1; i < argc; ++i) {
    auto at = std::find(std::begin(names), std::end(names), argv[i]);
    if (at == std::end(names)) {
      std::fprintf(stderr, "usage: check_bench [check] [suggest] [quality] [pair]\n");
      return 2;
    }
    tables[at - std::begin(names)] = true;
  }
  try {
    return Run(tables[0], tables[1], tables[2], tables[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "check_bench: %s\n", e.what());
    return 1;
  }
}
