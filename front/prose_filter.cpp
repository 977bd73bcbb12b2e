#include "front/prose_filter.h"

#include "front/prose_output.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace tirvak_front {

namespace {

bool StartsWithFolded(const std::string& text, std::size_t at, std::string_view prefix) {
  if (at + prefix.size() > text.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[at + k])) != prefix[k]) return false;
  }
  return true;
}

// A URL or an e-mail address starting at i (at a word's start): the
// length of the token, which runs to the next blank, less the punctuation
// that ends a sentence after it; 0 when there is none.
std::size_t AddressAt(const std::string& text, std::size_t i) {
  if (!MayStartAddress(text, i)) return 0;
  std::size_t end = i;
  while (end < text.size() && !IsBlank(text[end]) && text[end] != '<' && text[end] != '>' && text[end] != '"') {
    ++end;
  }
  std::string_view token(text.data() + i, end - i);
  while (!token.empty() && std::strchr(".,;:!?)]'", token.back()) != nullptr) token.remove_suffix(1);
  bool url = token.find("://") != std::string_view::npos || StartsWithFolded(text, i, "www.") ||
             StartsWithFolded(text, i, "mailto:");
  std::size_t at = token.find('@');
  bool mail = at != std::string_view::npos && at > 0 && token.find('.', at) != std::string_view::npos &&
              token.find('.', at) + 1 < token.size();
  return url || mail ? token.size() : 0;
}

// TeX commands whose arguments hold no prose, and how many of the groups
// that follow are skipped (-1: every one that follows at once).
struct TexCommand {
  const char* name;
  int groups;
};
constexpr TexCommand kTexSkipped[] = {
    {"usepackage", -1}, {"documentclass", -1}, {"label", -1},   {"ref", -1},
    {"eqref", -1},      {"pageref", -1},       {"autoref", -1}, {"cref", -1},
    {"Cref", -1},       {"cite", -1},          {"citep", -1},   {"citet", -1},
    {"citealp", -1},    {"nocite", -1},        {"input", -1},   {"include", -1},
    {"includegraphics", -1}, {"bibliography", -1}, {"bibliographystyle", -1},
    {"url", -1},        {"href", 1},           {"newcommand", -1}, {"renewcommand", -1},
    {"providecommand", -1}, {"newenvironment", -1}, {"hspace", -1}, {"vspace", -1},
    {"setlength", -1},  {"addtolength", -1},   {"pagestyle", -1}, {"thispagestyle", -1},
    {"color", -1},      {"textcolor", 1},      {"definecolor", -1}, {"usetikzlibrary", -1},
    {"begin", -1},      {"end", -1},           {"setcounter", -1}, {"addcontentsline", 2},
};
// Environments whose body is math, or is no prose at all.
constexpr const char* kTexMathEnvironments[] = {
    "equation", "equation*", "align", "align*", "gather", "gather*", "multline", "multline*",
    "eqnarray", "eqnarray*", "math", "displaymath", "flalign", "flalign*", "alignat", "alignat*",
    "verbatim", "verbatim*", "lstlisting", "minted", "comment", "tikzpicture", "tabular"};

// The Latin-1 entities in the order of their code points, from 0xA0.
constexpr const char* kLatin1Entities[] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
    "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro",
    "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute",
    "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute",
    "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute",
    "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde",
    "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc",
    "uuml", "yacute", "thorn", "yuml"};
struct NamedEntity {
  const char* name;
  unsigned char byte;  // in code page 1252
};
constexpr NamedEntity kOtherEntities[] = {
    {"amp", '&'},    {"lt", '<'},     {"gt", '>'},     {"quot", '"'},   {"apos", '\''},
    {"rsquo", 0x92}, {"lsquo", 0x91}, {"rdquo", 0x94}, {"ldquo", 0x93}, {"ndash", 0x96},
    {"mdash", 0x97}, {"hellip", 0x85}, {"bull", 0x95}, {"euro", 0x80},  {"trade", 0x99}};

// The entity at text[i] ('&'): its code page byte (-1 for one the code page
// cannot hold) and its length; 0 when no entity stands there.
std::size_t EntityAt(const std::string& text, std::size_t i, int* byte) {
  std::size_t semi = text.find(';', i);
  if (semi == std::string::npos || semi - i > 10 || semi == i + 1) return 0;
  std::string name = text.substr(i + 1, semi - i - 1);
  *byte = -1;
  if (name[0] == '#') {
    long value = -1;
    const char* digits = name.c_str() + 1;
    int base = 10;
    if (*digits == 'x' || *digits == 'X') {
      ++digits;
      base = 16;
    }
    char* end = nullptr;
    if (*digits != '\0') value = std::strtol(digits, &end, base);
    if (end == nullptr || *end != '\0' || value < 0) return 0;
    std::string utf8;
    auto cp = static_cast<char32_t>(value);
    if (cp < 0x80) {
      utf8.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      utf8 = {static_cast<char>(0xc0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3f))};
    } else if (cp < 0x10000) {
      utf8 = {static_cast<char>(0xe0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3f)),
              static_cast<char>(0x80 | (cp & 0x3f))};
    }
    std::string cp1252;
    if (!utf8.empty() && ToCp1252(utf8, &cp1252) && cp1252.size() == 1) {
      *byte = static_cast<unsigned char>(cp1252[0]);
    }
    return semi - i + 1;
  }
  for (std::size_t k = 0; k < std::size(kLatin1Entities); ++k) {
    if (name == kLatin1Entities[k]) {
      *byte = static_cast<int>(0xa0 + k);
      return semi - i + 1;
    }
  }
  for (const NamedEntity& entity : kOtherEntities) {
    if (name == entity.name) {
      *byte = entity.byte;
      return semi - i + 1;
    }
  }
  return 0;
}

bool IsProseAttribute(const std::string& name) {
  return name == "alt" || name == "title" || name == "placeholder" || name == "aria-label" ||
         name == "summary" || name == "label";
}

}  // namespace

std::size_t ProseAtTokenStart(const std::string& in, std::size_t i, ProseOutput& out) {
  std::size_t address = AddressAt(in, i);
  if (address == 0) {
    out.keep(i);
    return i + 1;
  }
  out.drop(i);
  return i + address;
}

std::size_t EntityAtAmpersand(const std::string& in, std::size_t i, ProseOutput& out) {
  int byte = -1;
  std::size_t entity = EntityAt(in, i, &byte);
  if (entity == 0) return 0;
  if (byte >= 0) {
    out.keep(i, static_cast<char>(byte));
  } else {
    out.drop(i);
  }
  return entity;
}

bool TextFormatNamed(const std::string& name, TextFormat* format) {
  if (name.empty() || name == "plain" || name == "text") {
    *format = TextFormat::kPlain;
  } else if (name == "tex" || name == "latex") {
    *format = TextFormat::kTex;
  } else if (name == "html" || name == "xml") {
    *format = TextFormat::kHtml;
  } else if (name == "markdown" || name == "md") {
    *format = TextFormat::kMarkdown;
  } else {
    return false;
  }
  return true;
}

void ProseFilter::setFormat(TextFormat format) {
  if (format == format_ && format != TextFormat::kSource) return;
  *this = ProseFilter(format);
}

namespace {

// Whether the bytes at text may fold to the ASCII word: a byte above ASCII
// is taken as possibly folding to anything.
bool FoldsAsciiTo(const char* text, std::string_view word) {
  for (std::size_t k = 0; k < word.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if (byte < 0x80 && (byte | 0x20) != word[k]) return false;
  }
  return true;
}

}  // namespace

namespace {

// Where the first address mark of plain text lies in text (an e-mail's @, a
// scheme's "://", "mailto:", www.), or text.size() when it has none. A mark
// never holds a line feed. A colon elsewhere (a definition's, a time's)
// marks nothing. Each kind is looked for with memchr, which passes over a
// text far faster than a test of every byte.
std::size_t FirstAddressMark(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* first = end;
  if (const auto* at = static_cast<const char*>(std::memchr(begin, '@', text.size()))) first = at;
  for (const char* colon = begin;
       (colon = static_cast<const char*>(std::memchr(colon, ':', static_cast<std::size_t>(first - colon)))) != nullptr;
       ++colon) {
    if ((end - colon >= 3 && colon[1] == '/' && colon[2] == '/') ||
        (colon - begin >= 6 && FoldsAsciiTo(colon - 6, "mailto"))) {
      first = colon;
      break;
    }
  }
  for (const char* dot = begin;
       (dot = static_cast<const char*>(std::memchr(dot, '.', static_cast<std::size_t>(first - dot)))) != nullptr; ++dot) {
    if (dot - begin >= 3 && (dot[-1] | 0x20) == 'w' && (dot[-2] | 0x20) == 'w' && (dot[-3] | 0x20) == 'w') {
      first = dot;
      break;
    }
  }
  return static_cast<std::size_t>(first - begin);
}

}  // namespace

bool ProseFilter::mayChange(std::string_view line) const {
  // Plain text changes only where an address stands: most lines hold none
  // of its marks.
  return format_ != TextFormat::kPlain || FirstAddressMark(line) != line.size();
}

std::size_t ProseFilter::firstLineThatMayChange(std::string_view lines) const {
  if (format_ != TextFormat::kPlain) return 0;
  const std::size_t mark = FirstAddressMark(lines);
  return mark == lines.size() ? mark : StartOfLineAt(lines, mark);
}

void ProseFilter::apply(EngineText* text) {
  if (!mayChange(text->bytes)) return;
  ProseOutput out(*text);
  if (format_ == TextFormat::kTex) {
    tex(text->bytes, out);
  } else if (format_ == TextFormat::kHtml) {
    html(text->bytes, out);
  } else if (format_ == TextFormat::kMarkdown) {
    markdown(text->bytes, out);
  } else if (format_ == TextFormat::kCommit) {
    commit(text->bytes, out);
  } else if (format_ == TextFormat::kSource) {
    source(text->bytes, out);
  } else {
    const std::string& in = text->bytes;
    for (std::size_t i = 0; i < in.size();) i = Prose(in, i, out);
  }
  *text = out.finish();
}

void ProseFilter::commit(const std::string& in, ProseOutput& out) {
  // Git leaves out the lines that start with '#', and everything below its
  // scissors line (a verbose commit's diff).
  if (commitCut_ || (!in.empty() && in[0] == '#')) {
    if (in.find(">8") != std::string::npos && in.find("-----") != std::string::npos) commitCut_ = true;
    if (!in.empty()) out.drop(0);
    return;
  }
  for (std::size_t i = 0; i < in.size();) i = Prose(in, i, out);
}

void ProseFilter::tex(const std::string& in, ProseOutput& out) {
  std::size_t i = 0;
  while (i < in.size()) {
    const char c = in[i];
    // Math, or an environment skipped whole, runs to its closing text.
    if (!texMathClose_.empty()) {
      if (StartsWith(in, i, texMathClose_)) {
        i += texMathClose_.size();
        texMathClose_.clear();
      } else {
        ++i;
      }
      out.drop(i - 1);
      continue;
    }
    // Inside the argument of a command whose arguments hold no prose.
    if (texSkipDepth_ > 0) {
      if (c == '\\' && i + 1 < in.size()) {
        i += 2;
        continue;
      }
      if (c == '{' || c == '[') ++texSkipDepth_;
      if (c == '}' || c == ']') --texSkipDepth_;
      out.drop(i++);
      continue;
    }
    if (texGroupsToSkip_ != 0) {
      std::size_t j = i;
      while (j < in.size() && IsBlank(in[j])) ++j;
      if (j < in.size() && (in[j] == '{' || in[j] == '[')) {
        out.drop(i);
        if (in[j] == '{' && texGroupsToSkip_ > 0) --texGroupsToSkip_;
        texSkipDepth_ = 1;
        i = j + 1;
        continue;
      }
      if (j < in.size()) texGroupsToSkip_ = 0;
    }
    if (c == '%') {  // a comment runs to the end of the line
      out.drop(i);
      break;
    }
    if (c == '$') {
      bool display = i + 1 < in.size() && in[i + 1] == '$';
      texMathClose_ = display ? "$$" : "$";
      out.drop(i);
      i += display ? 2 : 1;
      continue;
    }
    if (c == '\\' && i + 1 < in.size()) {
      const char next = in[i + 1];
      if (next == '(' || next == '[') {
        texMathClose_ = next == '(' ? "\\)" : "\\]";
        out.drop(i);
        i += 2;
        continue;
      }
      if (!IsAsciiLetter(next)) {  // \%, \&, \\ and the like
        out.drop(i);
        i += 2;
        continue;
      }
      std::size_t end = i + 1;
      while (end < in.size() && IsAsciiLetter(in[end])) ++end;
      std::string name = in.substr(i + 1, end - i - 1);
      if (end < in.size() && in[end] == '*') ++end;
      out.drop(i);
      i = end;
      if (name == "verb" && i < in.size()) {
        std::size_t close = in.find(in[i], i + 1);
        i = close == std::string::npos ? in.size() : close + 1;
        continue;
      }
      if (name == "begin") {
        // An environment of math or of no prose is skipped to its end.
        std::size_t open = i;
        while (open < in.size() && IsBlank(in[open])) ++open;
        std::size_t close = open < in.size() && in[open] == '{' ? in.find('}', open) : std::string::npos;
        if (close != std::string::npos) {
          std::string environment = in.substr(open + 1, close - open - 1);
          for (const char* math : kTexMathEnvironments) {
            if (environment == math) texMathClose_ = "\\end{" + environment + "}";
          }
          i = close + 1;
          continue;
        }
      }
      for (const TexCommand& command : kTexSkipped) {
        if (name == command.name) texGroupsToSkip_ = command.groups;
      }
      continue;
    }
    if (c == '{' || c == '}' || c == '~') {
      out.drop(i++);
      continue;
    }
    i = Prose(in, i, out);
  }
}

void ProseFilter::html(const std::string& in, ProseOutput& out) {
  std::size_t i = 0;
  while (i < in.size()) {
    const char c = in[i];
    if (htmlInComment_) {
      if (StartsWith(in, i, "-->")) {
        htmlInComment_ = false;
        i += 3;
      } else {
        ++i;
      }
      out.drop(i - 1);
      continue;
    }
    if (!htmlRawUntil_.empty() && !htmlInTag_) {
      if (StartsWithFolded(in, i, htmlRawUntil_)) {
        htmlRawUntil_.clear();
        htmlTag_.clear();
        htmlInTag_ = true;
        htmlTagName_ = false;
        i += 2;
      } else {
        ++i;
      }
      out.drop(i - 1);
      continue;
    }
    if (htmlInTag_) {
      if (htmlQuote_ != 0) {
        if (c == htmlQuote_) {
          htmlQuote_ = 0;
          out.drop(i++);
        } else if (htmlProseAttribute_) {
          std::size_t entity = Entity(in, i, out);
          if (entity > 0) {
            i += entity;
          } else {
            out.keep(i++);
          }
        } else {
          out.drop(i++);
        }
        continue;
      }
      if (c == '>') {
        htmlInTag_ = false;
        if (htmlTag_ == "script" || htmlTag_ == "style") htmlRawUntil_ = "</" + htmlTag_;
        out.drop(i++);
        continue;
      }
      if (htmlTagName_) {
        if (IsAsciiLetter(c) || (c >= '0' && c <= '9')) {
          htmlTag_.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        } else if (c != '/' || !htmlTag_.empty()) {
          htmlTagName_ = false;
        }
        out.drop(i++);
        continue;
      }
      if (c == '"' || c == '\'') {
        htmlQuote_ = c;
        htmlProseAttribute_ = IsProseAttribute(htmlAttribute_);
      } else if (IsAsciiLetter(c) || c == '-') {
        if (i == 0 || !(IsAsciiLetter(in[i - 1]) || in[i - 1] == '-')) htmlAttribute_.clear();
        htmlAttribute_.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      }
      out.drop(i++);
      continue;
    }
    if (StartsWith(in, i, "<!--")) {
      htmlInComment_ = true;
      out.drop(i);
      i += 4;
      continue;
    }
    if (c == '<' && i + 1 < in.size() && (IsAsciiLetter(in[i + 1]) || in[i + 1] == '/' || in[i + 1] == '!' || in[i + 1] == '?')) {
      htmlInTag_ = true;
      htmlTagName_ = true;
      htmlTag_.clear();
      htmlAttribute_.clear();
      out.drop(i++);
      continue;
    }
    if (std::size_t entity = Entity(in, i, out); entity > 0) {
      i += entity;
      continue;
    }
    i = Prose(in, i, out);
  }
  // What a tag's name and attributes were matters only inside the tag;
  // cleared, the state after a line compares equal whenever it carries
  // the same into the next line.
  if (!htmlInTag_) {
    htmlTag_.clear();
    htmlAttribute_.clear();
    htmlTagName_ = false;
    htmlProseAttribute_ = false;
  }
}

}  // namespace tirvak_front
