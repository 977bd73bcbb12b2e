#include "tools/lexc/affix_file.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "tools/lexc/word_list.h"

namespace lexc {

// The affix file, as far as it is read here. Lines of fields separated by
// spaces or tabs; the first field names a directive; lines that begin with
// '#' and empty lines are comments. A UTF-8 byte order mark may open the file.
//
//   SET enc             encoding of the affix file and the dictionary
//   FLAG long|num|UTF-8 flags of two characters, decimal numbers separated by
//                       commas, or UTF-8 characters; without it one byte each
//   AF n, AF flags      n flag aliases; the dictionary and the affix rules
//                       then name a flag set by its number, from 1
//   AM n, AM desc       description aliases: read past
//   PFX f Y|N n         a prefix class: may it cross with suffixes, and n rules
//   PFX f strip append[/flags] [condition [descriptions...]]
//   SFX ...             the same for suffixes
//   NEEDAFFIX f, CIRCUMFIX f, FORBIDDENWORD f, ONLYINCOMPOUND f, KEEPCASE f
//   IGNORE chars, ICONV n / ICONV from to, FULLSTRIP
//   COMPOUNDFLAG, COMPOUNDBEGIN, COMPOUNDMIDDLE, COMPOUNDEND,
//   COMPOUNDPERMITFLAG, COMPOUNDFORBIDFLAG f; COMPOUNDMIN n; COMPOUNDWORDMAX n;
//   CHECKCOMPOUNDCASE, CHECKCOMPOUNDDUP, CHECKCOMPOUNDTRIPLE, SIMPLIFIEDTRIPLE,
//   CHECKCOMPOUNDREP; REP n / REP from to ('_' in `to` a space);
//   CHECKCOMPOUNDPATTERN n / CHECKCOMPOUNDPATTERN end[/f] begin[/f] [replacement];
//   COMPOUNDRULE n / COMPOUNDRULE rule
// "0" stands for an empty strip or append text and "." for no condition.
// Every other directive (suggestion tables, morphology) is read past.

bool HasFlag(const FlagSet& flags, AffixFlag flag) {
  return flag != 0 && std::binary_search(flags.begin(), flags.end(), flag);
}

namespace {

bool ElementMatches(const AffixCondition::Element& e, char32_t c) {
  if (e.any) return true;
  bool in = e.chars.find(c) != std::u32string::npos;
  return in != e.negated;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

bool ParseNumber(std::string_view text, long* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

bool IsUtf8Name(std::string_view name) { return name == "UTF-8" || name == "utf-8" || name == "UTF8"; }

bool IsLatin1Name(std::string_view name) {
  return name == "ISO8859-1" || name == "ISO-8859-1" || name == "iso-8859-1" || name == "LATIN1";
}

// The names iconv knows for the few encodings Hunspell spells its own way.
std::string IconvName(const std::string& name) {
  if (name == "microsoft-cp1251") return "CP1251";
  if (name == "TIS620-2533") return "TIS-620";
  return name;
}

// One iconv descriptor per encoding for the whole run: a dictionary converts
// every entry, and opening a descriptor costs more than converting a word.
class Decoders {
 public:
  ~Decoders() {
    for (auto& [name, cd] : open_) iconv_close(cd);
  }
  // Converts to UTF-32 in the machine's order; false when iconv does not
  // know the encoding or the text is not valid in it.
  bool Decode(const std::string& encoding, std::string_view text, std::u32string* out) {
    auto it = open_.find(encoding);
    if (it == open_.end()) {
      iconv_t cd = iconv_open("UTF-32LE", IconvName(encoding).c_str());
      if (cd == reinterpret_cast<iconv_t>(-1)) return false;
      it = open_.emplace(encoding, cd).first;
    }
    iconv(it->second, nullptr, nullptr, nullptr, nullptr);
    std::string input(text);
    std::string output(4 * input.size() + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* o = output.data();
    std::size_t outLeft = output.size();
    if (iconv(it->second, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) return false;
    std::size_t n = (output.size() - outLeft) / 4;
    out->clear();
    for (std::size_t k = 0; k < n; ++k) {
      auto b = reinterpret_cast<const unsigned char*>(output.data() + 4 * k);
      out->push_back(static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                           (static_cast<uint32_t>(b[3]) << 24)));
    }
    return true;
  }

 private:
  std::map<std::string, iconv_t> open_;
};

Decoders& SharedDecoders() {
  static Decoders decoders;
  return decoders;
}

// Flags as the flag type spells them, without aliases.
bool DecodePlainFlags(FlagType type, std::string_view text, FlagSet* flags) {
  flags->clear();
  switch (type) {
    case FlagType::kChar:
      for (char c : text) flags->push_back(static_cast<unsigned char>(c));
      break;
    case FlagType::kLong:
      // An odd last byte is a flag of its own, as the dictionaries' authors
      // sometimes leave one.
      for (std::size_t i = 0; i < text.size(); i += 2) {
        AffixFlag high = static_cast<unsigned char>(text[i]);
        AffixFlag low = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        flags->push_back((high << 8) | low);
      }
      break;
    case FlagType::kNum: {
      std::size_t i = 0;
      while (i < text.size()) {
        std::size_t comma = text.find(',', i);
        std::string_view part = text.substr(i, comma == std::string_view::npos ? text.npos : comma - i);
        long n;
        if (!ParseNumber(part, &n) || n <= 0 || n > 0xFFFFFF) return false;
        flags->push_back(static_cast<AffixFlag>(n));
        if (comma == std::string_view::npos) break;
        i = comma + 1;
      }
      break;
    }
    case FlagType::kUtf8: {
      std::u32string points;
      if (!DecodeUtf8(text, &points)) return false;
      for (char32_t c : points) flags->push_back(c);
      break;
    }
  }
  std::sort(flags->begin(), flags->end());
  flags->erase(std::unique(flags->begin(), flags->end()), flags->end());
  std::erase(*flags, AffixFlag{0});
  return true;
}

// The one flag of a directive such as NEEDAFFIX, or of a rule; 0 when there
// is none. A single flag's text is never an alias number.
AffixFlag SingleFlag(const AffixFile& aff, std::string_view text) {
  if (text.empty()) return 0;
  switch (aff.flagType) {
    case FlagType::kChar:
      return static_cast<unsigned char>(text[0]);
    case FlagType::kLong: {
      AffixFlag high = static_cast<unsigned char>(text[0]);
      AffixFlag low = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
      return (high << 8) | low;
    }
    case FlagType::kNum: {
      long n;
      if (!ParseNumber(text.substr(0, text.find(',')), &n) || n <= 0 || n > 0xFFFFFF) return 0;
      return static_cast<AffixFlag>(n);
    }
    case FlagType::kUtf8: {
      std::u32string points;
      if (!DecodeUtf8(text, &points) || points.empty()) return 0;
      return points[0];
    }
  }
  return 0;
}

AffixCondition ParseCondition(const std::u32string& text) {
  AffixCondition condition;
  if (text == U".") return condition;
  std::size_t i = 0;
  while (i < text.size()) {
    AffixCondition::Element e;
    if (text[i] == U'[') {
      ++i;
      if (i < text.size() && text[i] == U'^') {
        e.negated = true;
        ++i;
      }
      while (i < text.size() && text[i] != U']') e.chars.push_back(text[i++]);
      ++i;  // past ']'
    } else if (text[i] == U'.') {
      e.any = true;
      ++i;
    } else {
      e.chars.push_back(text[i++]);
    }
    condition.elements.push_back(std::move(e));
  }
  return condition;
}

void RemoveIgnored(const std::u32string& ignore, std::u32string* text) {
  if (ignore.empty()) return;
  std::erase_if(*text, [&](char32_t c) { return ignore.find(c) != std::u32string::npos; });
}

}  // namespace

bool AffixCondition::MatchesStart(std::u32string_view word) const {
  if (word.size() < elements.size()) return false;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!ElementMatches(elements[i], word[i])) return false;
  }
  return true;
}

bool AffixCondition::MatchesEnd(std::u32string_view word) const {
  if (word.size() < elements.size()) return false;
  std::size_t base = word.size() - elements.size();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!ElementMatches(elements[i], word[base + i])) return false;
  }
  return true;
}

bool DecodeText(const AffixFile& aff, std::string_view text, std::u32string* out) {
  if (IsUtf8Name(aff.encoding)) return DecodeUtf8(text, out);
  if (IsLatin1Name(aff.encoding)) {
    out->clear();
    for (char c : text) out->push_back(static_cast<unsigned char>(c));
    return true;
  }
  return SharedDecoders().Decode(aff.encoding, text, out);
}

bool DecodeFlags(const AffixFile& aff, std::string_view text, FlagSet* flags) {
  if (!aff.aliases.empty()) {
    long n;
    if (ParseNumber(text, &n)) {
      if (n < 1 || static_cast<std::size_t>(n) > aff.aliases.size()) return false;
      *flags = aff.aliases[static_cast<std::size_t>(n - 1)];
      return true;
    }
  }
  return DecodePlainFlags(aff.flagType, text, flags);
}

bool ParseAffixFile(std::string_view bytes, AffixFile* aff, std::string* error) {
  *aff = AffixFile{};
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::vector<std::string_view>> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields = Fields(line);
    if (!fields.empty() && fields[0][0] != '#') lines.push_back(std::move(fields));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }

  // The encoding and the flag type first: every other line is read by them.
  for (const auto& f : lines) {
    if (f[0] == "SET" && f.size() >= 2) aff->encoding = std::string(f[1]);
    if (f[0] == "FLAG" && f.size() >= 2) {
      if (f[1] == "long") {
        aff->flagType = FlagType::kLong;
      } else if (f[1] == "num") {
        aff->flagType = FlagType::kNum;
      } else if (f[1] == "UTF-8") {
        aff->flagType = FlagType::kUtf8;
      }
    }
  }
  std::u32string probe;
  if (!DecodeText(*aff, "a", &probe)) {
    *error = "the affix file's encoding " + aff->encoding + " is not known";
    return false;
  }
  auto text = [&](std::string_view raw, std::u32string* out) {
    if (DecodeText(*aff, raw, out)) return true;
    *error = "text that is not " + aff->encoding + ": " + std::string(raw);
    return false;
  };

  bool sawAliasCount = false;
  bool sawRuleCount = false;
  std::map<std::pair<bool, AffixFlag>, long> pendingRules;  // (prefix?, flag) -> rules to come
  std::map<std::pair<bool, AffixFlag>, bool> crossOf;
  for (const auto& f : lines) {
    std::string_view d = f[0];
    std::string_view arg = f.size() >= 2 ? f[1] : std::string_view();
    if (d == "AF" && f.size() >= 2) {
      if (!sawAliasCount) {
        sawAliasCount = true;  // the first line gives the number of aliases
        continue;
      }
      FlagSet set;
      if (!DecodePlainFlags(aff->flagType, arg, &set)) {
        *error = "an AF line holds no flags of the file's type: " + std::string(arg);
        return false;
      }
      aff->aliases.push_back(std::move(set));
    } else if (d == "AM") {
      aff->morphAliases = true;
    } else if (d == "NEEDAFFIX" || d == "PSEUDOROOT") {
      aff->needAffix = SingleFlag(*aff, arg);
    } else if (d == "CIRCUMFIX") {
      aff->circumfix = SingleFlag(*aff, arg);
    } else if (d == "FORBIDDENWORD") {
      aff->forbiddenWord = SingleFlag(*aff, arg);
    } else if (d == "ONLYINCOMPOUND") {
      aff->onlyInCompound = SingleFlag(*aff, arg);
    } else if (d == "KEEPCASE") {
      aff->keepCase = SingleFlag(*aff, arg);
    } else if (d == "COMPOUNDFLAG") {
      aff->compoundFlag = SingleFlag(*aff, arg);
    } else if (d == "COMPOUNDBEGIN") {
      aff->compoundBegin = SingleFlag(*aff, arg);
    } else if (d == "COMPOUNDMIDDLE") {
      aff->compoundMiddle = SingleFlag(*aff, arg);
    } else if (d == "COMPOUNDEND") {
      aff->compoundEnd = SingleFlag(*aff, arg);
    } else if (d == "COMPOUNDPERMITFLAG") {
      aff->compoundPermit = SingleFlag(*aff, arg);
    } else if (d == "COMPOUNDFORBIDFLAG") {
      aff->compoundForbid = SingleFlag(*aff, arg);
    } else if (d == "COMPOUNDMIN") {
      long n;
      if (ParseNumber(arg, &n)) aff->compoundMin = n < 1 ? 1 : static_cast<int>(std::min(n, 100L));
    } else if (d == "COMPOUNDWORDMAX") {
      long n;
      if (ParseNumber(arg, &n) && n > 0) aff->compoundWordMax = static_cast<int>(std::min(n, 100L));
    } else if (d == "CHECKCOMPOUNDCASE") {
      aff->checkCompoundCase = true;
    } else if (d == "CHECKCOMPOUNDDUP") {
      aff->checkCompoundDup = true;
    } else if (d == "CHECKCOMPOUNDTRIPLE") {
      aff->checkCompoundTriple = true;
    } else if (d == "FULLSTRIP") {
      aff->fullStrip = true;
    } else if (d == "IGNORE") {
      if (!text(arg, &aff->ignore)) return false;
    } else if (d == "ICONV" && f.size() >= 3) {
      std::u32string from, to;
      if (!text(f[1], &from) || !text(f[2], &to)) return false;
      aff->inputConversions.emplace_back(std::move(from), std::move(to));
    } else if (d == "SIMPLIFIEDTRIPLE") {
      aff->simplifiedTriple = true;
    } else if (d == "CHECKCOMPOUNDREP") {
      aff->checkCompoundRep = true;
    } else if (d == "REP" && f.size() >= 3 && f[2][0] != '#') {
      // The first line gives the number of entries; anchored entries only
      // ever replace a whole word's start or end, which a compound check
      // does not use.
      if (f[1].find_first_of("^$") != std::string_view::npos ||
          f[2].find_first_of("^$") != std::string_view::npos) {
        continue;
      }
      std::u32string from, to;
      if (!text(f[1], &from) || !text(f[2], &to)) return false;
      std::replace(to.begin(), to.end(), U'_', U' ');
      if (!from.empty()) aff->replacements.emplace_back(std::move(from), std::move(to));
    } else if (d == "CHECKCOMPOUNDPATTERN" && f.size() >= 3) {
      AffixFile::CompoundPattern p;
      std::size_t endSlash = f[1].find('/');
      std::size_t beginSlash = f[2].find('/');
      std::string_view end = f[1].substr(0, endSlash);
      std::string_view begin = f[2].substr(0, beginSlash);
      if (endSlash != std::string_view::npos) p.endFlag = SingleFlag(*aff, f[1].substr(endSlash + 1));
      if (beginSlash != std::string_view::npos) {
        p.beginFlag = SingleFlag(*aff, f[2].substr(beginSlash + 1));
      }
      if (end == "0") {
        p.unmodified = true;
        end = {};
      }
      if (!text(end, &p.end) || !text(begin, &p.begin)) return false;
      if (f.size() >= 4 && f[3][0] != '#' && !text(f[3], &p.replacement)) return false;
      aff->compoundPatterns.push_back(std::move(p));
    } else if (d == "COMPOUNDRULE" && f.size() >= 2) {
      if (!sawRuleCount) {
        sawRuleCount = true;  // the first line gives the number of rules
        continue;
      }
      std::vector<AffixFile::RuleItem> rule;
      std::size_t i = 0;
      while (i < arg.size()) {
        AffixFlag flag;
        if (arg[i] == '(') {
          std::size_t close = arg.find(')', i);
          if (close == std::string_view::npos) break;
          flag = SingleFlag(*aff, arg.substr(i + 1, close - i - 1));
          i = close + 1;
        } else if (aff->flagType == FlagType::kUtf8) {
          std::size_t len = 1;
          auto c = static_cast<unsigned char>(arg[i]);
          if (c >= 0xF0) {
            len = 4;
          } else if (c >= 0xE0) {
            len = 3;
          } else if (c >= 0xC0) {
            len = 2;
          }
          flag = SingleFlag(*aff, arg.substr(i, len));
          i += len;
        } else {
          flag = static_cast<unsigned char>(arg[i]);
          ++i;
        }
        char mark = 0;
        if (i < arg.size() && (arg[i] == '*' || arg[i] == '?')) mark = arg[i++];
        if (flag != 0) rule.push_back({flag, mark});
      }
      if (!rule.empty()) aff->compoundRules.push_back(std::move(rule));
    } else if ((d == "PFX" || d == "SFX") && f.size() >= 4) {
      bool prefix = d == "PFX";
      AffixFlag flag = SingleFlag(*aff, f[1]);
      auto key = std::make_pair(prefix, flag);
      long& pending = pendingRules[key];
      if (pending <= 0) {
        // A class header: cross product and the number of rules that follow.
        long count;
        if (!ParseNumber(f[3], &count) || count < 0) {
          *error = std::string(d) + " " + std::string(f[1]) + ": the rule count is no number";
          return false;
        }
        pending = count;
        crossOf[key] = f[2] == "Y";
        continue;
      }
      --pending;
      AffixRule rule;
      rule.flag = flag;
      rule.cross = crossOf[key];
      if (f[2] != "0" && !text(f[2], &rule.strip)) return false;
      std::string_view append = f[3];
      std::size_t slash = append.find('/');
      if (slash != std::string_view::npos) {
        if (!DecodeFlags(*aff, append.substr(slash + 1), &rule.continuation)) {
          *error = std::string(d) + " " + std::string(f[1]) + ": bad continuation flags " +
                   std::string(append.substr(slash + 1));
          return false;
        }
        append = append.substr(0, slash);
      }
      if (append != "0" && !text(append, &rule.append)) return false;
      RemoveIgnored(aff->ignore, &rule.append);
      std::u32string condition = U".";
      if (f.size() >= 5 && !text(f[4], &condition)) return false;
      rule.condition = ParseCondition(condition);
      (prefix ? aff->prefixes : aff->suffixes).push_back(std::move(rule));
    }
  }
  return true;
}

}  // namespace lexc
