// tirvak-lexc: compiles a word list into a compressed lexicon, or lists the
// words of one.
//
//   tirvak-lexc --lang am [--encoding utf-8|cp1252] [--freq FREQLIST] -o OUT.CLX WORDLIST
//   tirvak-lexc --lang am [--freq FREQLIST | --ranked RANKED] [--words FORMS] -o OUT.CLX
//               --hunspell DIC AFF
//   tirvak-lexc --words FORMS --hunspell DIC AFF
//   tirvak-lexc --dump FILE
//
// --hunspell lists every word form of a Hunspell dictionary from its stems
// and affix rules and compiles those that code page 1252 holds (the others
// are reported and skipped); --words also writes the forms, UTF-8, one a
// line.
//
// FREQLIST has a word and its count on each line ("the 23135851162"), in the
// encoding of the word list; with it the lexicon stores how common each of
// its words is, for the suggestions' ranking. --ranked RANKED takes a JSON
// array of words instead, the most common first.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lexc/clex_compile.h"
#include "tools/lexc/clex_dump.h"
#include "tools/lexc/hunspell_list.h"
#include "tools/lexc/whole_file.h"
#include "tools/lexc/word_list.h"
#include "tools/lexc/word_usage.h"

namespace {

// Exit status for a bad command line; failures while reading, expanding, compiling or writing exit
// with 1 instead.
constexpr int kUsageError = 2;

// Prints the problem, when one is given, and then the synopsis to stderr. It returns kUsageError
// so that main can return Usage(...) directly, while --help prints the synopsis alone and exits
// with 0.
int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "tirvak-lexc: %s\n", problem);
  std::fprintf(stderr,
               "usage: tirvak-lexc --lang LL [--encoding utf-8|cp1252] [--freq FREQLIST] -o OUT.CLX "
               "WORDLIST\n"
               "       tirvak-lexc --lang LL [--freq FREQLIST | --ranked RANKED] [--words FORMS] "
               "-o OUT.CLX --hunspell DIC AFF\n"
               "       tirvak-lexc --words FORMS --hunspell DIC AFF\n"
               "       tirvak-lexc --dump FILE\n");
  return kUsageError;
}

// Prints every word of the lexicon as a UTF-8 line on stdout. Words read before a failure are
// printed too, and only then is the error reported with status 1.
int Dump(const std::string& path) {
  std::vector<std::string> words;
  std::string error;
  bool ok = lexc::DumpClex(path, &words, &error);
  for (const std::string& word : words) {
    std::string utf8;
    // A word that cannot be converted still takes one line, as '?', so the output keeps one line
    // per stored word.
    if (!lexc::Cp1252ToUtf8(word, &utf8)) utf8.assign(1, '?');
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (!ok) {
    std::fprintf(stderr, "tirvak-lexc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The forms of a Hunspell dictionary, written to formsPath when it is given.
// Forms outside code page 1252 are reported, the first few by name.
bool ExpandHunspell(const std::string& dic, const std::string& aff, const std::string& formsPath,
                    std::vector<std::string>* words, lexc::CompoundParts* compounds,
                    bool* hasCompounds) {
  lexc::HunspellWords forms;
  std::string error;
  // Reading and parsing failures are reported here, and the caller then exits with 1.
  if (!lexc::ListHunspellWords(dic, aff, &forms, &error)) {
    std::fprintf(stderr, "tirvak-lexc: %s\n", error.c_str());
    return false;
  }
  // Only the first ten skipped forms are named; the summary below counts all of them.
  constexpr std::size_t kNamed = 10;
  for (std::size_t i = 0; i < forms.outside.size() && i < kNamed; ++i) {
    std::fprintf(stderr, "%s: skipped, %s\n", dic.c_str(), forms.outside[i].c_str());
  }
  const lexc::DictionaryStats& st = forms.stats;
  // utf8 holds just the forms kept for code page 1252 and outside holds the rest, so their sum is
  // every distinct form; 1000 kept and 12 outside prints 1012 forms with 12 skipped.
  std::printf("%s: %zu stems (%zu of several words, %zu with unreadable flags, %zu not text) give "
              "%zu forms; %zu outside code page 1252 skipped\n",
              dic.c_str(), st.entries, st.multiWord, st.badFlags, st.badText,
              forms.utf8.size() + forms.outside.size(), forms.outside.size());
  // The forms file lists only the kept forms, sorted and without duplicates, in UTF-8 with one per
  // line; it is written whole, so a failure leaves no partial file.
  if (!formsPath.empty()) {
    std::string text;
    for (const std::string& f : forms.utf8) {
      text += f;
      text += '\n';
    }
    if (!lexc::WriteWholeFile(formsPath, text, &error)) {
      std::fprintf(stderr, "tirvak-lexc: %s\n", error.c_str());
      return false;
    }
  }
  *words = std::move(forms.cp1252);
  *hasCompounds = forms.hasCompounds;
  // compounds is filled only when the dictionary makes compounds; otherwise it stays as the caller
  // created it, and hasCompounds tells the caller not to pass it on.
  if (forms.hasCompounds) {
    const lexc::CompoundParts& c = forms.compounds;
    std::printf("%s: compounds: %zu part forms, %zu forms with rule or pattern flags, %zu join "
                "patterns and %zu with flags (%zu left out), %zu rules (%zu left out), %zu "
                "replacements, %zu word pairs\n",
                dic.c_str(), c.parts.size(), c.partFlags.size(), c.patterns.size(),
                c.flaggedPatterns.size(), forms.patternsLeftOut, c.compoundRules.size(),
                forms.rulesLeftOut, c.replacements.size(), c.wordPairs.size());
    *compounds = std::move(forms.compounds);
  }
  return true;
}

// Reads the optional frequency list, compiles the words into a lexicon and writes it, reporting
// counts on stdout and problems on stderr; the return value is the process's exit status.
int Compile(std::vector<std::string> words, const lexc::CompoundParts* compounds,
            const std::string& usagePath, bool ranked, const std::string& outPath,
            uint16_t language, lexc::ListEncoding encoding) {
  std::string error;
  lexc::CompileOptions options;
  options.compounds = compounds;
  options.language = language;
  lexc::UsageList usage;
  if (!usagePath.empty()) {
    // A ranked list is JSON and takes no encoding; a counted list is read in the same encoding as
    // the word list.
    bool read = ranked ? lexc::ReadRankedList(usagePath, &usage, &error)
                       : lexc::ReadUsageList(usagePath, encoding, &usage, &error);
    if (!read) {
      std::fprintf(stderr, "tirvak-lexc: %s\n", error.c_str());
      return 1;
    }
    // Rejected lines are reported and passed over; they do not stop the compile.
    for (const lexc::RejectedWord& r : usage.rejected) {
      std::fprintf(stderr, "%s:%zu: skipped, %s: %s\n", usagePath.c_str(), r.line,
                   r.reason.c_str(), r.text.c_str());
    }
    // options.usage points at the local usage list, which lives until CompileClex has returned.
    options.usage = &usage;
  }
  lexc::CompileResult result;
  // The output is written only after the whole lexicon has compiled, and WriteWholeFile leaves no
  // partial output file behind when writing fails.
  if (!lexc::CompileClex(std::move(words), options, &result, &error) ||
      !lexc::WriteWholeFile(outPath, result.bytes, &error)) {
    std::fprintf(stderr, "tirvak-lexc: %s\n", error.c_str());
    return 1;
  }
  std::printf(
      "%s: %zu words (%zu skipped, %zu duplicates dropped), %zu bytes: %zu segments, "
      "%zu short words, %zu simple and %zu extended suffixes\n",
      outPath.c_str(), result.words, result.skipped, result.duplicates, result.bytes.size(),
      result.segments, result.shortWords, result.tables.simple.size(),
      result.tables.extended.size());
  // Frequency figures are printed only when a list was given, and compound figures only when
  // compound parts were passed in.
  if (options.usage != nullptr) {
    std::printf("%s: %zu of the words in the frequency list (%zu entries); frequencies take %zu bytes\n",
                outPath.c_str(), result.listedWords, usage.counts.size(), result.usageBytes);
  }
  if (compounds != nullptr) {
    std::printf("%s: %zu compound parts take %zu bytes\n", outPath.c_str(), result.compoundParts,
                result.compoundBytes);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string language;
  std::string output;
  std::string dump;
  std::string usagePath;
  bool ranked = false;
  std::string formsPath;
  std::string hunspellDic;
  std::string hunspellAff;
  std::string encodingName = "utf-8";
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument as the option's value and moves i past it; returns false when the
    // option is the last argument.
    auto value = [&](std::string* into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    if (arg == "--lang") {
      if (!value(&language)) return Usage("--lang needs a value");
    } else if (arg == "-o") {
      if (!value(&output)) return Usage("-o needs a value");
    } else if (arg == "--encoding") {
      if (!value(&encodingName)) return Usage("--encoding needs a value");
    } else if (arg == "--freq") {
      if (!value(&usagePath)) return Usage("--freq needs a value");
    } else if (arg == "--ranked") {
      if (!value(&usagePath)) return Usage("--ranked needs a value");
      ranked = true;
    } else if (arg == "--words") {
      if (!value(&formsPath)) return Usage("--words needs a value");
    } else if (arg == "--hunspell") {
      // --hunspell consumes the two following arguments, DIC then AFF; with only one left, the
      // command line is refused.
      if (!value(&hunspellDic) || !value(&hunspellAff)) return Usage("--hunspell needs DIC and AFF");
    } else if (arg == "--dump") {
      if (!value(&dump)) return Usage("--dump needs a value");
    } else if (arg == "-h" || arg == "--help") {
      Usage(nullptr);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage(("unknown option " + arg).c_str());
    } else {
      inputs.push_back(arg);
    }
  }
  // --dump is a separate mode: it takes only the lexicon's path, refuses word lists and -o, and
  // leaves the other options unused.
  if (!dump.empty()) {
    if (!inputs.empty() || !output.empty()) return Usage("--dump takes only the lexicon");
    return Dump(dump);
  }
  std::vector<std::string> words;
  lexc::CompoundParts compounds;
  bool hasCompounds = false;
  // In Hunspell mode the dictionary takes the place of the word list, and at least one of -o and
  // --words must say where its forms go.
  if (!hunspellDic.empty()) {
    if (!inputs.empty()) return Usage("--hunspell takes the place of the word list");
    if (output.empty() && formsPath.empty()) return Usage("give -o, --words or both");
    if (!ExpandHunspell(hunspellDic, hunspellAff, formsPath, &words, &compounds, &hasCompounds)) {
      return 1;
    }
    // With only --words there is nothing to compile, so the run ends before --lang and --encoding
    // are checked.
    if (output.empty()) return 0;
  } else {
    if (inputs.size() != 1) return Usage("give one word list");
    if (output.empty()) return Usage("give the output file with -o");
  }
  // Language and encoding are checked only when a lexicon will be written.
  uint16_t languageId;
  if (!lexc::ParseLanguage(language, &languageId)) {
    return Usage("--lang needs two ASCII letters, such as am or br");
  }
  // The encoding applies to the word list and to a counted frequency list; Hunspell forms are
  // already code page 1252 at this point.
  lexc::ListEncoding encoding;
  if (encodingName == "utf-8" || encodingName == "UTF-8" || encodingName == "utf8") {
    encoding = lexc::ListEncoding::kUtf8;
  } else if (encodingName == "cp1252" || encodingName == "CP1252") {
    encoding = lexc::ListEncoding::kCp1252;
  } else {
    return Usage("--encoding is utf-8 or cp1252");
  }
  // Word list mode: unusable lines are reported with their line numbers and left out, and the
  // remaining words are compiled in list order.
  if (hunspellDic.empty()) {
    lexc::WordList list;
    std::string error;
    if (!lexc::ReadWordList(inputs[0], encoding, &list, &error)) {
      std::fprintf(stderr, "tirvak-lexc: %s\n", error.c_str());
      return 1;
    }
    for (const lexc::RejectedWord& r : list.rejected) {
      std::fprintf(stderr, "%s:%zu: skipped, %s: %s\n", inputs[0].c_str(), r.line,
                   r.reason.c_str(), r.text.c_str());
    }
    words = std::move(list.words);
  }
  // Compound parts are passed only when a Hunspell dictionary produced them; a word list never has
  // them.
  return Compile(std::move(words), hasCompounds ? &compounds : nullptr, usagePath, ranked, output,
                 languageId, encoding);
}
