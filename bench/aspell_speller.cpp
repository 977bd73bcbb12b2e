/*
 * Wraps one Aspell speller opened for a language with UTF-8 words. Open must succeed before
 * Correct or Suggest is called, since both use the speller it stores, and the destructor frees
 * that speller only if Open made one.
 */
#include "bench/aspell_speller.h"

#include <aspell.h>

AspellChecker::~AspellChecker() {
  if (speller_ != nullptr) delete_aspell_speller(speller_);
}

bool AspellChecker::Open(const std::string& language, std::string* error) {
  AspellConfig* config = new_aspell_config();
  aspell_config_replace(config, "lang", language.c_str());
  aspell_config_replace(config, "encoding", "utf-8");
  AspellCanHaveError* made = new_aspell_speller(config);
  delete_aspell_config(config);
  // On failure the error object is freed here, because only a successful result becomes the stored
  // speller.
  if (aspell_error_number(made) != 0) {
    *error = std::string("Aspell: ") + aspell_error_message(made);
    delete_aspell_can_have_error(made);
    return false;
  }
  speller_ = to_aspell_speller(made);
  return true;
}

bool AspellChecker::Correct(const std::string& word) {
  // Aspell returns 1 for a correct word, 0 for a misspelled one and -1 on error, so an error
  // counts as not correct.
  return aspell_speller_check(speller_, word.c_str(), static_cast<int>(word.size())) == 1;
}

std::vector<std::string> AspellChecker::Suggest(const std::string& word) {
  std::vector<std::string> out;
  const AspellWordList* list = aspell_speller_suggest(speller_, word.c_str(), static_cast<int>(word.size()));
  AspellStringEnumeration* each = aspell_word_list_elements(list);
  while (const char* text = aspell_string_enumeration_next(each)) out.emplace_back(text);
  // Only the enumeration is freed here; the word list stays with the speller.
  delete_aspell_string_enumeration(each);
  return out;
}
