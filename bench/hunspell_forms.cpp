// The affix expander beside libhunspell on the same dictionary: every form
// the expander lists must be a word Hunspell accepts, and every word of a
// text that Hunspell accepts outside compounds must be listed.
//
//   hunspell_forms DIC AFF [--every N] [--text FILE]
//
// --every N asks Hunspell about every N-th form only (a whole dictionary of
// millions of forms takes minutes). --text reads a UTF-8 text, cuts it into
// words (letters, with inner apostrophes, hyphens and periods) and asks
// Hunspell about each distinct word. Prints the figures and up to 20 words of
// each disagreement; exits 1 when there is one.
#include <hunspell.hxx>

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/recoder.h"
#include "tools/lexc/affix_file.h"
#include "tools/lexc/hunspell_list.h"
#include "tools/lexc/whole_file.h"

namespace {

void Show(const char* title, const std::vector<std::string>& words) {
  std::printf("%s: %zu", title, words.size());
  for (std::size_t i = 0; i < words.size() && i < 20; ++i) std::printf(" %s", words[i].c_str());
  std::printf("\n");
}

// The words of a UTF-8 text: runs of letters (any byte of a multi-byte
// character counts as a letter), joined by one apostrophe, hyphen or period
// between letters.
std::vector<std::string> TextWords(const std::string& text) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> words;
  auto isLetter = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isLetter(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text.size()) {
      auto c = static_cast<unsigned char>(text[i]);
      if (isLetter(c)) {
        ++i;
      } else if ((c == '\'' || c == '-' || c == '.') && i + 1 < text.size() &&
                 isLetter(static_cast<unsigned char>(text[i + 1]))) {
        ++i;
      } else {
        break;
      }
    }
    std::string w = text.substr(start, i - start);
    // Typographic right quotes inside words, as the text has them.
    if (seen.insert(w).second) words.push_back(w);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hunspell_forms DIC AFF [--every N] [--text FILE]\n");
    return 2;
  }
  std::setlocale(LC_ALL, "C.UTF-8");  // towlower beyond ASCII
  std::string dic = argv[1];
  std::string aff = argv[2];
  std::size_t every = 1;
  std::string textPath;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--every") == 0) every = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--text") == 0) textPath = argv[i + 1];
  }
  lexc::HunspellWords forms;
  std::string error;
  if (!lexc::ListHunspellWords(dic, aff, &forms, &error)) {
    std::fprintf(stderr, "hunspell_forms: %s\n", error.c_str());
    return 2;
  }
  Hunspell hunspell(aff.c_str(), dic.c_str());
  std::string encoding = hunspell.get_dict_encoding();
  // UTF-8 to the dictionary's encoding; a word it cannot hold is not asked.
  Recoder toDictionary(encoding, "UTF-8");
  // Every form, those outside code page 1252 too: they come from the same rules.
  std::vector<std::string> all = forms.utf8;
  for (const std::string& o : forms.outside) all.push_back(o.substr(0, o.find(": ")));
  std::vector<std::string> refused;
  std::size_t asked = 0;
  for (std::size_t i = 0; i < all.size(); i += every) {
    std::string word;
    if (!toDictionary.Convert(all[i], &word)) continue;
    ++asked;
    if (!hunspell.spell(word)) refused.push_back(all[i]);
  }
  std::printf("%s: %zu forms listed (%zu outside code page 1252); %zu asked, %zu refused by "
              "Hunspell (%.3f %%)\n",
              dic.c_str(), all.size(), forms.outside.size(), asked, refused.size(),
              asked ? 100.0 * refused.size() / asked : 0.0);
  Show("refused", refused);
  bool ok = refused.empty();

  if (!textPath.empty()) {
    std::string text;
    if (!lexc::ReadWholeFile(textPath, &text, &error)) {
      std::fprintf(stderr, "hunspell_forms: %s\n", error.c_str());
      return 2;
    }
    std::unordered_set<std::string> listed(all.begin(), all.end());
    auto lowerFirst = [](const std::string& w) {
      std::u32string u;
      lexc::AffixFile utf8;
      utf8.encoding = "UTF-8";
      lexc::DecodeText(utf8, w, &u);
      std::u32string lower = u, first = u;
      for (char32_t& c : lower) c = static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
      if (!first.empty()) first[0] = static_cast<char32_t>(std::towlower(static_cast<wint_t>(first[0])));
      return std::make_pair(lexc::EncodeUtf8(lower), lexc::EncodeUtf8(first));
    };
    std::vector<std::string> missing;
    std::size_t accepted = 0, compounds = 0, words = 0;
    for (const std::string& w : TextWords(text)) {
      std::string word;
      if (!toDictionary.Convert(w, &word)) continue;
      ++words;
      int info = 0;
      if (!hunspell.spell(word, &info)) continue;
      if (info & SPELL_COMPOUND) {
        ++compounds;
        continue;
      }
      ++accepted;
      auto [lower, first] = lowerFirst(w);
      if (!listed.count(w) && !listed.count(lower) && !listed.count(first)) missing.push_back(w);
    }
    std::printf("%s: %zu distinct words, %zu accepted by Hunspell outside compounds, %zu as "
                "compounds; %zu of the accepted not listed\n",
                textPath.c_str(), words, accepted, compounds, missing.size());
    Show("not listed", missing);
    ok = ok && missing.empty();
  }
  return ok ? 0 : 1;
}
