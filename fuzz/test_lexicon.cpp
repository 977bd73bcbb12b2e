/*
 * Compiles the fixed word list in kLexiconWords into a compressed lexicon on the first call,
 * writes it to a scratch file, and returns that file's path on this and every later call.
 */
#include "fuzz/test_lexicon.h"

#include <iterator>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/lexc/clex_compile.h"

namespace tirvak_fuzz {

namespace {

// A small English lexicon: the words of the engine's own examples, words
// that share keys, one- and two-letter words, capitals, apostrophes,
// hyphens and letters beyond ASCII (code page 1252).
const char* const kLexiconWords[] = {
    "a", "I", "in", "is", "it", "of", "on", "to", "the", "The", "then", "there", "these",
    "they", "this", "those", "hello", "help", "helper", "helpful", "Paris", "NASA", "note",
    "notebook", "book", "books", "bookcase", "apple", "apples", "Apple", "tea", "teach",
    "teacher", "teachers", "ten", "tent", "test", "tested", "testing", "tests", "text",
    "there's", "don't", "o'clock", "well-known", "McDonald", "iPhone", "caf\xe9", "na\xefve",
    "\xc9mile", "\xdc" "ber", "stra\xdf" "e", "quick", "brown", "fox", "jumps", "over", "lazy",
    "dog", "spell", "spelling", "speller", "checker", "check", "checked", "word", "words",
    "wordy", "suggest", "suggestion", "suggestions", "receive", "believe", "separate",
    "definitely", "necessary", "occasion", "accommodate", "xylophone", "zebra", "abc",
    "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijk",
};

}  // namespace

const std::string& TestLexiconPath() {
  // The lambda runs only once, because a function-local static is initialised a single time, so
  // later calls return the cached path without compiling again.
  static const std::string path = [] {
    lexc::CompileOptions options;
    options.language = 0x616d;
    lexc::CompileResult result;
    std::string error;
    // std::begin and std::end cover the whole array, so a word added to kLexiconWords needs no
    // other change here.
    std::vector<std::string> words(std::begin(kLexiconWords), std::end(kLexiconWords));
    if (!lexc::CompileClex(words, options, &result, &error)) {
      // A failed compile is handed to Fail with the error text that CompileClex filled in.
      Fail(__FILE__, __LINE__, error.c_str());
    }
    std::string where = ScratchPath("english.clx");
    // result.bytes holds the compiled lexicon, and its scratch path becomes the static's value.
    WriteScratchFile(where, result.bytes);
    return where;
  }();
  return path;
}

}  // namespace tirvak_fuzz
