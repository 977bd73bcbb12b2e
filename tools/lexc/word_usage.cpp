/*
 * Reads frequency information for the lexicon compiler into a UsageList, either from lines of a
 * word and a count or from a JSON array ranked most common first, where rank r counts 1/r. Each
 * accepted word is kept under its own spelling and under its lowercased form, with the larger
 * count winning, and the largest count is tracked. UsageBucket then turns a word's count into a
 * byte from 1 to 255 on a log scale relative to that largest count, or 0 for an unlisted word.
 */
#include "tools/lexc/word_usage.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/char_class.h"
#include "tools/lexc/whole_file.h"

namespace lexc {

namespace {

// Folds case byte by byte through ToLower, so a word whose exact spelling is not listed can still
// match its lowercased entry.
std::string Folded(const std::string& word) {
  std::string folded = word;
  for (char& c : folded) c = static_cast<char>(ToLower(static_cast<uint8_t>(c)));
  return folded;
}

// A word listed more than once keeps its largest count; 'the 5' followed by 'the 9' leaves 9.
void Keep(std::unordered_map<std::string, double>* counts, const std::string& word, double count) {
  auto [it, added] = counts->try_emplace(word, count);
  if (!added && it->second < count) it->second = count;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

UsageList ParseUsageList(std::string_view text, ListEncoding encoding) {
  UsageList list;
  // Trailing blanks are cut, then the last blank-separated field is the count and everything
  // before it, minus blanks, is the word, which may itself hold spaces. 'ice cream 12' gives 'ice
  // cream' and 12, and a line with no blank gives an empty word and is rejected.
  ForEachListLine(text, encoding, [&](std::size_t lineNumber, std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (line.empty()) return;
    std::size_t gap = line.size();
    while (gap > 0 && !IsBlank(line[gap - 1])) --gap;
    std::string_view wordPart = line.substr(0, gap);
    while (!wordPart.empty() && IsBlank(wordPart.back())) wordPart.remove_suffix(1);
    std::string number(line.substr(gap));
    char* end = nullptr;
    errno = 0;
    // The count must use the whole field, raise no range error, and be finite and above 0; NaN
    // fails the test count > 0.
    double count = number.empty() ? 0 : std::strtod(number.c_str(), &end);
    if (wordPart.empty() || number.empty() || end != number.c_str() + number.size() || errno != 0 ||
        !(count > 0) || !std::isfinite(count)) {
      list.rejected.push_back({lineNumber, std::string(line), "not a word and a count above 0"});
      return;
    }
    std::string word;
    std::string reason;
    if (!DecodeListWord(wordPart, encoding, &word, &reason)) {
      list.rejected.push_back({lineNumber, std::string(line), reason});
      return;
    }
    Keep(&list.counts, word, count);
    // The lowercased spelling is kept too, so 'The 5' and 'the 9' both leave 'the' at 9 in
    // foldedCounts.
    Keep(&list.foldedCounts, Folded(word), count);
    if (count > list.largest) list.largest = count;
  });
  return list;
}

bool ReadUsageList(const std::string& path, ListEncoding encoding, UsageList* list,
                   std::string* error) {
  // An open failure reports errno's text; a stream error reports 'read error'.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = path + ": read error";
    return false;
  }
  *list = ParseUsageList(text, encoding);
  return true;
}

// Takes every double-quoted string in the text as the next rank, without checking the JSON around
// it. Escapes other than u, n and t stand for the character after the backslash.
UsageList ParseRankedList(std::string_view json) {
  UsageList list;
  std::size_t rank = 0;
  std::size_t i = 0;
  while ((i = json.find('"', i)) != std::string_view::npos) {
    ++i;
    std::string utf8;
    bool sound = true;
    while (i < json.size() && json[i] != '"') {
      char c = json[i++];
      if (c != '\\') {
        utf8.push_back(c);
        continue;
      }
      if (i >= json.size()) break;
      char e = json[i++];
      if (e == 'u') {
        // A character of the Basic Multilingual Plane; surrogate pairs name
        // characters code page 1252 lacks anyway.
        unsigned long point = i + 4 <= json.size()
                                  ? std::strtoul(std::string(json.substr(i, 4)).c_str(), nullptr, 16)
                                  : 0xD800;
        i += 4;
        if (point == 0 || (point >= 0xD800 && point <= 0xDFFF)) {
          sound = false;
        } else {
          utf8 += EncodeUtf8(std::u32string(1, static_cast<char32_t>(point)));
        }
      } else {
        utf8.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
      }
    }
    ++i;  // past the closing quote
    // Every string takes a rank, rejected ones too, so a rejected string still holds its place,
    // and its rank is what the rejection records as its line.
    ++rank;
    std::string word;
    std::string reason = "not a word";
    if (!sound || !DecodeListWord(utf8, ListEncoding::kUtf8, &word, &reason)) {
      list.rejected.push_back({rank, utf8, reason});
      continue;
    }
    // Rank r counts 1/r: rank 1 gives 1.0 and rank 4 gives 0.25, so largest is 1.0 whenever the
    // first string is accepted.
    double count = 1.0 / static_cast<double>(rank);
    Keep(&list.counts, word, count);
    Keep(&list.foldedCounts, Folded(word), count);
    if (count > list.largest) list.largest = count;
  }
  return list;
}

bool ReadRankedList(const std::string& path, UsageList* list, std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, &text, error)) return false;
  *list = ParseRankedList(text);
  return true;
}

// Looks the word up as spelled, then lowercased; an unlisted word, or an empty list, gives 0.
uint8_t UsageBucket(const UsageList& list, const std::string& word) {
  double count = 0;
  if (auto it = list.counts.find(word); it != list.counts.end()) {
    count = it->second;
  } else if (auto folded = list.foldedCounts.find(Folded(word)); folded != list.foldedCounts.end()) {
    count = folded->second;
  }
  if (count <= 0 || list.largest <= 0) return 0;
  // Ten steps per factor of e below the most common word: a count equal to largest gives 255, and
  // a hundredth of it gives 255 minus 46.05, rounded to 209. The result is held within 1 to 255,
  // so a listed word never gets 0.
  double bucket = std::round(255.0 + 10.0 * std::log(count / list.largest));
  return static_cast<uint8_t>(bucket < 1 ? 1 : bucket > 255 ? 255 : bucket);
}

}  // namespace lexc
