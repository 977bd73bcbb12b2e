/*
 * Reads a Hunspell affix file and dictionary, expands every stem into its forms, and splits them
 * into forms code page 1252 can hold and forms it cannot. When the affix file makes compounds,
 * ListCompounds also gathers join patterns, COMPOUNDRULE lines, replacements and word pairs into a
 * CompoundParts. FlagBits maps the flags those name onto at most kClexCompoundFlagBits bit
 * numbers. The same FlagBits then masks each part form during ExpandCompoundParts, so patterns and
 * rules must be gathered before that expansion.
 */
#include "tools/lexc/hunspell_list.h"

#include <algorithm>

#include "lexicon/clex_compound.h"
#include "tools/lexc/whole_file.h"
#include "tools/lexc/word_list.h"

namespace lexc {

namespace {

// A form counts only when it converts to code page 1252 and WordProblem finds nothing wrong with
// the result; the reason for a failure is dropped.
bool ToCp1252(std::u32string_view text, std::string* out) {
  std::string reason;
  return Utf8ToCp1252(EncodeUtf8(text), out, &reason) && WordProblem(*out).empty();
}

// Text of the affix file as code page 1252: characters that the file's
// input conversions make out of ones it holds ("ĳ" out of "ij") are written
// as those. False when it holds another character outside the code page.
bool PatternText(const AffixFile& aff, std::u32string text, std::string* out) {
  // Each input conversion is undone by replacing every occurrence of its output with its input,
  // and the search resumes after the inserted text; with a conversion of 'ij' to 'ĳ', the text
  // 'ĳsĳ' becomes 'ijsij'.
  for (const auto& [from, to] : aff.inputConversions) {
    // An empty output would be found at every position without end, and an output equal to its
    // input changes nothing.
    if (to.empty() || from == to) continue;
    for (std::size_t at = text.find(to); at != std::u32string::npos; at = text.find(to, at + from.size())) {
      text.replace(at, to.size(), from);
    }
  }
  std::string reason;
  return Utf8ToCp1252(EncodeUtf8(text), out, &reason);
}

// The flags that compound rules and flagged join patterns name, numbered
// from 1 in the order they first appear; 0 for a flag beyond the section's
// 32, or for no flag.
class FlagBits {
 public:
  // Numbers are handed out on first sight: the first flag asked for gets 1, the next new one 2,
  // and asking again returns the same number. Once kClexCompoundFlagBits flags are held, a new
  // flag gets 0 and is not stored.
  uint8_t Of(AffixFlag flag) {
    if (flag == 0) return 0;
    for (std::size_t i = 0; i < flags_.size(); ++i) {
      if (flags_[i] == flag) return static_cast<uint8_t>(i + 1);
    }
    if (flags_.size() >= kClexCompoundFlagBits) return 0;
    flags_.push_back(flag);
    return static_cast<uint8_t>(flags_.size());
  }
  // The flag numbered n sets bit n-1, so a flag set holding the flags numbered 1 and 3 gives the
  // mask 5.
  uint32_t Mask(const FlagSet& flags) const {
    uint32_t mask = 0;
    for (std::size_t i = 0; i < flags_.size(); ++i) {
      if (HasFlag(flags, flags_[i])) mask |= 1u << i;
    }
    return mask;
  }
  bool Empty() const { return flags_.empty(); }

 private:
  std::vector<AffixFlag> flags_;
};

}  // namespace

void ListCompounds(const AffixFile& aff, const std::vector<DictionaryEntry>& entries,
                   const std::vector<std::u32string>& wordPairs, HunspellWords* words) {
  words->hasCompounds = true;
  CompoundParts& c = words->compounds;
  // Each compound check the affix file turns on becomes one bit of c.rules; an option that is off
  // leaves its bit clear.
  c.rules = (aff.checkCompoundCase ? kClexCompoundCheckCase : 0) |
            (aff.checkCompoundDup ? kClexCompoundCheckDup : 0) |
            (aff.checkCompoundTriple ? kClexCompoundCheckTriple : 0) |
            (aff.simplifiedTriple ? kClexCompoundSimplifiedTriple : 0);
  c.minLength = static_cast<uint32_t>(aff.compoundMin);
  c.maxParts = static_cast<uint32_t>(aff.compoundWordMax);
  FlagBits bits;
  // Patterns are numbered before the compound rules, so their flags take the lowest numbers.
  for (const AffixFile::CompoundPattern& p : aff.compoundPatterns) {
    std::string end, begin;
    // A replacement (a join written otherwise than its parts) or a bare
    // stem's end ("0") is beyond the section.
    if (!p.replacement.empty() || p.unmodified || !PatternText(aff, p.end, &end) ||
        !PatternText(aff, p.begin, &begin)) {
      ++words->patternsLeftOut;
      continue;
    }
    // A pattern that names no flag goes to the plain list and uses no flag number.
    if (p.endFlag == 0 && p.beginFlag == 0) {
      c.patterns.emplace_back(end, begin);
      continue;
    }
    CompoundParts::FlaggedPattern f{end, begin, bits.Of(p.endFlag), bits.Of(p.beginFlag)};
    // A flag given in the pattern but numbered 0 means the flag numbers ran out, so the pattern is
    // counted as left out.
    if ((p.endFlag != 0 && f.endFlag == 0) || (p.beginFlag != 0 && f.beginFlag == 0)) {
      ++words->patternsLeftOut;
      continue;
    }
    c.flaggedPatterns.push_back(std::move(f));
  }
  for (const auto& rule : aff.compoundRules) {
    std::vector<std::pair<uint8_t, char>> items;
    // Every item's flag is numbered even when the rule is then left out, so a dropped rule can
    // still use up flag numbers.
    for (const AffixFile::RuleItem& item : rule) items.emplace_back(bits.Of(item.flag), item.mark);
    // A rule is kept only when it has at most kClexMaxCompoundRuleItems items and each of its
    // flags got a number.
    bool kept = items.size() <= kClexMaxCompoundRuleItems &&
                std::none_of(items.begin(), items.end(), [](const auto& i) { return i.first == 0; });
    if (kept) {
      c.compoundRules.push_back(std::move(items));
    } else {
      ++words->rulesLeftOut;
    }
  }
  // Replacement pairs are taken only when checkCompoundRep is set. A pair whose target holds a
  // space, or that code page 1252 cannot hold, is dropped without being counted.
  if (aff.checkCompoundRep) {
    for (const auto& [from, to] : aff.replacements) {
      std::string a, b;
      if (PatternText(aff, from, &a) && PatternText(aff, to, &b) && b.find(' ') == std::string::npos) {
        c.replacements.emplace_back(a, b);
      }
    }
  }
  // Word pairs that do not convert, or that WordProblem refuses, are dropped without being
  // counted.
  for (const std::u32string& pair : wordPairs) {
    std::string word;
    if (ToCp1252(pair, &word)) c.wordPairs.push_back(std::move(word));
  }
  // A form is kept as a part when places is nonzero, and with its flag mask when any numbered flag
  // is on its stem. The last argument tells the expansion whether any flag was numbered at all.
  ExpandCompoundParts(
      aff, entries,
      [&](const WordForm& form, uint8_t places) {
        uint32_t mask = bits.Mask(form.stem->flags);
        if (places == 0 && mask == 0) return;
        std::string word;
        if (!ToCp1252(form.text, &word)) return;
        if (places != 0) c.parts.emplace_back(word, places);
        if (mask != 0) {
          // The first mask is set only for a form with no prefix and no suffix; the second is set
          // for every form of the stem.
          bool bare = form.prefix == nullptr && form.suffix == nullptr;
          c.partFlags.push_back({std::move(word), bare ? mask : 0, mask});
        }
      },
      !bits.Empty());
}

// Resets words, reads and parses both files, expands every stem into its forms and fills words. A
// parse error is prefixed with the failing file's path.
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
  std::vector<std::u32string> wordPairs;
  if (!ParseDictionary(aff, dicBytes, &entries, &words->stats, error, &wordPairs)) {
    *error = dicPath + ": " + *error;
    return false;
  }
  std::vector<std::string>& forms = words->utf8;
  ExpandDictionary(aff, entries, [&](const WordForm& form) { forms.push_back(EncodeUtf8(form.text)); });
  // Different stems and affixes can give the same form, so the forms are sorted by their UTF-8
  // bytes and duplicates are removed.
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  std::vector<std::string> kept;
  // Kept forms go to cp1252 and to kept in the same sorted order, so the two lists stay alike
  // index for index.
  for (std::string& form : forms) {
    std::string word, reason;
    if (DecodeListWord(form, ListEncoding::kUtf8, &word, &reason)) {
      words->cp1252.push_back(std::move(word));
      kept.push_back(std::move(form));
    } else {
      words->outside.push_back(form + ": " + reason);
    }
  }
  // From here, utf8 holds only forms that code page 1252 can store; the others are in outside with
  // their reason.
  forms = std::move(kept);
  // A dictionary whose only compounds are by COMPOUNDRULE (English's
  // ordinals, "21st") gets no compound section: its lexicons stay as they
  // were, words only.
  if (Compounds(aff)) ListCompounds(aff, entries, wordPairs, words);
  return true;
}

}  // namespace lexc
