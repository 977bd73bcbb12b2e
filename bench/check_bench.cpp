// tirvak's word check and suggestions beside two open-source spelling
// checkers, Hunspell and nuspell, run in this one process on the same words.
//
//   build/bin/check_bench [check] [suggest] [quality]
//
// prints the tables named (all three when none is), over the Jargon File
// (jargon-text) or the UTF-8 text that TIRVAK_BENCH_TEXT names.
//
// tirvak is set up as the plug-in holds it: a session with its default
// options, an empty in-memory text lexicon in slot 0 and the American
// compressed lexicon behind it, built from the word forms of the dictionary
// the peers load (Debian's en_US, hunspell-en-us). tirvak gets code page
// 1252, the peers the same words in UTF-8.
//
//   1. check:   ns per word over every word of the text, best of several
//               passes, the three checkers taking turns so that a busy
//               machine slows them alike; then the words Hunspell accepts
//               and tirvak does not.
//   2. suggest: ms per misspelled word at each tirvak depth and for the peers.
//   3. quality: on codespell's typo->correction pairs (Debian package
//               codespell) that have one correction which tirvak accepts,
//               and a typo it rejects, how often the correction comes first,
//               within the first five, or anywhere in the list.
// The peers take about a fifth of a second per suggestion list, so tables 2
// and 3 use fixed samples spread evenly over those pairs (200 and 1000; all
// thirty thousand would take hours).
#include <hunspell/hunspell.hxx>
#include <nuspell/dictionary.hxx>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "tirvak/talv.h"
#include "tools/lexc/word_list.h"

namespace {

const std::string kLexicon = std::string(TIRVAK_LEXICON_DIR) + "/en_US1.CLX";
const std::string kPeerDictionary = TIRVAK_PEER_DICTIONARY;
const char* const kCodespellDictionary = TIRVAK_CODESPELL_DICTIONARY;

constexpr int kCheckPasses = 5;
constexpr std::size_t kSuggestSample = 200;
constexpr std::size_t kQualitySample = 1000;
constexpr int16_t kDepths[] = {0, 10, 20, 30, 50, 100};
constexpr int16_t kCapacity = 10;

// One word in both encodings.
struct Word {
  std::string cp1252;
  std::string utf8;
};

struct Pair {
  Word typo;
  Word correction;
};

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& run) {
  auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class Tirvak {
 public:
  bool Open(std::string* error) {
    session_ = TALV_OpenSession();
    if (session_ < 0) return Fail(error, "TALV_OpenSession", session_);
    int16_t rc = TALV_CreateLex(session_, nullptr, 0x7878);
    if (rc != 0) return Fail(error, "TALV_CreateLex", rc);
    rc = TALV_OpenLex(session_, kLexicon.c_str(), 0);
    if (rc != 1) return Fail(error, ("TALV_OpenLex " + kLexicon).c_str(), rc);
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

  std::vector<std::string> Suggest(const std::string& word, int16_t depth) {
    char buffer[64 * kCapacity + 1];
    int16_t scores[kCapacity];
    std::vector<std::string> list;
    if (TALV_Suggest(session_, word.c_str(), depth, buffer, sizeof buffer, scores, kCapacity) != 0)
      return list;
    for (const char* p = buffer; *p != '\0'; p += list.back().size() + 1) list.emplace_back(p);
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

// One of the three checkers as the tables see it: code page 1252 words for
// tirvak, UTF-8 for the peers.
struct Checker {
  std::string name;
  int16_t depth;  // tirvak's suggestion depth; -1 for a peer
  std::function<bool(const Word&)> correct;
  std::function<std::vector<std::string>(const Word&)> suggest;
  bool usesCp1252;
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

// Pairs with a single correction, in file order. Lines with a comma name
// several corrections (and maybe a reason) and are passed over.
std::vector<Pair> ReadSingleCorrections(const char* path, bool* readable) {
  std::vector<Pair> pairs;
  std::ifstream in(path);
  *readable = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t arrow = line.find("->");
    if (arrow == std::string::npos || arrow == 0 || line.find(',') != std::string::npos) continue;
    Pair pair;
    if (ToWord(line.substr(0, arrow), &pair.typo) && ToWord(line.substr(arrow + 2), &pair.correction) &&
        !pair.correction.utf8.empty()) {
      pairs.push_back(std::move(pair));
    }
  }
  return pairs;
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

void CheckTable(Tirvak& tirvak, Hunspell& hunspell, const nuspell::Dictionary& nuspell,
                const std::vector<Word>& words) {
  std::vector<Checker> checkers = {
      {"tirvak", -1, [&](const Word& w) { return tirvak.Correct(w.cp1252); }, nullptr, true},
      {"nuspell", -1, [&](const Word& w) { return nuspell.spell(w.utf8); }, nullptr, false},
      {"hunspell", -1, [&](const Word& w) { return hunspell.spell(w.utf8); }, nullptr, false},
  };
  std::vector<double> best(checkers.size(), 1e300);
  std::vector<std::size_t> accepted(checkers.size(), 0);
  // Pass 0 warms the caches and counts; the others are timed.
  for (int pass = 0; pass <= kCheckPasses; ++pass) {
    for (std::size_t c = 0; c < checkers.size(); ++c) {
      std::size_t correct = 0;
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
  std::printf("\n1. check: every word of the text, %zu words; best of %d passes\n", words.size(),
              kCheckPasses);
  std::printf("   %-10s %10s %10s\n", "checker", "ns/word", "accepted");
  for (std::size_t c = 0; c < checkers.size(); ++c) {
    std::printf("   %-10s %10.1f %9.2f%%\n", checkers[c].name.c_str(), nsPerWord(c),
                Percent(accepted[c], words.size()));
  }
  std::printf("   tirvak/nuspell  %.3f   (target <= 0.5)\n", nsPerWord(0) / nsPerWord(1));
  std::printf("   tirvak/hunspell %.3f\n", nsPerWord(0) / nsPerWord(2));

  // tirvak's lexicon holds the word forms of the dictionary Hunspell loads,
  // so every word Hunspell accepts should be correct for tirvak too.
  std::set<std::string> missed;
  for (const Word& w : words) {
    if (hunspell.spell(w.utf8) && !tirvak.Correct(w.cp1252)) missed.insert(w.utf8);
  }
  std::printf("   accepted by hunspell, not by tirvak: %zu distinct words", missed.size());
  std::size_t shown = 0;
  for (auto it = missed.begin(); it != missed.end() && shown < 10; ++it, ++shown) {
    std::printf("%s%s", shown == 0 ? ": " : ", ", it->c_str());
  }
  std::printf("\n");
}

std::vector<Checker> SuggestCheckers(Tirvak& tirvak, Hunspell& hunspell,
                                     const nuspell::Dictionary& nuspell) {
  std::vector<Checker> checkers;
  for (int16_t depth : kDepths) {
    checkers.push_back({"tirvak", depth, nullptr,
                        [&tirvak, depth](const Word& w) { return tirvak.Suggest(w.cp1252, depth); },
                        true});
  }
  checkers.push_back({"nuspell", -1, nullptr,
                      [&](const Word& w) {
                        std::vector<std::string> out;
                        nuspell.suggest(w.utf8, out);
                        return out;
                      },
                      false});
  checkers.push_back({"hunspell", -1, nullptr,
                      [&](const Word& w) { return hunspell.suggest(w.utf8); }, false});
  return checkers;
}

std::string DepthLabel(const Checker& checker) {
  return checker.depth < 0 ? "-" : std::to_string(checker.depth);
}

void SuggestTable(std::vector<Checker>& checkers, const std::vector<Pair>& sample) {
  std::vector<double> msPerWord;
  for (Checker& checker : checkers) {
    double seconds = SecondsOf([&] {
      for (const Pair& pair : sample) checker.suggest(pair.typo);
    });
    msPerWord.push_back(seconds * 1e3 / static_cast<double>(sample.size()));
  }
  double nuspellMs = msPerWord[checkers.size() - 2];
  double hunspellMs = msPerWord[checkers.size() - 1];
  std::printf("\n2. suggest: %zu misspelled words (codespell typos spread evenly over the pairs "
              "of table 3's list), one call each; tirvak capacity %d\n",
              sample.size(), kCapacity);
  std::printf("   %-10s %6s %10s %16s %16s\n", "checker", "depth", "ms/word", "tirvak/nuspell",
              "tirvak/hunspell");
  for (std::size_t c = 0; c < checkers.size(); ++c) {
    if (checkers[c].depth >= 0) {
      std::printf("   %-10s %6s %10.3f %16.3f %16.3f\n", checkers[c].name.c_str(),
                  DepthLabel(checkers[c]).c_str(), msPerWord[c], msPerWord[c] / nuspellMs,
                  msPerWord[c] / hunspellMs);
    } else {
      std::printf("   %-10s %6s %10.3f\n", checkers[c].name.c_str(), "-", msPerWord[c]);
    }
  }
}

void QualityTable(std::vector<Checker>& checkers, const std::vector<Pair>& sample,
                  std::size_t eligible, std::size_t singles) {
  std::printf("\n3. quality: %zu of the %zu eligible codespell pairs (spread evenly; eligible: "
              "one correction, tirvak accepts it and rejects the typo; %zu pairs have one "
              "correction)\n",
              sample.size(), eligible, singles);
  std::printf("   %-10s %6s %8s %8s %8s %9s %10s\n", "checker", "depth", "first", "top 5", "listed",
              "avg.len", "ms/word");
  for (Checker& checker : checkers) {
    std::size_t first = 0;
    std::size_t topFive = 0;
    std::size_t listed = 0;
    std::size_t lengths = 0;
    double seconds = 0;
    for (const Pair& pair : sample) {
      std::vector<std::string> list;
      seconds += SecondsOf([&] { list = checker.suggest(pair.typo); });
      const std::string& correction = checker.usesCp1252 ? pair.correction.cp1252 : pair.correction.utf8;
      auto at = std::find(list.begin(), list.end(), correction);
      if (at != list.end()) {
        auto rank = at - list.begin();
        first += rank == 0 ? 1 : 0;
        topFive += rank < 5 ? 1 : 0;
        ++listed;
      }
      lengths += list.size();
    }
    std::printf("   %-10s %6s %7.1f%% %7.1f%% %7.1f%% %9.2f %10.3f\n", checker.name.c_str(),
                DepthLabel(checker).c_str(), Percent(first, sample.size()),
                Percent(topFive, sample.size()), Percent(listed, sample.size()),
                static_cast<double>(lengths) / static_cast<double>(sample.size()),
                seconds * 1e3 / static_cast<double>(sample.size()));
    std::fflush(stdout);
  }
}

int Run(bool check, bool suggest, bool quality) {
  std::string textPath = bench::BenchTextPath();
  std::vector<Word> words = ToWords(bench::TextWords(bench::ReadText(textPath)));
  if (words.empty()) {
    std::fprintf(stderr, "check_bench: no words in %s (jargon-text): run scripts/install-deps\n",
                 textPath.c_str());
    return 1;
  }
  Tirvak tirvak;
  std::string error;
  if (!tirvak.Open(&error)) {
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

  bool readable = false;
  std::vector<Pair> singles = ReadSingleCorrections(kCodespellDictionary, &readable);
  if (!readable || singles.empty()) {
    std::fprintf(stderr, "check_bench: needs %s (codespell): run scripts/install-deps\n",
                 kCodespellDictionary);
    return 1;
  }
  std::vector<Pair> eligible;
  for (const Pair& pair : singles) {
    if (tirvak.Check(pair.correction.cp1252) == 0 &&
        (tirvak.Check(pair.typo.cp1252) & CHECK_MISSPELLED) != 0) {
      eligible.push_back(pair);
    }
  }

  std::printf("text: %s\n", textPath.c_str());
  std::printf("tirvak: %s behind an empty in-memory text lexicon, default options\n",
              kLexicon.c_str());
  std::printf("peers: Hunspell %s and nuspell %s, dictionary %s.aff/.dic\n", TIRVAK_HUNSPELL_VERSION,
              TIRVAK_NUSPELL_VERSION, kPeerDictionary.c_str());
  std::printf("pairs: %s\n", kCodespellDictionary);
  std::fflush(stdout);

  if (check) CheckTable(tirvak, hunspell, nuspell, words);
  std::fflush(stdout);
  if (!suggest && !quality) return 0;

  std::vector<Checker> checkers = SuggestCheckers(tirvak, hunspell, nuspell);
  // The deepest search reads every segment of the lexicon once, so that no
  // timed call pays for the first reads.
  tirvak.Suggest("warmup", 100);
  if (suggest) SuggestTable(checkers, EvenSample(eligible, kSuggestSample));
  std::fflush(stdout);
  if (quality) QualityTable(checkers, EvenSample(eligible, kQualitySample), eligible.size(), singles.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool tables[3] = {argc == 1, argc == 1, argc == 1};
  const std::string names[3] = {"check", "suggest", "quality"};
  for (int i = 1; i < argc; ++i) {
    auto at = std::find(std::begin(names), std::end(names), argv[i]);
    if (at == std::end(names)) {
      std::fprintf(stderr, "usage: check_bench [check] [suggest] [quality]\n");
      return 2;
    }
    tables[at - std::begin(names)] = true;
  }
  try {
    return Run(tables[0], tables[1], tables[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "check_bench: %s\n", e.what());
    return 1;
  }
}
