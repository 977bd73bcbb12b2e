#include "tools/english/spelling_variants.h"

#include <unordered_map>
#include <unordered_set>

#include "tools/lexc/word_list.h"

namespace english {

namespace {

// The neighbour lists of the rules.
constexpr std::string_view kLetter = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kVowel = "aeiou";
constexpr std::string_view kConsonant = "bcdfghjklmnpqrstvwxyz";
constexpr std::string_view kConsonantOrStart = "^bcdfghjklmnpqrstvwxyz";

// Words hold few places where a rule applies, but a rule as loose as e/ae
// and e/oe triples the spellings at each e; past this many the rest of a
// word's spellings are not tried.
constexpr std::size_t kMaxVariants = 512;

bool Allows(std::string_view neighbours, char c) {
  return neighbours.empty() || neighbours.find(c) != std::string_view::npos;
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
  char before = at == 0 ? '^' : word[at - 1];
  for (const SpellingRule& rule : SpellingRules()) {
    std::string_view from = target == Spelling::kAmerican ? rule.british : rule.american;
    std::string_view to = target == Spelling::kAmerican ? rule.american : rule.british;
    if (word.substr(at, from.size()) != from) continue;
    std::size_t end = at + from.size();
    char after = end == word.size() ? '$' : word[end];
    if (!Allows(rule.before, before) || !Allows(rule.after, after)) continue;
    std::size_t kept = built->size();
    built->append(to);
    Expand(word, end, target, built, changes + 1, out);
    built->resize(kept);
  }
}

}  // namespace

const std::vector<SpellingRule>& SpellingRules() {
  static const std::vector<SpellingRule> kRules = {
      // British, American, before, after           examples (British)
      {"our", "or", kLetter, ""},                   // colour, favourite, honourable
      {"re", "er", kConsonant, "$s"},               // centre, metres, fibre, theatre
      {"red", "ered", kConsonant, "$"},             // centred, manoeuvred
      {"ring", "ering", kConsonant, "$"},           // centring, manoeuvring
      {"ence", "ense", kLetter, ""},                // defence, offences, licence
      {"is", "iz", kLetter, "eia"},                 // realise, realising, organisation
      {"ys", "yz", kLetter, "ei"},                  // analyse, paralysing
      {"ogue", "og", kLetter, "$s"},                // catalogue, dialogues
      {"ogu", "og", kLetter, "ei"},                 // catalogued, cataloguing
      {"ll", "l", kVowel, "eio"},                   // travelled, traveller, counsellor
      {"l", "ll", kVowel, "$smf"},                  // fulfil, enrols, instalment, skilful
      {"ae", "e", kConsonantOrStart, kLetter},      // paediatric, anaemia, aesthetic
      {"oe", "e", kConsonantOrStart, kLetter},      // oestrogen, foetus, manoeuvre
      {"amme", "am", kLetter, "$s"},                // programme, programmes
      {"oul", "ol", kLetter, "dt"},                 // mould, smoulder, moult
      {"ough", "ow", kLetter, "$s"},                // plough, ploughs
      {"tis", "tic", kLetter, "ei"},                // practise, practised, practising
      {"eable", "able", kConsonant, ""},            // likeable, sizeable, saleable
      {"dgement", "dgment", kLetter, ""},           // judgement, acknowledgements
      {"scep", "skep", "^", ""},                    // sceptic, scepticism
      {"yre", "ire", kLetter, "$s"},                // tyre, tyres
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
    std::vector<SpellingVariant> variants = SpellingVariants(word, target);
    if (variants.empty()) {
      ++choice.noRule;
      return;
    }
    if (!judge.target.isReachableMisspelling(word) || !judge.isOtherWord(word)) {
      ++choice.sourceAccepted;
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
