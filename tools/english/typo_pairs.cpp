/*
 * Picks from codespell's dictionary the typo and correction pairs that a companion text lexicon
 * can hold. ChooseTypoPairs splits the text into trimmed lines and parses each with ParseTypoLine.
 * It then tests each typo in a fixed order: repeated, unstorable, correction not a word, typo not
 * a reachable misspelling. A line is counted under the first test it fails. LexiconForm does the
 * code page 1252 conversion.
 */
#include "tools/english/typo_pairs.h"

#include <unordered_set>

#include "tools/lexc/word_list.h"

namespace english {

namespace {

// Also drops a trailing '\r', so CRLF lines read like LF ones.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

bool LexiconForm(std::string_view utf8, std::string* cp1252) {
  std::string reason;
  return lexc::Utf8ToCp1252(utf8, cp1252, &reason) && lexc::WordProblem(*cp1252).empty() &&
         (*cp1252)[0] != '#';
}

bool ParseTypoLine(std::string_view line, TypoLine* parsed) {
  *parsed = TypoLine{};
  std::size_t arrow = line.find("->");
  if (arrow == std::string_view::npos) return false;
  parsed->typo = Trimmed(line.substr(0, arrow));
  std::string_view rest = line.substr(arrow + 2);
  // Empty pieces are skipped, so "teh->the, " gives the typo "teh" and the single correction
  // "the".
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view correction = Trimmed(rest.substr(0, comma));
    if (!correction.empty()) parsed->corrections.emplace_back(correction);
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  }
  return !parsed->typo.empty() && !parsed->corrections.empty();
}

TypoChoice ChooseTypoPairs(std::string_view dictionary, const TypoJudge& judge) {
  TypoChoice choice;
  std::unordered_set<std::string> seen;  // typos as the lines spell them
  while (!dictionary.empty()) {
    std::size_t end = dictionary.find('\n');
    std::string_view line = Trimmed(dictionary.substr(0, end));
    dictionary.remove_prefix(end == std::string_view::npos ? dictionary.size() : end + 1);
    if (line.empty()) continue;
    ++choice.lines;
    TypoLine parsed;
    if (!ParseTypoLine(line, &parsed)) {
      ++choice.malformed;
      continue;
    }
    TypoPair pair;
    // The typo is marked as seen before its other tests, so a later line repeating a rejected typo
    // still counts as repeated.
    if (!seen.insert(parsed.typo).second) {
      ++choice.repeated;
    } else if (!LexiconForm(parsed.typo, &pair.typo) ||
        !LexiconForm(parsed.corrections[0], &pair.correction)) {
      ++choice.unstorable;
    } else if (!judge.isWord(pair.correction)) {
      ++choice.notAWord;
    } else if (!judge.isReachableMisspelling(pair.typo)) {
      ++choice.typoAccepted;
    } else {
      choice.pairs.push_back(std::move(pair));
    }
  }
  return choice;
}

}  // namespace english
