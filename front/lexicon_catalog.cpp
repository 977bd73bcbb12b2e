#include "front/lexicon_catalog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace tirvak_front {

namespace {

constexpr std::string_view kLexiconSuffix = "1.CLX";

bool Lower(char c) { return c >= 'a' && c <= 'z'; }
bool UpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "en", "fil", "en_US", "es_419": the shape of a tag, so that every name
// handed out is plain ASCII whatever the directory holds.
bool IsTag(std::string_view tag) {
  std::size_t underscore = tag.find('_');
  std::string_view language = tag.substr(0, underscore);
  if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), Lower)) {
    return false;
  }
  if (underscore == std::string_view::npos) return true;
  std::string_view region = tag.substr(underscore + 1);
  return region.size() >= 2 && region.size() <= 3 &&
         std::all_of(region.begin(), region.end(), UpperOrDigit);
}

// "en-us.UTF-8@euro" -> "en_US": the encoding and modifier dropped, the
// separator made '_', the language in lower and the region in upper case.
std::string NormalizeTag(std::string_view requested) {
  requested = requested.substr(0, requested.find_first_of(".@"));
  std::string tag;
  bool region = false;
  for (char c : requested) {
    if (c == '-' || c == '_') {
      region = true;
      tag.push_back('_');
    } else if (region && c >= 'a' && c <= 'z') {
      tag.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if (!region && c >= 'A' && c <= 'Z') {
      tag.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      tag.push_back(c);
    }
  }
  return tag;
}

}  // namespace

std::vector<std::string> InstalledLanguages(const std::string& dir) {
  std::vector<std::string> tags;
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(dir.c_str()), closedir);
  if (!listing) return tags;
  while (const dirent* entry = readdir(listing.get())) {
    std::string_view name = entry->d_name;
    if (name.size() <= kLexiconSuffix.size() || !name.ends_with(kLexiconSuffix)) continue;
    std::string_view tag = name.substr(0, name.size() - kLexiconSuffix.size());
    struct stat status {};
    if (IsTag(tag) && stat((dir + "/" + std::string(name)).c_str(), &status) == 0 &&
        S_ISREG(status.st_mode)) {
      tags.emplace_back(tag);
    }
  }
  std::sort(tags.begin(), tags.end());
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
  return tags;
}

std::string MatchLanguage(const std::vector<std::string>& installed, std::string_view requested) {
  std::string tag = NormalizeTag(requested);
  if (!IsTag(tag)) return "";
  if (std::find(installed.begin(), installed.end(), tag) != installed.end()) return tag;
  if (tag.find('_') != std::string::npos) return "";
  // A language alone: English means American English, as everywhere else
  // in tirvak; any other language its first region.
  if (tag == "en" && std::find(installed.begin(), installed.end(), "en_US") != installed.end()) {
    return "en_US";
  }
  for (const std::string& candidate : installed) {
    if (candidate.size() > tag.size() && candidate.starts_with(tag) && candidate[tag.size()] == '_') {
      return candidate;
    }
  }
  return "";
}

}  // namespace tirvak_front
