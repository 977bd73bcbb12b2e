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
#include <cstdio>
#include <string>
#include <vector>

#include "engine/word_form.h"
#include "lexicon/tlex.h"
#include "lexicon/tlex_file.h"
#include "platform/file.h"
#include "tirvak/talv.h"
#include "tools/english/hunspell_stems.h"
#include "tools/english/typo_pairs.h"
#include "tools/lexc/whole_file.h"

namespace {

constexpr int kUsageError = 2;

int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "tirvak-english: %s\n", problem);
  std::fprintf(stderr,
               "usage: tirvak-english stems IN OUT\n"
               "       tirvak-english typos --lexicon LANG.CLX -o COMPANION.TLX DICTIONARY\n");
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

int Typos(const std::string& lexiconPath, const std::string& outPath,
          const std::string& dictionaryPath) {
  std::string dictionary;
  std::string error;
  if (!lexc::ReadWholeFile(dictionaryPath, &dictionary, &error)) return Fail(error);

  // The lexicon judges words as the check does in a new session that holds
  // it alone.
  int16_t session = TALV_OpenSession();
  if (session < 0) return Fail("cannot open a session");
  int16_t lexId = TALV_OpenLex(session, lexiconPath.c_str(), 0);
  int16_t kind = -1;
  int16_t language = 0;
  if (lexId < 0 || TALV_GetLexInfo(session, lexId, nullptr, &kind, &language, nullptr) != 0 ||
      kind != 0) {
    TALV_CloseSession(session);
    return Fail(lexiconPath + ": not a compressed lexicon");
  }
  uint32_t normalizing =
      TALV_GetOption(session, TALV_STRIP_POSSESSIVES_OPT) != 0 ? TALV_STRIP_POSSESSIVES_OPT : 0;
  auto check = [session](const std::string& word) {
    char other[talv_limits::kWordBufferSize];
    return TALV_CheckWord(session, word.c_str(), other, sizeof other);
  };
  english::TypoJudge judge;
  judge.isWord = [&](const std::string& word) { return check(word) == 0; };
  // An entry is looked up in the form the check gives the word it checks; a
  // typo that form changes (a possessive ending, which comes off) would
  // never be reached.
  judge.isReachableMisspelling = [&](const std::string& word) {
    char normalized[talv_limits::kWordBufferSize];
    NormalizeWord(word.c_str(), normalizing, normalized);
    return word == normalized && (check(word) & CHECK_MISSPELLED) != 0;
  };
  english::TypoChoice choice = english::ChooseTypoPairs(dictionary, judge);
  TALV_CloseSession(session);

  if (!WriteCompanion(outPath, language, choice.pairs, &error)) return Fail(error);
  std::printf(
      "%s: %zu conditional changes from %zu typo lines (left out: first correction not a word "
      "%zu, typo a word or unreachable %zu, not storable in a line %zu, repeated %zu, "
      "malformed %zu)\n",
      outPath.c_str(), choice.pairs.size(), choice.lines, choice.notAWord, choice.typoAccepted,
      choice.unstorable, choice.repeated, choice.malformed);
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
    std::string lexicon;
    std::string output;
    std::vector<std::string> inputs;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if ((args[i] == "--lexicon" || args[i] == "-o") && i + 1 < args.size()) {
        (args[i] == "-o" ? output : lexicon) = args[i + 1];
        ++i;
      } else if (!args[i].empty() && args[i][0] == '-') {
        return Usage(("unknown option or missing value: " + args[i]).c_str());
      } else {
        inputs.push_back(args[i]);
      }
    }
    if (lexicon.empty() || output.empty() || inputs.size() != 1) {
      return Usage("typos takes --lexicon, -o and one dictionary");
    }
    return Typos(lexicon, output, inputs[0]);
  }
  return Usage(("unknown step " + args[0]).c_str());
}
