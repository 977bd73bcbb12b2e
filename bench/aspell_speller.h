// Aspell through its library, in UTF-8, with its default suggestion mode
// ("normal"): the peer the suggestion benchmarks hold tirvak against.
#pragma once

#include <string>
#include <vector>

struct AspellSpeller;

class AspellChecker {
 public:
  AspellChecker() = default;
  ~AspellChecker();
  AspellChecker(const AspellChecker&) = delete;
  AspellChecker& operator=(const AspellChecker&) = delete;

  // language as Aspell names its dictionaries ("en_US", "de_DE", "fr").
  bool Open(const std::string& language, std::string* error);
  bool Correct(const std::string& word);
  std::vector<std::string> Suggest(const std::string& word);

 private:
  AspellSpeller* speller_ = nullptr;
};
