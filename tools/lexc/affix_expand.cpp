#include "tools/lexc/affix_expand.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "tools/lexc/word_list.h"

namespace lexc {

// The dictionary: an optional UTF-8 byte order mark, a line holding the
// number of entries, then one entry a line, in the affix file's encoding:
//
//   stem[/flags][<TAB or spaces>descriptions]
//
// A '/' inside the stem is written "\/". Descriptions follow a TAB, or
// spaces before a field of the form "xx:..." ("po:noun"), or, with AM
// aliases, spaces before a number; they are skipped. An entry that still
// holds a space is several words, which no single word form is.

namespace {

bool IsDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The entry without its descriptions.
std::string_view EntryText(std::string_view line, bool morphAliases) {
  line = line.substr(0, line.find('\t'));
  for (std::size_t p = line.find(':'); p != std::string_view::npos; p = line.find(':', p + 1)) {
    if (p >= 3 && line[p - 3] == ' ') {
      line = line.substr(0, p - 3);
      break;
    }
  }
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (morphAliases) {
    std::size_t space = line.rfind(' ');
    if (space != std::string_view::npos && IsDigits(line.substr(space + 1))) {
      line = line.substr(0, space);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    }
  }
  return line;
}

std::size_t FlagSlash(std::string_view entry) {
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == '\\') {
      ++i;
    } else if (entry[i] == '/' && i > 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string Unescaped(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == '/') ++i;
    out.push_back(word[i]);
  }
  return out;
}

using RulesByFlag = std::unordered_map<AffixFlag, std::vector<const AffixRule*>>;

RulesByFlag Index(const std::vector<AffixRule>& rules) {
  RulesByFlag index;
  for (const AffixRule& r : rules) index[r.flag].push_back(&r);
  return index;
}

class Expander {
 public:
  // compoundParts: the forms that may stand inside compounds, those only
  // valid there included, instead of the words of their own.
  Expander(const AffixFile& aff, const std::function<void(const WordForm&)>& visit,
           bool compoundParts)
      : aff_(aff),
        visit_(visit),
        prefixes_(Index(aff.prefixes)),
        suffixes_(Index(aff.suffixes)),
        compoundParts_(compoundParts) {
    // A conversion gives forms worth listing when the dictionary spells with
    // a character that code page 1252 lacks ("ĳ") and the text that is
    // converted into it is one it has ("ij"): the lexicon can hold only the
    // latter. Conversions between two spellings it holds (’ and ') are left
    // to the checker, as in Hunspell.
    for (const auto& [from, to] : aff.inputConversions) {
      std::string cp1252, reason;
      if (!from.empty() && !to.empty() && from != to &&
          Utf8ToCp1252(EncodeUtf8(from), &cp1252, &reason) &&
          !Utf8ToCp1252(EncodeUtf8(to), &cp1252, &reason)) {
        conversions_.emplace_back(from, to);
      }
    }
  }

  void AddForbidden(const std::u32string& word) { forbidden_.insert(word); }

  void Expand(const DictionaryEntry& stem) {
    const FlagSet& flags = stem.flags;
    if (HasFlag(flags, aff_.forbiddenWord)) return;
    if (!compoundParts_ && HasFlag(flags, aff_.onlyInCompound)) return;
    const std::u32string& root = stem.word;
    if (!HasFlag(flags, aff_.needAffix)) Emit(root, stem, nullptr, nullptr, nullptr);

    std::vector<const AffixRule*> stemPrefixes = Rules(prefixes_, flags);
    std::vector<const AffixRule*> stemSuffixes = Rules(suffixes_, flags);
    std::u32string f1, f2, f3;
    for (const AffixRule* p : stemPrefixes) {
      if (!Unusable(*p) && !Has(*p, aff_.needAffix) && ApplyPrefix(*p, root, &f1)) {
        Emit(f1, stem, p, nullptr, nullptr);
      }
    }
    for (const AffixRule* s1 : stemSuffixes) {
      if (Unusable(*s1) || !ApplySuffix(*s1, root, &f1)) continue;
      if (Alone(*s1)) Emit(f1, stem, nullptr, s1, nullptr);
      for (const AffixRule* s2 : Rules(suffixes_, s1->continuation)) {
        if (Unusable(*s2) || !ApplySuffix(*s2, f1, &f2)) continue;
        bool circumfixed = Has(*s1, aff_.circumfix) || Has(*s2, aff_.circumfix);
        if (!Has(*s2, aff_.needAffix) && !circumfixed) Emit(f2, stem, nullptr, s1, s2);
        if (!s2->cross) continue;
        // A prefix on both suffixes: enabled by the outer suffix, or crossed
        // with both and named by the stem or the inner suffix.
        for (const AffixRule* p : Rules(prefixes_, Union(flags, s1->continuation, s2->continuation))) {
          if (!p->cross || Unusable(*p)) continue;
          bool enabled = Has(*s2, p->flag) ||
                         (s1->cross && (HasFlag(flags, p->flag) || Has(*s1, p->flag)));
          if (!enabled || Has(*p, aff_.circumfix) != circumfixed) continue;
          if (ApplyPrefix(*p, f2, &f3)) Emit(f3, stem, p, s1, s2);
        }
      }
    }
    // Prefix and suffix together: both must cross, the suffix named by the
    // stem or the prefix's continuation, the prefix by the stem or the
    // suffix's continuation.
    std::vector<const AffixRule*> crossSuffixes = stemSuffixes;
    for (const AffixRule* p : stemPrefixes) {
      if (p->cross) {
        for (const AffixRule* s : Rules(suffixes_, p->continuation)) {
          if (!HasFlag(flags, s->flag)) crossSuffixes.push_back(s);
        }
      }
    }
    for (const AffixRule* s : crossSuffixes) {
      if (!s->cross || Unusable(*s) || !ApplySuffix(*s, root, &f1)) continue;
      std::vector<const AffixRule*> prefixes = stemPrefixes;
      for (const AffixRule* p : Rules(prefixes_, s->continuation)) {
        if (!HasFlag(flags, p->flag)) prefixes.push_back(p);
      }
      for (const AffixRule* p : prefixes) {
        if (!p->cross || Unusable(*p)) continue;
        if (!HasFlag(flags, s->flag) && !Has(*p, s->flag)) continue;
        if (Has(*p, aff_.circumfix) != Has(*s, aff_.circumfix)) continue;
        if (Has(*p, aff_.needAffix) && Has(*s, aff_.needAffix)) continue;
        if (ApplyPrefix(*p, f1, &f2)) Emit(f2, stem, p, s, nullptr);
      }
    }
  }

 private:
  static FlagSet Union(const FlagSet& a, const FlagSet& b, const FlagSet& c) {
    FlagSet u(a);
    u.insert(u.end(), b.begin(), b.end());
    u.insert(u.end(), c.begin(), c.end());
    std::sort(u.begin(), u.end());
    u.erase(std::unique(u.begin(), u.end()), u.end());
    return u;
  }

  static std::vector<const AffixRule*> Rules(const RulesByFlag& index, const FlagSet& flags) {
    std::vector<const AffixRule*> rules;
    for (AffixFlag f : flags) {
      auto it = index.find(f);
      if (it != index.end()) rules.insert(rules.end(), it->second.begin(), it->second.end());
    }
    return rules;
  }

  static bool Has(const AffixRule& r, AffixFlag flag) { return HasFlag(r.continuation, flag); }

  // Affixes that make no word outside compounds, or only forbidden ones.
  bool Unusable(const AffixRule& r) const {
    return (!compoundParts_ && Has(r, aff_.onlyInCompound)) || Has(r, aff_.forbiddenWord);
  }

  // A suffix that makes a word on the stem alone.
  bool Alone(const AffixRule& s) const {
    return !Has(s, aff_.needAffix) && !Has(s, aff_.circumfix);
  }

  bool ApplySuffix(const AffixRule& s, const std::u32string& stem, std::u32string* out) const {
    if (stem.size() < s.strip.size() || (stem.size() == s.strip.size() && !aff_.fullStrip)) {
      return false;
    }
    if (stem.compare(stem.size() - s.strip.size(), s.strip.size(), s.strip) != 0) return false;
    if (!s.condition.MatchesEnd(stem)) return false;
    out->assign(stem, 0, stem.size() - s.strip.size());
    out->append(s.append);
    return !out->empty();
  }

  bool ApplyPrefix(const AffixRule& p, const std::u32string& stem, std::u32string* out) const {
    if (stem.size() < p.strip.size() || (stem.size() == p.strip.size() && !aff_.fullStrip)) {
      return false;
    }
    if (stem.compare(0, p.strip.size(), p.strip) != 0) return false;
    if (!p.condition.MatchesStart(stem)) return false;
    *out = p.append;
    out->append(stem, p.strip.size());
    return !out->empty();
  }

  void Emit(const std::u32string& form, const DictionaryEntry& stem, const AffixRule* prefix,
            const AffixRule* suffix, const AffixRule* suffix2) {
    if (!compoundParts_ && !forbidden_.empty() && forbidden_.count(form) > 0) return;
    visit_(WordForm{form, &stem, prefix, suffix, suffix2});
    for (const auto& [from, to] : conversions_) {
      if (form.find(to) == std::u32string::npos) continue;
      std::u32string variant;
      std::size_t at = 0;
      for (std::size_t hit; (hit = form.find(to, at)) != std::u32string::npos; at = hit + to.size()) {
        variant.append(form, at, hit - at);
        variant.append(from);
      }
      variant.append(form, at);
      visit_(WordForm{variant, &stem, prefix, suffix, suffix2});
    }
  }

  const AffixFile& aff_;
  const std::function<void(const WordForm&)>& visit_;
  RulesByFlag prefixes_;
  RulesByFlag suffixes_;
  std::vector<std::pair<std::u32string, std::u32string>> conversions_;
  bool compoundParts_;
  struct Hash {
    std::size_t operator()(const std::u32string& s) const { return std::hash<std::u32string>()(s); }
  };
  std::unordered_set<std::u32string, Hash> forbidden_;
};

}  // namespace

bool ParseDictionary(const AffixFile& aff, std::string_view bytes,
                     std::vector<DictionaryEntry>* entries, DictionaryStats* stats,
                     std::string* error, std::vector<std::u32string>* wordPairs) {
  entries->clear();
  *stats = DictionaryStats{};
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bool counted = false;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (!counted) {
      std::string_view count = line.substr(0, line.find_first_of(" \t"));
      if (!IsDigits(count)) {
        *error = "the dictionary does not begin with its number of entries";
        return false;
      }
      counted = true;
      continue;
    }
    std::string_view entry = EntryText(line, aff.morphAliases);
    if (entry.empty()) continue;
    std::size_t slash = FlagSlash(entry);
    std::string_view word = entry.substr(0, slash);
    std::string_view flagText;
    if (slash != std::string_view::npos) {
      flagText = entry.substr(slash + 1);
      flagText = flagText.substr(0, flagText.find(' '));
    }
    ++stats->entries;
    if (word.find(' ') != std::string_view::npos) {
      ++stats->multiWord;
      std::size_t space = word.find(' ');
      std::u32string pair;
      if (wordPairs != nullptr && word.find(' ', space + 1) == std::string_view::npos &&
          DecodeText(aff, std::string(word.substr(0, space)) + std::string(word.substr(space + 1)),
                     &pair)) {
        wordPairs->push_back(std::move(pair));
      }
      continue;
    }
    DictionaryEntry e;
    if (!DecodeText(aff, Unescaped(word), &e.word)) {
      ++stats->badText;
      continue;
    }
    if (!aff.ignore.empty()) {
      std::erase_if(e.word, [&](char32_t c) { return aff.ignore.find(c) != std::u32string::npos; });
    }
    if (!flagText.empty() && !DecodeFlags(aff, flagText, &e.flags)) {
      ++stats->badFlags;
      continue;
    }
    if (e.word.empty()) continue;
    entries->push_back(std::move(e));
  }
  if (!counted) {
    *error = "the dictionary is empty";
    return false;
  }
  return true;
}

void ExpandDictionary(const AffixFile& aff, const std::vector<DictionaryEntry>& entries,
                      const std::function<void(const WordForm&)>& visit) {
  Expander expander(aff, visit, false);
  for (const DictionaryEntry& e : entries) {
    if (HasFlag(e.flags, aff.forbiddenWord)) expander.AddForbidden(e.word);
  }
  for (const DictionaryEntry& e : entries) expander.Expand(e);
}

}  // namespace lexc

namespace lexc {

namespace {

uint8_t CompoundRoles(const AffixFile& aff, const WordForm& form) {
  const AffixRule* affixes[] = {form.prefix, form.suffix, form.suffix2};
  FlagSet flags = form.stem->flags;
  // A stem with the forbid flag stays out of compounds, however affixed:
  // the flag overrides any permit.
  if (HasFlag(flags, aff.compoundForbid)) return 0;
  for (const AffixRule* a : affixes) {
    if (a == nullptr) continue;
    if (HasFlag(a->continuation, aff.compoundForbid)) return 0;
    flags.insert(flags.end(), a->continuation.begin(), a->continuation.end());
  }
  std::sort(flags.begin(), flags.end());
  auto has = [&](AffixFlag f) { return HasFlag(flags, f); };
  auto permits = [&](const AffixRule* a) {
    return a == nullptr || HasFlag(a->continuation, aff.compoundPermit);
  };
  // A prefix may open a compound and a suffix close it; elsewhere an affix
  // needs the permit flag.
  bool suffixesPermit = permits(form.suffix) && permits(form.suffix2);
  uint8_t roles = 0;
  if ((has(aff.compoundFlag) || has(aff.compoundBegin)) && suffixesPermit) roles |= kCompoundBegin;
  if ((has(aff.compoundFlag) || has(aff.compoundMiddle)) && suffixesPermit && permits(form.prefix)) {
    roles |= kCompoundMiddle;
  }
  if ((has(aff.compoundFlag) || has(aff.compoundEnd)) && permits(form.prefix)) roles |= kCompoundEnd;
  return roles;
}

}  // namespace

void ExpandCompoundParts(const AffixFile& aff, const std::vector<DictionaryEntry>& entries,
                         const std::function<void(const WordForm&, uint8_t)>& visit,
                         bool allForms) {
  std::function<void(const WordForm&)> each = [&](const WordForm& form) {
    uint8_t roles = CompoundRoles(aff, form);
    if (roles != 0 || allForms) visit(form, roles);
  };
  Expander expander(aff, each, true);
  for (const DictionaryEntry& e : entries) expander.Expand(e);
}

}  // namespace lexc
