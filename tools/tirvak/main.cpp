// tirvak: the spelling checker's command line. It drives the plug-in
// through the reference host, command by command, as a host application
// does; see `tirvak --help`.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tirvak/talv.h"
#include "front/lexicon_choice.h"
#include "front/locations.h"
#include "tools/tirvak/commands.h"
#include "tools/tirvak/lsp/server.h"
#include "front/line_reader.h"
#include "front/settings.h"
#include "platform/process_heap.h"

namespace {

using namespace tirvak_cli;

// The text that -h and --help print to standard output before main returns kExitClean; the help
// for compile is kCompileUsage instead, printed only when -h or --help comes right after compile.
const char* const kUsage = R"(usage: tirvak [OPTIONS] COMMAND [ARGUMENTS]

Commands:
  list [FILE...]            the misspelled words, one a line, in text order
  check [FILE...]           file:line:column: word: suggestions, one finding a line;
                            exit status 1 when anything was found
    --fix                   apply the auto-changes; write the text to standard output
    --in-place              with --fix: write back to each FILE (a backup FILE~ is kept)
    --no-backup             with --in-place: keep no backup
  pipe, -a                  the ispell pipe protocol, for editors (+ and - lines switch
                            TeX mode on and off)
  -l                        the same as list
  lsp                       the language server for editors (LSP over standard input
                            and output; see the README)
  suggest WORD...           whether each word is right, and suggestions
  dict add FILE WORD...     add words to a user dictionary
  dict add FILE --change WORD OTHER
                            WORD is changed to OTHER without asking (check --fix)
  dict add FILE --suggest WORD OTHER
                            OTHER is proposed first for WORD
  dict remove FILE WORD...  remove words from a user dictionary; other entries stay
  dict list FILE            the entries of a user dictionary
  compile ARGUMENTS         the lexicon compiler (tirvak compile --help)

Options:
  -d, --lang NAME|PATH          the language lexicon (default en_US): en_US, en_GB, es_ES,
                                pt_PT, pt_BR, fr_FR, de_DE, nl_NL, sv_SE, da_DK, nb_NO, or
                                the names editors use (american, british, english, en,
                                en-GB, de, deutsch8, francais, castellano);
                                PATH names a compressed lexicon file (its companion .TLX
                                is used too)
  -D                            list the dictionaries there are, on standard error
  -i, --encoding NAME           the text's encoding (default: UTF-8, and a line that is not
                                valid UTF-8 is read and answered as code page 1252)
  -t, --tex                     TeX/LaTeX: check the prose, not commands, math or the
                                arguments that hold no prose (\usepackage, \ref, \cite...)
  -H, --html                    HTML/XML: check the prose, not tags, comments, scripts or
                                attributes (alt and title are prose); entities are read
  -p, --personal FILE           a user dictionary: words added in pipe mode go there;
                                other running programs may share it
  --options FILE                the options file: loaded at start, saved on '#' in pipe
                                mode and with --save-options
  --save-options                save the options file before leaving
  --depth N                     how much of the lexicon suggestions search, 0 to 100
                                (default 34)
  --classic-ranking             rank suggestions by similarity alone, not by how likely
                                the typing error and how common the word are
  --ignore-capitalized          accept words that start with a capital letter
  --ignore-all-caps             accept words written in capitals
  --ignore-digits               accept words that hold a digit
  --ignore-domains              accept words that look like domain names
  --case-insensitive            compare case-blind
  --report-mixed-case           report words that mix upper and lower case
  --no-doubled-words            do not report a word written twice
  --split-words                 accept a word that splits into two right words
  --suggest-split-words         suggest the word split in two
  -h, --help                    this text
  -v, --version                 the version

Examples:
  tirvak list notes.txt                   misspelled words of notes.txt
  tirvak check -d en_GB letter.txt        findings with suggestions, British English
  tirvak check --fix --in-place draft.txt apply the auto-changes to draft.txt
  echo "teh cat" | tirvak -a              the pipe protocol
  tirvak -p ~/.tirvak_words dict add ~/.tirvak_words tirvak
)";

struct Switch {
  const char* name;
  uint32_t mask;
  int value;
};
// Most entries give 1, turning their option on; --case-insensitive and --no-doubled-words give 0,
// turning off the case-sensitive and doubled-word options.
constexpr Switch kSwitches[] = {
    {"--ignore-capitalized", TALV_IGNORE_CAPPED_WORD_OPT, 1},
    {"--ignore-all-caps", TALV_IGNORE_ALL_CAPS_WORD_OPT, 1},
    {"--ignore-digits", TALV_IGNORE_MIXED_DIGITS_OPT, 1},
    {"--ignore-domains", TALV_IGNORE_DOMAIN_NAMES_OPT, 1},
    {"--case-insensitive", TALV_CASE_SENSITIVE_OPT, 0},
    {"--report-mixed-case", TALV_REPORT_MIXED_CASE_OPT, 1},
    {"--no-doubled-words", TALV_REPORT_DOUBLED_WORD_OPT, 0},
    {"--split-words", TALV_SPLIT_WORDS_OPT, 1},
    {"--suggest-split-words", TALV_SUGGEST_SPLIT_WORDS_OPT, 1},
};

// Flags that editors pass to an ispell-compatible program and that change
// nothing here; the ones with a value take the next argument.
constexpr const char* kCompatibleFlags[] = {"-B", "-C", "-m", "-S", "-n", "-x", "-P"};
// Each of these takes the next argument too, which is read into a string that is thrown away;
// given as the last argument, it is an error, as any option without its value is.
constexpr const char* kCompatibleFlagsWithValue[] = {"-W", "-T", "-w"};

// Printed only for `tirvak compile -h` or `--help`, before any attempt to run the compiler, so the
// help shows even where tirvak-lexc is not installed.
const char* const kCompileUsage =
    "usage: tirvak compile --lang LL [--encoding utf-8|cp1252] [--freq FREQLIST] -o OUT.CLX WORDLIST\n"
    "       tirvak compile --dump FILE\n"
    "Compiles a word list (one word a line) into a compressed lexicon of language LL (two\n"
    "letters); --freq adds word frequencies (word and count a line); --dump lists the words\n"
    "of a compressed lexicon.\n";

// -D: where the dictionaries are, which there are and which one a run
// loads, on standard error in the form editors parse from other checkers.
void ListDictionaries(const Settings& settings) {
  // An empty lexiconDir in the settings means the default directory.
  std::string dir = settings.lexiconDir.empty() ? DefaultLexiconDir() : settings.lexiconDir;
  std::fprintf(stderr, "SEARCH PATH:\n%s\n", dir.c_str());
  std::fprintf(stderr, "AVAILABLE DICTIONARIES (path is not mandatory for -d option):\n");
  // Each installed language is printed as the directory, a slash and its tag, one a line.
  for (const std::string& tag : InstalledLanguages(dir)) std::fprintf(stderr, "%s/%s\n", dir.c_str(), tag.c_str());
  LexiconChoice choice;
  std::string error;
  // The LOADED DICTIONARY section appears only when settings.language resolves to a lexicon;
  // otherwise the listing ends after the available ones and the error goes unprinted.
  if (ChooseLexicon(settings.language, dir, &choice, &error)) {
    std::fprintf(stderr, "LOADED DICTIONARY:\n%s\n", choice.path.c_str());
  }
}

// A plain scan by string equality; the auto parameter lets the same code serve both flag arrays,
// whatever their lengths.
bool Contains(const auto& list, const std::string& value) {
  for (const char* item : list) {
    if (value == item) return true;
  }
  return false;
}

// Accepts only a whole decimal number from 0 to 100: "34" gives 34; "" fails on the empty check,
// "3x" because end stops at 'x', and "101" or "-1" on the range; a number too large for long comes
// back as LONG_MAX and fails the range too.
bool ParseDepth(const std::string& text, int* depth) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 100) return false;
  *depth = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PlatformTuneProcessHeap();
  // Standard input is read 64 KB at a time, as files are, into a buffer that
  // lives as long as the program (the C library takes the size only with a
  // buffer of one's own). A read returns what has come: pipe mode still
  // answers line by line.
  static char* const stdinBuffer = static_cast<char*>(std::malloc(tirvak_front::LineReader::kReadSize));
  // setvbuf must come before any read from stdin, so it is done first; when malloc fails, stdin
  // keeps the C library's default buffering.
  if (stdinBuffer != nullptr) std::setvbuf(stdin, stdinBuffer, _IOFBF, tirvak_front::LineReader::kReadSize);
  std::vector<std::string> args(argv + 1, argv + argc);
  // args[0] is argv[1], so this is `tirvak compile --help`; the check comes before the exec so the
  // help needs no compiler.
  if (args.size() >= 2 && args[0] == "compile" && (args[1] == "-h" || args[1] == "--help")) {
    std::fputs(kCompileUsage, stdout);
    return kExitClean;
  }
  if (!args.empty() && args[0] == "compile") {
    // The lexicon compiler is its own program, installed beside this one.
    std::string compiler = ProgramDirectory() + "tirvak-lexc";
    // The compiler gets its own path as argv[0] and every argument after "compile", which is why
    // the copy starts at argv[2].
    std::vector<char*> rest = {compiler.data()};
    for (int i = 2; i < argc; ++i) rest.push_back(argv[i]);
    rest.push_back(nullptr);
    // execv returns only when it could not start the program, so reaching the next line always
    // means failure and errno says why.
    execv(compiler.c_str(), rest.data());
    PrintError("cannot run " + compiler + ": " + std::strerror(errno));
    return kExitError;
  }

  Settings settings;
  FixOptions fix;
  std::string command;
  std::vector<std::string> operands;
  bool listDictionaries = false;
  // Options may come before or after the command: the first argument that is not an option becomes
  // the command and each later one an operand, so `tirvak check -d en_GB a.txt` and `tirvak -d
  // en_GB check a.txt` parse alike.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value and advances i past it, so `-d en_GB` sets
    // the language and en_GB is never read as a command; false, with an error printed, when the
    // option is the last argument.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        PrintError(arg + " needs a value");
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string ignored;
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return kExitClean;
    } else if (arg == "-v" || arg == "-vv" || arg == "--version") {
      std::printf("%s\n", Banner().c_str());
      return kExitClean;
    } else if (arg == "-d" || arg == "--lang") {
      if (!value(&settings.language)) return kExitError;
    } else if (arg == "-p" || arg == "--personal") {
      if (!value(&settings.personal)) return kExitError;
    } else if (arg == "--options") {
      if (!value(&settings.optionsFile)) return kExitError;
    } else if (arg == "--save-options") {
      settings.saveOptions = true;
    } else if (arg == "--depth") {
      std::string depth;
      if (!value(&depth)) return kExitError;
      if (!ParseDepth(depth, &settings.depth)) {
        PrintError("--depth takes a number from 0 to 100, not '" + depth + "'");
        return kExitError;
      }
    } else if (arg == "--classic-ranking") {
      settings.rankByUsage = false;
    } else if (arg == "--fix") {
      fix.fix = true;
    } else if (arg == "--in-place") {
      fix.inPlace = true;
    } else if (arg == "--no-backup") {
      fix.backup = false;
    } else if (arg == "-a") {
      command = "pipe";
    } else if (arg == "-l") {
      command = "list";  // as editors ask for a list of misspellings
    } else if (arg == "-D") {
      listDictionaries = true;
    } else if (arg == "-i" || arg == "--encoding") {
      if (!value(&settings.encoding)) return kExitError;
    } else if (arg == "-t" || arg == "--tex") {
      settings.filter = "tex";
    } else if (arg == "-H" || arg == "--html") {
      settings.filter = "html";
    } else if (command == "dict" && (arg == "--change" || arg == "--suggest")) {
      operands.push_back(arg);
    } else if (Contains(kCompatibleFlags, arg)) {
    } else if (Contains(kCompatibleFlagsWithValue, arg)) {
      if (!value(&ignored)) return kExitError;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      bool known = false;
      // The loop does not stop at a match; names in the table are distinct, so one pair is
      // appended per argument.
      for (const Switch& s : kSwitches) {
        if (arg == s.name) {
          settings.switches.emplace_back(s.mask, s.value);
          known = true;
        }
      }
      if (!known) {
        PrintError("unknown option " + arg + " (see tirvak --help)");
        return kExitError;
      }
    } else if (command.empty()) {
      command = arg;
    } else {
      operands.push_back(arg);
    }
  }
  // These checks come after the whole loop, so the order of options does not matter: `--in-place
  // --fix check` is accepted.
  if ((fix.inPlace || !fix.backup) && !fix.fix) {
    PrintError("--in-place and --no-backup go with --fix");
    return kExitError;
  }
  if (fix.fix && command != "check") {
    PrintError("--fix goes with check");
    return kExitError;
  }

  // With a command, -D prints its list and the run goes on; alone, it is all the run does.
  if (listDictionaries) {
    ListDictionaries(settings);
    if (command.empty()) return kExitClean;
  }
  // Checked after -D, so `tirvak -D check --fix -t` lists the dictionaries and then fails here.
  if (fix.fix && !settings.filter.empty()) {
    PrintError("--fix reads plain text only: -t and -H go with list, check and pipe");
    return kExitError;
  }

  // The command's own status is the exit status; check, for one, returns 1 when it found anything.
  int status;
  if (command == "list") {
    status = RunList(settings, operands);
  } else if (command == "check") {
    status = RunCheck(settings, fix, operands);
  } else if (command == "pipe") {
    status = RunPipe(settings);
  } else if (command == "lsp") {
    status = tirvak_lsp::RunLsp(settings);
  } else if (command == "suggest") {
    status = RunSuggest(settings, operands);
  } else if (command == "dict") {
    status = RunDict(settings, operands);
  } else if (command.empty()) {
    PrintError("no command given (see tirvak --help)");
    return kExitError;
  } else {
    PrintError("unknown command '" + command + "' (see tirvak --help)");
    return kExitError;
  }
  return status;
}
