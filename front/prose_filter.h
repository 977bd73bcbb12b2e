// Finds the prose in a text, so that markup is never checked: in TeX the
// commands, math, comments and the arguments that hold no prose; in HTML
// the tags, comments, scripts and styles, with entities read as their
// characters and the alt and title attributes kept as prose; in every
// format URLs and e-mail addresses. In Markdown the code blocks and code
// spans, link targets, HTML tags and comments; in a git commit message the
// comment lines; in source code everything but the comments and string
// literals (and, when asked for, the identifiers, split into their words).
// Front ends run each line of engine text through one filter, which
// carries what is open (math, a comment, a tag, a code block, a string)
// from line to line.
#pragma once

#include <string>
#include <string_view>

#include "front/text_codec.h"

namespace tirvak_front {

// Where the line that holds text[at] starts: after the line feed before it.
inline std::size_t StartOfLineAt(std::string_view text, std::size_t at) {
  const std::size_t feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  return feed == std::string_view::npos ? 0 : feed + 1;
}

enum class TextFormat { kPlain, kTex, kHtml, kMarkdown, kCommit, kSource };

// The comment and string syntax of a programming language
// (front/source_syntax.h).
struct SourceSyntax;

// Which parts of source code are checked.
struct SourceParts {
  bool comments = true;
  bool strings = true;
  // Identifiers, split at camelCase, PascalCase, snake_case and kebab-case
  // boundaries and at digits (getHTTPResponse: get, HTTP, Response).
  bool identifiers = false;
  bool operator==(const SourceParts&) const = default;
};

// A filtered line as it is built (front/prose_filter.cpp).
struct ProseOutput;

// "tex", "html" or "" (plain); false for any other name.
bool TextFormatNamed(const std::string& name, TextFormat* format);

class ProseFilter {
 public:
  explicit ProseFilter(TextFormat format = TextFormat::kPlain) : format_(format) {}
  // Source code in a language's syntax.
  ProseFilter(const SourceSyntax* syntax, SourceParts parts)
      : format_(TextFormat::kSource), syntax_(syntax), parts_(parts) {}
  void setFormat(TextFormat format);
  TextFormat format() const { return format_; }

  // Rewrites one line of engine text: what is not prose becomes one blank
  // (so that words on either side stay apart), an entity becomes its
  // character. Every byte left keeps the position of the user's character
  // it came from, so findings still point into the user's text.
  void apply(EngineText* text);
  // Whether apply could change this line at all (false for most plain
  // lines, which can then skip it).
  bool mayChange(std::string_view line) const;
  // For plain text, where the first line of lines that apply could change
  // starts (lines.size() when none could): a mark lies within one line.
  std::size_t firstLineThatMayChange(std::string_view lines) const;

  // Whether two filters carry the same state into the next line.
  bool operator==(const ProseFilter&) const = default;

 private:
  void tex(const std::string& in, ProseOutput& out);
  void html(const std::string& in, ProseOutput& out);
  void markdown(const std::string& in, ProseOutput& out);  // front/markdown_filter.cpp
  void commit(const std::string& in, ProseOutput& out);
  void source(const std::string& in, ProseOutput& out);    // front/source_filter.cpp
  void identifier(const std::string& in, std::size_t start, std::size_t end, ProseOutput& out);

  TextFormat format_;
  // TeX: math open since an earlier line ($, $$, \[, \( or an environment:
  // its closing text), groups of a skipped argument still open, and an
  // environment whose body is skipped whole (verbatim and the like).
  std::string texMathClose_;
  int texSkipDepth_ = 0;
  int texGroupsToSkip_ = 0;
  // HTML: inside a tag, a comment, or a script or style element.
  bool htmlInTag_ = false;
  bool htmlInComment_ = false;
  char htmlQuote_ = 0;
  bool htmlProseAttribute_ = false;
  std::string htmlRawUntil_;
  std::string htmlAttribute_;
  bool htmlTagName_ = false;
  std::string htmlTag_;
  // Markdown: a fenced code block open (its fence's character and length),
  // an indented code block, the front matter, whether the line before was
  // blank and whether a list goes on; an HTML comment uses htmlInComment_.
  char mdFence_ = 0;
  int mdFenceLength_ = 0;
  bool mdIndentedCode_ = false;
  bool mdFrontMatter_ = false;
  bool mdStarted_ = false;
  bool mdBlankBefore_ = true;
  bool mdInList_ = false;
  // A commit message: past the line below which git cuts the message.
  bool commitCut_ = false;
  // Source code: its syntax, what is checked, and what is open at the
  // line's end: a block comment or a string that runs on (their index in
  // the syntax; -1 for none).
  const SourceSyntax* syntax_ = nullptr;
  SourceParts parts_;
  int sourceComment_ = -1;
  int sourceString_ = -1;
};

}  // namespace tirvak_front
