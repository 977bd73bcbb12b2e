// One language lexicon beside Hunspell and Aspell, in this one process, on a
// text of the language:
//
//   language_bench --lexicon CLX --hunspell STEM --aspell LANG --text FILE
//                  [--name NAME] [--pairs N] [--seed S] [--misses N]
//
// STEM is the Hunspell dictionary's path without .aff / .dic, LANG Aspell's
// name for the language, FILE a UTF-8 text. Prints:
//
//   1. check: ns per word over every word of the text (letters only), best of
//      five passes, the checkers taking turns; then over each distinct word
//      once, tirvak's memo of recent checks outdated before every pass.
//   2. suggest: one-edit misspellings of the text's words and how often each
//      checker proposes the word first, within the first five, or at all,
//      with ms of processor time per word. The words are the distinct words
//      of four letters or more that all three checkers accept; each is
//      misspelt by one edit chosen uniformly among a letter dropped,
//      doubled, swapped with the next, or replaced by another letter of the
//      text's alphabet (its distinct lower-case letters), at a uniform place.
//      A misspelling any checker accepts is skipped. Words and edits are drawn
//      with std::mt19937 seeded by S (default 22), reduced modulo the range,
//      so the pairs are the same on every machine.
//      --misses N also lists the first N misspellings whose word tirvak does
//      not put first, with the first three suggestions of tirvak and Hunspell.
//   3. one Markdown table row with the figures, for bench/language_bench.sh.
//
// tirvak is set up as the command line holds it: a session with its default
// options, an empty text lexicon in slot 0 and the compressed lexicon behind
// it, suggestions ranked by usage at depth 34, ten of them.
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/aspell_speller.h"
#include "bench/recoder.h"
#include "bench/timing.h"
#include "engine/char_class.h"
#include "tirvak/talv.h"
#include "tools/lexc/word_list.h"

namespace {

constexpr int kCheckPasses = 5;
constexpr int16_t kDepth = 34;
constexpr int16_t kCapacity = 10;
constexpr std::size_t kMinLetters = 4;

struct Options {
  std::string lexicon;
  std::string hunspell;
  std::string aspell;
  std::string text;
  std::string name = "?";
  std::size_t pairs = 300;
  uint32_t seed = 22;
  std::size_t misses = 0;
};

// One word in the three encodings the checkers take.
struct Word {
  std::string cp1252;
  std::string utf8;
  std::string dictionary;  // Hunspell's dictionary encoding
};

class Tirvak {
 public:
  bool Open(const std::string& lexicon) {
    session_ = TALV_OpenSession();
    if (session_ < 0) return false;
    if (TALV_CreateLex(session_, nullptr, 0x7878) != 0) return false;
    if (TALV_OpenLex(session_, lexicon.c_str(), 0) != 1) return false;
    TALV_SetOption(session_, TALV_SUGGEST_BY_USAGE_OPT, 1);
    return true;
  }
  ~Tirvak() {
    if (session_ >= 0) TALV_CloseSession(session_);
  }
  bool Correct(const std::string& word) {
    return TALV_CheckWord(session_, word.c_str(), otherWord_, sizeof otherWord_) == 0;
  }
  void ForgetChecks() {
    TALV_SetOption(session_, TALV_SUGGEST_PHONETIC_OPT, TALV_GetOption(session_, TALV_SUGGEST_PHONETIC_OPT));
  }
  std::vector<std::string> Suggest(const std::string& word) {
    char buffer[64 * kCapacity + 1];
    int16_t scores[kCapacity];
    std::vector<std::string> out;
    if (TALV_Suggest(session_, word.c_str(), kDepth, buffer, sizeof buffer, scores, kCapacity) != 0) return out;
    for (const char* p = buffer; *p != '\0'; p += out.back().size() + 1) out.emplace_back(p);
    return out;
  }

 private:
  int16_t session_ = -1;
  char otherWord_[64] = {};
};

using bench::CpuSecondsOf;
using bench::SecondsOf;

double Percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// The words of a UTF-8 text in code page 1252: runs of letters (a byte of a
// multi-byte character counts as one), those code page 1252 cannot hold left
// out.
std::vector<std::string> TextWords(const std::string& text) {
  std::vector<std::string> words;
  auto isLetter = [](unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? true : c >= 0x80; };
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isLetter(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text.size() && isLetter(static_cast<unsigned char>(text[i]))) ++i;
    std::string cp1252;
    std::string reason;
    if (!lexc::Utf8ToCp1252(text.substr(start, i - start), &cp1252, &reason)) continue;
    bool letters = !cp1252.empty() && cp1252.size() < 64;
    for (unsigned char c : cp1252) letters = letters && IsLetter(c);
    if (letters) words.push_back(cp1252);
  }
  return words;
}

bool MakeWord(const std::string& cp1252, Recoder& toDictionary, Word* word) {
  word->cp1252 = cp1252;
  return lexc::Cp1252ToUtf8(cp1252, &word->utf8) && toDictionary.Convert(word->utf8, &word->dictionary);
}

// One edit of word, as the header says; empty when the edit leaves the word
// as it was.
std::string Misspell(const std::string& word, const std::string& alphabet, std::mt19937& random) {
  std::string typo = word;
  auto at = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  switch (random() % 4) {
    case 0:
      typo.erase(at(typo.size()), 1);
      break;
    case 1: {
      std::size_t p = at(typo.size());
      typo.insert(p, 1, typo[p]);
      break;
    }
    case 2: {
      std::size_t p = at(typo.size() - 1);
      std::swap(typo[p], typo[p + 1]);
      break;
    }
    default: {
      std::size_t p = at(typo.size());
      auto letter = static_cast<unsigned char>(alphabet[at(alphabet.size())]);
      typo[p] = static_cast<char>(IsUpper(static_cast<unsigned char>(typo[p])) ? ToUpper(letter) : letter);
      break;
    }
  }
  return typo == word ? std::string() : typo;
}

struct Rates {
  std::size_t first = 0;
  std::size_t top5 = 0;
  std::size_t any = 0;
  double seconds = 0;
};

void Count(const std::vector<std::string>& list, const std::string& correction, Rates* rates) {
  auto found = std::find(list.begin(), list.end(), correction);
  if (found == list.end()) return;
  ++rates->any;
  if (found - list.begin() < 5) ++rates->top5;
  if (found == list.begin()) ++rates->first;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    std::string value = argv[i + 1];
    if (key == "--lexicon") {
      options->lexicon = value;
    } else if (key == "--hunspell") {
      options->hunspell = value;
    } else if (key == "--aspell") {
      options->aspell = value;
    } else if (key == "--text") {
      options->text = value;
    } else if (key == "--name") {
      options->name = value;
    } else if (key == "--pairs") {
      options->pairs = std::strtoul(value.c_str(), nullptr, 10);
    } else if (key == "--misses") {
      options->misses = std::strtoul(value.c_str(), nullptr, 10);
    } else if (key == "--seed") {
      options->seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options->lexicon.empty() && !options->hunspell.empty() &&
         !options->aspell.empty() && !options->text.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: language_bench --lexicon CLX --hunspell STEM --aspell LANG --text FILE "
                 "[--name NAME] [--pairs N] [--seed S]\n");
    return 2;
  }
  std::ifstream in(options.text, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "language_bench: cannot read %s\n", options.text.c_str());
    return 1;
  }
  Tirvak tirvak;
  if (!tirvak.Open(options.lexicon)) {
    std::fprintf(stderr, "language_bench: cannot open %s\n", options.lexicon.c_str());
    return 1;
  }
  Hunspell hunspell((options.hunspell + ".aff").c_str(), (options.hunspell + ".dic").c_str());
  AspellChecker aspell;
  std::string error;
  if (!aspell.Open(options.aspell, &error)) {
    std::fprintf(stderr, "language_bench: %s: %s\n", options.aspell.c_str(), error.c_str());
    return 1;
  }
  Recoder toDictionary(hunspell.get_dict_encoding(), "UTF-8");
  Recoder fromDictionary("UTF-8", hunspell.get_dict_encoding());

  std::vector<Word> words;
  for (const std::string& w : TextWords(content.str())) {
    Word word;
    if (MakeWord(w, toDictionary, &word)) words.push_back(std::move(word));
  }
  std::vector<Word> distinct;
  std::set<std::string> seen;
  for (const Word& w : words) {
    if (seen.insert(w.cp1252).second) distinct.push_back(w);
  }
  std::printf("%s: %s, %zu words, %zu distinct\n", options.name.c_str(), options.text.c_str(), words.size(),
              distinct.size());

  // 1. Check speed.
  struct Timed {
    const char* name;
    std::function<bool(const Word&)> correct;
  };
  std::vector<Timed> checkers = {
      {"tirvak", [&](const Word& w) { return tirvak.Correct(w.cp1252); }},
      {"hunspell", [&](const Word& w) { return hunspell.spell(w.dictionary); }},
  };
  double nsPerWord[2][2] = {};
  for (int afresh = 0; afresh < 2; ++afresh) {
    const std::vector<Word>& sample = afresh != 0 ? distinct : words;
    double best[2] = {1e300, 1e300};
    std::size_t accepted[2] = {};
    for (int pass = 0; pass <= kCheckPasses; ++pass) {
      for (std::size_t c = 0; c < checkers.size(); ++c) {
        if (afresh != 0) tirvak.ForgetChecks();
        std::size_t correct = 0;
        double seconds = SecondsOf([&] {
          for (const Word& w : sample) correct += checkers[c].correct(w) ? 1 : 0;
        });
        if (pass == 0) accepted[c] = correct;
        if (pass > 0) best[c] = std::min(best[c], seconds);
      }
    }
    std::printf("1. check, %s (%zu words), best of %d passes:\n", afresh != 0 ? "distinct words afresh" : "the text",
                sample.size(), kCheckPasses);
    for (std::size_t c = 0; c < checkers.size(); ++c) {
      nsPerWord[afresh][c] = best[c] * 1e9 / static_cast<double>(std::max<std::size_t>(sample.size(), 1));
      std::printf("   %-9s %9.1f ns/word, %6.2f%% accepted\n", checkers[c].name, nsPerWord[afresh][c],
                  Percent(accepted[c], sample.size()));
    }
    std::printf("   tirvak/hunspell %.3f\n", nsPerWord[afresh][0] / nsPerWord[afresh][1]);
  }

  // 2. Suggestions for one-edit misspellings.
  std::string alphabet;
  for (const Word& w : distinct) {
    for (unsigned char c : w.cp1252) {
      unsigned char lower = ToLower(c);
      if (IsLower(lower) && alphabet.find(static_cast<char>(lower)) == std::string::npos) {
        alphabet.push_back(static_cast<char>(lower));
      }
    }
  }
  std::sort(alphabet.begin(), alphabet.end());
  std::vector<Word> sources;
  for (const Word& w : distinct) {
    if (w.cp1252.size() >= kMinLetters && tirvak.Correct(w.cp1252) && hunspell.spell(w.dictionary) &&
        aspell.Correct(w.utf8)) {
      sources.push_back(w);
    }
  }
  std::mt19937 random(options.seed);
  for (std::size_t i = sources.size(); i > 1; --i) std::swap(sources[i - 1], sources[random() % i]);
  struct Pair {
    Word typo;
    Word correction;
  };
  std::vector<Pair> pairs;
  for (const Word& source : sources) {
    if (pairs.size() >= options.pairs) break;
    std::string typo = Misspell(source.cp1252, alphabet, random);
    Word word;
    if (typo.empty() || !MakeWord(typo, toDictionary, &word)) continue;
    if (tirvak.Correct(word.cp1252) || hunspell.spell(word.dictionary) || aspell.Correct(word.utf8)) continue;
    pairs.push_back({word, source});
  }
  Rates rates[3];
  std::size_t missesShown = 0;
  for (const Pair& pair : pairs) {
    std::vector<std::string> ours;
    std::vector<std::string> theirs;
    rates[0].seconds += CpuSecondsOf([&] {
      ours = tirvak.Suggest(pair.typo.cp1252);
      Count(ours, pair.correction.cp1252, &rates[0]);
    });
    rates[1].seconds += CpuSecondsOf([&] {
      for (const std::string& s : hunspell.suggest(pair.typo.dictionary)) {
        std::string utf8;
        if (fromDictionary.Convert(s, &utf8)) theirs.push_back(utf8);
      }
      Count(theirs, pair.correction.utf8, &rates[1]);
    });
    if (missesShown < options.misses && (ours.empty() || ours[0] != pair.correction.cp1252)) {
      ++missesShown;
      std::printf("   miss: %s -> %s; tirvak:", pair.typo.utf8.c_str(), pair.correction.utf8.c_str());
      for (std::size_t i = 0; i < ours.size() && i < 3; ++i) {
        std::string utf8;
        lexc::Cp1252ToUtf8(ours[i], &utf8);
        std::printf(" %s", utf8.c_str());
      }
      std::printf("; hunspell:");
      for (std::size_t i = 0; i < theirs.size() && i < 3; ++i) std::printf(" %s", theirs[i].c_str());
      std::printf("\n");
    }
    rates[2].seconds += CpuSecondsOf([&] { Count(aspell.Suggest(pair.typo.utf8), pair.correction.utf8, &rates[2]); });
  }
  const char* names[3] = {"tirvak", "hunspell", "aspell"};
  std::printf("2. suggest: %zu misspellings (seed %u, alphabet of %zu letters), first / top 5 / listed:\n",
              pairs.size(), options.seed, alphabet.size());
  for (int c = 0; c < 3; ++c) {
    std::printf("   %-9s %5.1f%% %5.1f%% %5.1f%%  %7.2f ms/word\n", names[c], Percent(rates[c].first, pairs.size()),
                Percent(rates[c].top5, pairs.size()), Percent(rates[c].any, pairs.size()),
                pairs.empty() ? 0.0 : rates[c].seconds * 1e3 / static_cast<double>(pairs.size()));
  }
  std::printf("| %s | %zu | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f | %zu | %.1f / %.1f | %.1f / %.1f | %.1f / %.1f |\n",
              options.name.c_str(), words.size(), nsPerWord[0][0], nsPerWord[0][1], nsPerWord[0][0] / nsPerWord[0][1],
              nsPerWord[1][0], nsPerWord[1][1], nsPerWord[1][0] / nsPerWord[1][1], pairs.size(),
              Percent(rates[0].first, pairs.size()), Percent(rates[0].top5, pairs.size()),
              Percent(rates[1].first, pairs.size()), Percent(rates[1].top5, pairs.size()),
              Percent(rates[2].first, pairs.size()), Percent(rates[2].top5, pairs.size()));
  return 0;
}
