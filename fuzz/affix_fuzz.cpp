// Fuzz target: Hunspell affix files and dictionaries, read by the lexicon
// compiler's affix expander, expanded into word forms and compound parts,
// and compiled into a lexicon with its compound section.
//
// Input:
//   offset  size  meaning
//   0       2     n, the length of the affix file (big-endian; cut to what
//                 remains)
//   2       n     the affix file
//   2 + n   rest  the dictionary
//
// Any bytes must be read without a fault. A dictionary whose stems and
// rules could give more forms than kMostForms is parsed but not expanded:
// the expansion is as large as the product, which says nothing about faults.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lexc/affix_expand.h"
#include "tools/lexc/clex_compile.h"
#include "tools/lexc/hunspell_list.h"

namespace {

constexpr std::size_t kMostForms = 200000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t n = (static_cast<std::size_t>(data[0]) << 8) | data[1];
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (n > rest.size()) n = rest.size();
  std::string_view affText = rest.substr(0, n);
  std::string_view dicText = rest.substr(n);

  lexc::AffixFile aff;
  std::string error;
  if (!lexc::ParseAffixFile(affText, &aff, &error)) return 0;
  std::vector<lexc::DictionaryEntry> entries;
  lexc::DictionaryStats stats;
  std::vector<std::u32string> wordPairs;
  if (!lexc::ParseDictionary(aff, dicText, &entries, &stats, &error, &wordPairs)) return 0;
  std::size_t rules = aff.prefixes.size() + aff.suffixes.size() + 1;
  if (entries.size() * rules * rules * rules > kMostForms) return 0;

  std::vector<std::string> words;
  lexc::ExpandDictionary(aff, entries, [&](const lexc::WordForm& form) {
    std::string cp1252, reason;
    if (lexc::Utf8ToCp1252(lexc::EncodeUtf8(form.text), &cp1252, &reason)) words.push_back(cp1252);
  });
  // The parts, rules and checks of compounds, as the lexicon compiler lists
  // them.
  lexc::HunspellWords listed;
  lexc::ListCompounds(aff, entries, wordPairs, &listed);
  lexc::CompileOptions options;
  options.compounds = &listed.compounds;
  lexc::CompileResult result;
  lexc::CompileClex(std::move(words), options, &result, &error);
  return 0;
}
