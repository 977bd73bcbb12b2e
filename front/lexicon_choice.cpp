/*
 * Resolves the name a user or editor gives to one language lexicon file. KnownLanguages builds,
 * once, the list every lookup walks: American and British English first, then the languages from
 * LanguagesBesidesEnglish. ChooseLexicon treats a name containing '/' or ending in ".clx" (any
 * case) as a file path; any other name is reduced by Canonical and compared with each entry's tag
 * and aliases. InstalledLanguages probes the same list to name the dictionaries present when a
 * name matches nothing.
 */
#include "front/lexicon_choice.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "front/languages.h"

namespace tirvak_front {

namespace {

// Each alias list ends in nullptr, which is what stops the alias walk in ChooseLexicon.
constexpr const char* kAmericanAliases[] = {"american", "english", "en", "en_us", "american-english",
                                            "americanxx", nullptr};
constexpr const char* kBritishAliases[] = {"british", "en_gb", "british-english", "britishxx",
                                           "english-british", nullptr};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// en-US, en_US.UTF-8, en_US@euro, en_US-large and en_GB-ise all come down
// to the tag's lower-case form with an underscore: en_us, en_gb.
std::string Canonical(const std::string& name) {
  std::string n = Lower(name);
  std::size_t cut = n.find_first_of(".@");
  if (cut != std::string::npos) n.resize(cut);
  // Only a two-letter language is handled. For example "en-US.UTF-8" becomes "en-us.utf-8", is cut
  // to "en-us", then becomes "en_us"; "en_GB-ise" is cut at index 5 to "en_gb".
  if (n.size() > 2 && n[2] == '-') n[2] = '_';
  if (n.size() > 5 && n[2] == '_' && n[5] == '-') n.resize(5);
  return n;
}

bool LooksLikePath(const std::string& name) {
  // "x.clx" counts as a path, but ".clx" alone, at four characters, does not.
  return name.find('/') != std::string::npos ||
         (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".clx");
}

std::string Joined(const std::vector<std::string>& tags) {
  std::string out;
  for (const std::string& tag : tags) out += (out.empty() ? "" : ", ") + tag;
  return out.empty() ? "none" : out;
}

}  // namespace

const std::vector<KnownLanguage>& KnownLanguages() {
  // A function-local static, so the list is built on the first call and shared afterwards.
  static const std::vector<KnownLanguage> known = [] {
    std::vector<KnownLanguage> all = {
        {"en_US", 0x616d /* am */, kAmericanAliases},
        {"en_GB", 0x6272 /* br */, kBritishAliases},
    };
    const std::vector<KnownLanguage>& others = LanguagesBesidesEnglish();
    all.insert(all.end(), others.begin(), others.end());
    return all;
  }();
  return known;
}

std::vector<std::string> InstalledLanguages(const std::string& lexiconDir) {
  std::vector<std::string> tags;
  for (const KnownLanguage& known : KnownLanguages()) {
    std::string path = lexiconDir + "/" + known.tag + "1.CLX";
    // A lexicon that exists but cannot be read is left out.
    if (access(path.c_str(), R_OK) == 0) tags.emplace_back(known.tag);
  }
  return tags;
}

bool ChooseLexicon(const std::string& name, const std::string& lexiconDir, LexiconChoice* choice,
                   std::string* error) {
  *choice = LexiconChoice{};
  if (LooksLikePath(name)) {
    choice->path = name;
    // A file named like a known language's lexicon is of that language; any
    // other, American.
    std::size_t slash = name.rfind('/');
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    choice->language = 0x616d;
    for (const KnownLanguage& known : KnownLanguages()) {
      // A prefix test on the lower-cased file name. The loop does not stop, so the last matching
      // entry wins; "en_gb1.clx" gives en_GB's language.
      if (Lower(file).rfind(Lower(known.tag), 0) == 0) choice->language = known.language;
    }
    // Path and language stay filled in even when this fails.
    if (access(name.c_str(), R_OK) != 0) {
      *error = "cannot read the lexicon " + name;
      return false;
    }
    return true;
  }
  const std::string wanted = Canonical(name);
  for (const KnownLanguage& known : KnownLanguages()) {
    bool matches = Lower(known.tag) == wanted;
    for (const char* const* alias = known.aliases; !matches && *alias != nullptr; ++alias) {
      // The raw lower-cased name is also tried, so an alias that Canonical would alter still
      // matches.
      matches = wanted == *alias || Lower(name) == *alias;
    }
    if (!matches) continue;
    choice->tag = known.tag;
    choice->path = lexiconDir + "/" + known.tag + "1.CLX";
    choice->language = known.language;
    if (access(choice->path.c_str(), R_OK) != 0) {
      *error = "cannot read the lexicon " + choice->path;
      return false;
    }
    return true;
  }
  *error = "no dictionary '" + name + "' (the dictionaries here: " +
           Joined(InstalledLanguages(lexiconDir)) + ")";
  return false;
}

}  // namespace tirvak_front
