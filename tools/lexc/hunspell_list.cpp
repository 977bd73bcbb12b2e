#include "tools/lexc/hunspell_list.h"

#include <algorithm>

#include "tools/lexc/whole_file.h"
#include "tools/lexc/word_list.h"

namespace lexc {

bool ListHunspellWords(const std::string& dicPath, const std::string& affPath,
                       HunspellWords* words, std::string* error) {
  *words = HunspellWords{};
  std::string affBytes, dicBytes;
  if (!ReadWholeFile(affPath, &affBytes, error) || !ReadWholeFile(dicPath, &dicBytes, error)) {
    return false;
  }
  AffixFile aff;
  if (!ParseAffixFile(affBytes, &aff, error)) {
    *error = affPath + ": " + *error;
    return false;
  }
  std::vector<DictionaryEntry> entries;
  if (!ParseDictionary(aff, dicBytes, &entries, &words->stats, error)) {
    *error = dicPath + ": " + *error;
    return false;
  }
  std::vector<std::string>& forms = words->utf8;
  ExpandDictionary(aff, entries, [&](const WordForm& form) { forms.push_back(EncodeUtf8(form.text)); });
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  std::vector<std::string> kept;
  for (std::string& form : forms) {
    std::string word, reason;
    if (DecodeListWord(form, ListEncoding::kUtf8, &word, &reason)) {
      words->cp1252.push_back(std::move(word));
      kept.push_back(std::move(form));
    } else {
      words->outside.push_back(form + ": " + reason);
    }
  }
  forms = std::move(kept);
  return true;
}

}  // namespace lexc
