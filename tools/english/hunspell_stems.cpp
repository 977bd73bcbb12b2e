#include "tools/english/hunspell_stems.h"

#include <vector>

namespace english {

// The two files, as far as they matter here.
//
// Affix file: lines of whitespace-separated fields; the first names a
// directive. Read here:
//   SET encoding        of both files; without it ISO8859-1
//   FLAG type           present only for flags other than single characters
//   AF n / AF flags     flag aliases: the dictionary then holds numbers
//   ONLYINCOMPOUND f    stems with flag f are valid only inside compounds
//   FORBIDDENWORD f     stems with flag f are forbidden words
//   NEEDAFFIX f, PSEUDOROOT f, CIRCUMFIX f
//                       stems (or affixes) that are no words on their own
// Dictionary: an optional UTF-8 byte order mark, a first line holding the
// number of entries, then one entry a line: the stem, optionally '/' and
// one-character flags, optionally whitespace and descriptions ("po:noun",
// free text after a TAB). A '/' inside a stem is written "\/". Lines end in
// LF or CR LF.

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(3);
  return text;
}

// Splits text into lines at LF, without a CR before it.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// Where the flags of an entry begin: the first '/' not escaped by a
// backslash, or npos.
std::size_t FlagSlash(std::string_view entry) {
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == '\\') {
      ++i;
    } else if (entry[i] == '/') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool PrepareHunspellStems(std::string_view aff, std::string_view dic, HunspellStems* stems,
                          std::string* error) {
  *stems = HunspellStems{};
  aff = WithoutByteOrderMark(aff);
  std::string leftOut;  // the flags whose stems are no words on their own
  std::string_view set;  // the encoding
  for (std::string_view line : Lines(aff)) {
    std::vector<std::string_view> fields = Fields(line);
    if (fields.empty()) continue;
    std::string_view directive = fields[0];
    if (directive == "FLAG" || directive == "AF") {
      *error = "the affix file's " + std::string(directive) +
               " lines: only single-character flags are supported";
      return false;
    }
    if (directive == "NEEDAFFIX" || directive == "PSEUDOROOT" || directive == "CIRCUMFIX") {
      *error = "the affix file's " + std::string(directive) +
               " line: unmunch would list stems that are no words";
      return false;
    }
    if (directive == "SET") {
      set = fields.size() >= 2 ? fields[1] : "";
      continue;
    }
    if ((directive == "ONLYINCOMPOUND" || directive == "FORBIDDENWORD") && fields.size() >= 2) {
      if (fields[1].size() != 1) {
        *error = "the affix file's " + std::string(directive) + " flag is not one character";
        return false;
      }
      leftOut += fields[1][0];
    }
  }
  if (set != "UTF-8") {
    *error = "the affix file's encoding is " + std::string(set.empty() ? "not named" : set) +
             ": only UTF-8 dictionaries are prepared (their forms are compiled as UTF-8)";
    return false;
  }
  stems->aff = aff;

  std::vector<std::string_view> lines = Lines(WithoutByteOrderMark(dic));
  std::size_t first = 0;
  while (first < lines.size() && Fields(lines[first]).empty()) ++first;
  if (first == lines.size() || Fields(lines[first])[0].find_first_not_of("0123456789") !=
                                   std::string_view::npos) {
    *error = "the dictionary does not begin with its number of entries";
    return false;
  }
  std::string entries;
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    std::vector<std::string_view> fields = Fields(lines[i]);
    if (fields.empty()) continue;
    std::string_view entry = fields[0];  // descriptions follow after whitespace
    std::size_t slash = FlagSlash(entry);
    std::string_view flags =
        slash == std::string_view::npos ? std::string_view() : entry.substr(slash + 1);
    if (flags.find_first_of(leftOut) != std::string_view::npos) {
      ++stems->dropped;
      continue;
    }
    entries.append(entry);
    entries.push_back('\n');
    ++stems->kept;
  }
  stems->dic = std::to_string(stems->kept) + "\n" + entries;
  return true;
}

}  // namespace english
