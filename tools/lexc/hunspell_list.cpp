#include "tools/lexc/hunspell_list.h"

#include <algorithm>

#include "lexicon/clex_compound.h"
#include "tools/lexc/whole_file.h"
#include "tools/lexc/word_list.h"

namespace lexc {

namespace {

bool ToCp1252(std::u32string_view text, std::string* out) {
  std::string reason;
  return Utf8ToCp1252(EncodeUtf8(text), out, &reason) && WordProblem(*out).empty();
}

void ListCompounds(const AffixFile& aff, const std::vector<DictionaryEntry>& entries,
                   HunspellWords* words) {
  words->hasCompounds = true;
  CompoundParts& c = words->compounds;
  c.rules = (aff.checkCompoundCase ? kClexCompoundCheckCase : 0) |
            (aff.checkCompoundDup ? kClexCompoundCheckDup : 0) |
            (aff.checkCompoundTriple ? kClexCompoundCheckTriple : 0);
  c.minLength = static_cast<uint32_t>(aff.compoundMin);
  c.maxParts = static_cast<uint32_t>(aff.compoundWordMax);
  for (const AffixFile::CompoundPattern& p : aff.compoundPatterns) {
    std::string end, begin;
    std::string reason;
    if (p.flagged || !Utf8ToCp1252(EncodeUtf8(p.end), &end, &reason) ||
        !Utf8ToCp1252(EncodeUtf8(p.begin), &begin, &reason)) {
      ++words->patternsLeftOut;
      continue;
    }
    c.patterns.emplace_back(end, begin);
  }
  ExpandCompoundParts(aff, entries, [&](const WordForm& form, uint8_t places) {
    std::string word;
    if (ToCp1252(form.text, &word)) c.parts.emplace_back(std::move(word), places);
  });
}

}  // namespace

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
  if (Compounds(aff)) ListCompounds(aff, entries, words);
  return true;
}

}  // namespace lexc
