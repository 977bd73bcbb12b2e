#include "tools/english/spelling_variants.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/char_class.h"
#include "tools/lexc/word_list.h"

namespace english {

namespace {

// Words hold few places where a rule applies, but a rule as loose as e/ae
// and e/oe triples the spellings at each e; past this many the rest of a
// word's spellings are not tried.
constexpr std::size_t kMaxVariants = 512;

bool IsAsciiLetter(char c) { return c >= 'a' && c <= 'z'; }

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// One character of a word against one item of an alternative.
bool ItemMatches(char item, char c) {
  switch (item) {
    case 'V':
      return IsVowel(c);
    case 'W':
      return IsVowel(c) && c != 'u';
    case 'C':
      return IsAsciiLetter(c) && !IsVowel(c);
    case 'L':
      return IsAsciiLetter(c);
    default:
      return item == c;
  }
}

// One alternative against the text next to a pattern: the end of `text`
// when before, its start otherwise; '^' and '$' ask that the alternative
// reach the word's start or end.
bool AlternativeMatches(std::string_view alternative, std::string_view text, bool before) {
  bool whole = false;
  if (before && !alternative.empty() && alternative.front() == '^') {
    alternative.remove_prefix(1);
    whole = true;
  } else if (!before && !alternative.empty() && alternative.back() == '$') {
    alternative.remove_suffix(1);
    whole = true;
  }
  if (text.size() < alternative.size() || (whole && text.size() != alternative.size())) {
    return false;
  }
  std::string_view near = before ? text.substr(text.size() - alternative.size()) : text;
  for (std::size_t i = 0; i < alternative.size(); ++i) {
    if (!ItemMatches(alternative[i], near[i])) return false;
  }
  return true;
}

// Builds the spellings from word[at...] on with `built` as the spelling of
// word[0..at), each place either kept or given to a rule that matches there.
void Expand(std::string_view word, std::size_t at, Spelling target, std::string* built,
            int changes, std::vector<SpellingVariant>* out) {
  if (out->size() >= kMaxVariants) return;
  if (at == word.size()) {
    if (changes > 0) out->push_back({*built, changes});
    return;
  }
  built->push_back(word[at]);
  Expand(word, at + 1, target, built, changes, out);
  built->pop_back();
  for (const SpellingRule& rule : SpellingRules()) {
    std::string_view from = target == Spelling::kAmerican ? rule.british : rule.american;
    std::string_view to = target == Spelling::kAmerican ? rule.american : rule.british;
    if (word.substr(at, from.size()) != from) continue;
    std::size_t end = at + from.size();
    std::string_view after = word.substr(end);
    if (!NeighboursMatch(rule.before, word.substr(0, at), true) ||
        !NeighboursMatch(rule.after, after, false) ||
        (!rule.except.empty() && NeighboursMatch(rule.except, after, false))) {
      continue;
    }
    std::size_t kept = built->size();
    built->append(to);
    Expand(word, end, target, built, changes + 1, out);
    built->resize(kept);
  }
}

}  // namespace

bool NeighboursMatch(std::string_view alternatives, std::string_view text, bool before) {
  if (alternatives.empty()) return true;
  while (!alternatives.empty()) {
    std::size_t space = alternatives.find(' ');
    std::string_view alternative = alternatives.substr(0, space);
    if (!alternative.empty() && AlternativeMatches(alternative, text, before)) return true;
    alternatives.remove_prefix(space == std::string_view::npos ? alternatives.size() : space + 1);
  }
  return false;
}

// The neighbours keep each rule to the words it was made for. They come from
// reading the pairs the rules give over both countries' word lists, where
// looser rules turned words that merely hold a pattern into other words:
// hour, dour and pour under -our/-or, poling and taller under -l-/-ll-,
// heroes, toed and spaed under oe/e and ae/e, mise under -ise/-ize,
// walk-throughs under -ough/-ow, probeable under -eable/-able,
// imprescriptible under -re/-er.
const std::vector<SpellingRule>& SpellingRules() {
  // Doubled l before an ending, after a stem of two syllables or more:
  // travelled, dialled, equalled, woollen, but not polling, taller, walled.
  constexpr std::string_view kLongStem = "VW VCW VCCW VCCCW";
  static const std::vector<SpellingRule> kRules = {
      // British, American, before, after, except     examples (British)
      {"our", "or", "LL", "", ""},                    // colour, odour, favourite
      {"re", "er", "t b v g h c", "$ s$", ""},        // centre, metres, fibre, sombre, ochre
      {"red", "ered", "t b v g h c", "$", ""},        // centred, manoeuvred
      {"ring", "ering", "t b v g h c", "$", ""},      // centring, manoeuvring
      {"ence", "ense", "L", "", ""},                  // defence, offences, licence
      {"is", "iz", "LL", "e i a", ""},                // realise, realising, organisation
      {"ys", "yz", "l", "e i", ""},                   // analyse, paralysing
      {"ogue", "og", "l", "$ s$", ""},                // catalogue, dialogues
      {"ogu", "og", "l", "e i", ""},                  // catalogued, cataloguing
      {"ll", "l", kLongStem, "e i o", ""},            // travelled, traveller, counsellor
      {"l", "ll", "W", "$ s$ ment ful", ""},          // fulfil, enrols, instalment, skilful
      {"ae", "e", "^ C", "L", "d$"},                  // paediatric, anaemia, aeon
      {"oe", "e", "^ C", "L", "d$ s$"},               // oestrogen, foetus, manoeuvre
      {"amme", "am", "r", "$ s$", ""},                // programme, kilogrammes
      {"oul", "ol", "m", "d t", ""},                  // mould, smoulder, moult
      {"ough", "ow", "l", "$ s$ share", ""},          // plough, ploughshare
      {"tis", "tic", "c", "e i", ""},                 // practise, practised, practising
      {"eable", "able", "d f h k l m n p r s t v z", "", ""},  // likeable, sizeable
      {"dgement", "dgment", "L", "", ""},             // judgement, acknowledgements
      {"scep", "skep", "^", "", ""},                  // sceptic, scepticism
      {"yre", "ire", "t", "$ s$", ""},                // tyre, tyres
  };
  return kRules;
}

std::vector<SpellingVariant> SpellingVariants(std::string_view word, Spelling target) {
  std::vector<SpellingVariant> variants;
  std::string built;
  Expand(word, 0, target, &built, 0, &variants);
  return variants;
}

VariantChoice ChooseVariantPairs(std::string_view otherList, Spelling target,
                                 const VariantJudge& judge) {
  VariantChoice choice;
  std::unordered_set<std::string> seen;
  lexc::ForEachListLine(otherList, lexc::ListEncoding::kUtf8,
                        [&](std::size_t, std::string_view line) {
    if (line.empty()) return;
    ++choice.words;
    std::string word;
    if (!LexiconForm(line, &word)) {
      ++choice.unstorable;
      return;
    }
    if (!seen.insert(word).second) {
      ++choice.repeated;
      return;
    }
    if (IsUpper(static_cast<unsigned char>(word[0]))) {
      ++choice.names;
      return;
    }
    // Most words are both countries'; the one lookup that says so comes
    // before the spellings, which can be hundreds.
    if (!judge.target.isReachableMisspelling(word) || !judge.isOtherWord(word)) {
      ++choice.sourceAccepted;
      return;
    }
    std::vector<SpellingVariant> variants = SpellingVariants(word, target);
    if (variants.empty()) {
      ++choice.noRule;
      return;
    }
    // Different rules can reach one spelling; it counts with its fewest.
    std::unordered_map<std::string, int> accepted;
    for (const SpellingVariant& v : variants) {
      auto found = accepted.find(v.word);
      if (found != accepted.end()) {
        if (v.changes < found->second) found->second = v.changes;
      } else if (lexc::WordProblem(v.word).empty() && judge.target.isWord(v.word)) {
        accepted.emplace(v.word, v.changes);
      }
    }
    const std::string* best = nullptr;
    int fewest = 0;
    bool tied = false;
    for (const auto& [spelling, changes] : accepted) {
      if (best == nullptr || changes < fewest) {
        best = &spelling;
        fewest = changes;
        tied = false;
      } else if (changes == fewest) {
        tied = true;
      }
    }
    if (best == nullptr) {
      ++choice.noVariantAccepted;
    } else if (tied) {
      ++choice.ambiguous;
    } else {
      choice.pairs.push_back({word, *best});
    }
  });
  return choice;
}

}  // namespace english
