// tirvak-english: the build steps of the English lexicons that tirvak-lexc
// does not do.
//
//   tirvak-english stems IN OUT
//       reads the Hunspell dictionary IN.aff / IN.dic and writes OUT.aff /
//       OUT.dic ready for unmunch (tools/english/hunspell_stems.h)
//   tirvak-english typos --lexicon LANG.CLX -o COMPANION.TLX DICTIONARY
//       writes the companion text lexicon of a compressed lexicon: codespell's
//       typo->correction pairs (DICTIONARY, UTF-8) as conditional changes
//       (tools/english/typo_pairs.h), in the lexicon's language
//   ... --variants OTHER.words --variant-lexicon OTHER.CLX
//       adds to those the other country's spellings of the words of its list
//       (OTHER.words, UTF-8, one a line, and its lexicon OTHER.CLX) with this
//       country's as conditional changes (tools/english/spelling_variants.h)
#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/word_form.h"
#include "lexicon/tlex.h"
#include "lexicon/tlex_file.h"
#include "platform/file.h"
#include "tirvak/talv.h"
#include "tools/english/hunspell_stems.h"
#include "tools/english/spelling_variants.h"
#include "tools/english/typo_pairs.h"
#include "tools/lexc/whole_file.h"

namespace {

constexpr int kUsageError = 2;

int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "tirvak-english: %s\n", problem);
  std::fprintf(stderr,
               "usage: tirvak-english stems IN OUT\n"
               "       tirvak-english typos --lexicon LANG.CLX -o COMPANION.TLX\n"
               "              [--variants OTHER.words --variant-lexicon OTHER.CLX] DICTIONARY\n");
  return kUsageError;
}

int Fail(const std::string& problem) {
  std::fprintf(stderr, "tirvak-english: %s\n", problem.c_str());
  return 1;
}

int Stems(const std::string& in, const std::string& out) {
  std::string aff;
  std::string dic;
  std::string error;
  if (!lexc::ReadWholeFile(in + ".aff", &aff, &error) ||
      !lexc::ReadWholeFile(in + ".dic", &dic, &error)) {
    return Fail(error);
  }
  english::HunspellStems stems;
  if (!english::PrepareHunspellStems(aff, dic, &stems, &error)) return Fail(in + ": " + error);
  if (!lexc::WriteWholeFile(out + ".aff", stems.aff, &error) ||
      !lexc::WriteWholeFile(out + ".dic", stems.dic, &error)) {
    return Fail(error);
  }
  std::printf("%s.dic: %zu stems (%zu compound-only or forbidden left out)\n", out.c_str(),
              stems.kept, stems.dropped);
  return 0;
}

// The entries written through the engine's own text lexicon writer, under a
// temporary name that takes the target's only when the file is whole.
bool WriteCompanion(const std::string& path, int16_t language,
                    const std::vector<english::TypoPair>& pairs, std::string* error) {
  std::string partial = path + ".partial";
  PlatformRemove(partial.c_str());
  TLex lex{};
  if (TLex_Create(partial.c_str(), language, &lex) != 0) {
    *error = "cannot create " + partial;
    return false;
  }
  bool ok = TLex_Reserve(&lex, static_cast<int32_t>(pairs.size())) == 0;
  for (std::size_t i = 0; ok && i < pairs.size(); ++i) {
    ok = TLex_Append(&lex, pairs[i].typo.c_str(), TALV_ACTION_COND_CHANGE,
                     pairs[i].correction.c_str()) == 0;
  }
  if (ok) {
    TLex_SortEntries(&lex);
    ok = TLex_Write(&lex) == 0;
  }
  TLex_Close(&lex);
  if (!ok || !PlatformRename(partial.c_str(), path.c_str())) {
    PlatformRemove(partial.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// A compressed lexicon open alone in a new session, where it judges words as
// the check does.
class LexiconJudge {
 public:
  LexiconJudge() = default;
  LexiconJudge(const LexiconJudge&) = delete;
  LexiconJudge& operator=(const LexiconJudge&) = delete;
  // False, with the reason, when the file is no compressed lexicon.
  bool Open(const std::string& path, std::string* error) {
    session_ = TALV_OpenSession();
    if (session_ < 0) {
      *error = "cannot open a session";
      return false;
    }
    int16_t lexId = TALV_OpenLex(session_, path.c_str(), 0);
    int16_t kind = -1;
    if (lexId < 0 || TALV_GetLexInfo(session_, lexId, nullptr, &kind, &language_, nullptr) != 0 ||
        kind != 0) {
      *error = path + ": not a compressed lexicon";
      return false;
    }
    normalizing_ = TALV_GetOption(session_, TALV_STRIP_POSSESSIVES_OPT) != 0
                       ? TALV_STRIP_POSSESSIVES_OPT
                       : 0;
    return true;
  }
  ~LexiconJudge() {
    if (session_ >= 0) TALV_CloseSession(session_);
  }

  int16_t language() const { return language_; }

  english::TypoJudge Judge() const {
    english::TypoJudge judge;
    judge.isWord = [this](const std::string& word) { return Check(word) == 0; };
    // An entry is looked up in the form the check gives the word it checks;
    // a typo that form changes (a possessive ending, which comes off) would
    // never be reached.
    judge.isReachableMisspelling = [this](const std::string& word) {
      char normalized[talv_limits::kWordBufferSize];
      NormalizeWord(word.c_str(), normalizing_, normalized);
      return word == normalized && (Check(word) & CHECK_MISSPELLED) != 0;
    };
    return judge;
  }

 private:
  int16_t Check(const std::string& word) const {
    char other[talv_limits::kWordBufferSize];
    return TALV_CheckWord(session_, word.c_str(), other, sizeof other);
  }

  int16_t session_ = -1;
  int16_t language_ = 0;
  uint32_t normalizing_ = 0;
};

// The language codes of the two English lexicons.
constexpr int16_t kAmericanLanguage = 0x616d;  // "am"
constexpr int16_t kBritishLanguage = 0x6272;   // "br"

// Appends to `pairs` (codespell's, which keep their place when both give a
// word) the other country's spellings of the words of its list, each with
// the target lexicon's spelling.
bool AddVariants(const LexiconJudge& target, const std::string& listPath,
                 const std::string& otherLexiconPath, std::vector<english::TypoPair>* pairs,
                 std::string* error) {
  english::Spelling spelling;
  if (target.language() == kAmericanLanguage) {
    spelling = english::Spelling::kAmerican;
  } else if (target.language() == kBritishLanguage) {
    spelling = english::Spelling::kBritish;
  } else {
    *error = "spelling variants need an American or British lexicon";
    return false;
  }
  std::string list;
  LexiconJudge other;
  if (!lexc::ReadWholeFile(listPath, &list, error) || !other.Open(otherLexiconPath, error)) {
    return false;
  }
  english::VariantJudge judge{target.Judge(), other.Judge().isWord};
  english::VariantChoice choice = english::ChooseVariantPairs(list, spelling, judge);
  std::unordered_set<std::string> taken;
  for (const english::TypoPair& pair : *pairs) taken.insert(pair.typo);
  std::size_t both = 0;
  for (english::TypoPair& pair : choice.pairs) {
    if (taken.count(pair.typo) != 0) {
      ++both;
    } else {
      pairs->push_back(std::move(pair));
    }
  }
  std::printf(
      "  and %zu spellings of %zu words of %s (also a codespell misspelling %zu; left out: names "
      "%zu, no rule applies %zu, accepted or unreachable %zu, no variant a word %zu, two "
      "variants %zu, not storable %zu, repeated %zu)\n",
      choice.pairs.size() - both, choice.words, listPath.c_str(), both, choice.names,
      choice.noRule, choice.sourceAccepted, choice.noVariantAccepted, choice.ambiguous,
      choice.unstorable, choice.repeated);
  return true;
}

int Typos(const std::string& lexiconPath, const std::string& outPath,
          const std::string& dictionaryPath, const std::string& variantsPath,
          const std::string& variantLexiconPath) {
  std::string dictionary;
  std::string error;
  if (!lexc::ReadWholeFile(dictionaryPath, &dictionary, &error)) return Fail(error);

  LexiconJudge target;
  if (!target.Open(lexiconPath, &error)) return Fail(error);
  english::TypoChoice choice = english::ChooseTypoPairs(dictionary, target.Judge());
  std::printf(
      "%s: %zu conditional changes from %zu typo lines (left out: first correction not a word "
      "%zu, typo a word or unreachable %zu, not storable in a line %zu, repeated %zu, "
      "malformed %zu)\n",
      outPath.c_str(), choice.pairs.size(), choice.lines, choice.notAWord, choice.typoAccepted,
      choice.unstorable, choice.repeated, choice.malformed);
  if (!variantsPath.empty() &&
      !AddVariants(target, variantsPath, variantLexiconPath, &choice.pairs, &error)) {
    return Fail(error);
  }
  if (!WriteCompanion(outPath, target.language(), choice.pairs, &error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("give a step: stems or typos");
  if (args[0] == "-h" || args[0] == "--help") {
    Usage(nullptr);
    return 0;
  }
  if (args[0] == "stems") {
    if (args.size() != 3) return Usage("stems takes IN and OUT");
    return Stems(args[1], args[2]);
  }
  if (args[0] == "typos") {
    std::map<std::string, std::string> values = {
        {"--lexicon", ""}, {"-o", ""}, {"--variants", ""}, {"--variant-lexicon", ""}};
    std::vector<std::string> inputs;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (values.count(args[i]) != 0 && i + 1 < args.size()) {
        values[args[i]] = args[i + 1];
        ++i;
      } else if (!args[i].empty() && args[i][0] == '-') {
        return Usage(("unknown option or missing value: " + args[i]).c_str());
      } else {
        inputs.push_back(args[i]);
      }
    }
    if (values["--lexicon"].empty() || values["-o"].empty() || inputs.size() != 1) {
      return Usage("typos takes --lexicon, -o and one dictionary");
    }
    if (values["--variants"].empty() != values["--variant-lexicon"].empty()) {
      return Usage("--variants and --variant-lexicon go together");
    }
    return Typos(values["--lexicon"], values["-o"], inputs[0], values["--variants"],
                 values["--variant-lexicon"]);
  }
  return Usage(("unknown step " + args[0]).c_str());
}
