// Finds the prose in a text, so that markup is never checked: in TeX the
// commands, math, comments and the arguments that hold no prose; in HTML
// the tags, comments, scripts and styles, with entities read as their
// characters and the alt and title attributes kept as prose; in every
// format URLs and e-mail addresses. Front ends run each line of engine text
// through one filter, which carries what is open (math, a comment, a tag)
// from line to line.
#pragma once

#include <string>
#include <string_view>

#include "front/text_codec.h"

namespace tirvak_front {

enum class TextFormat { kPlain, kTex, kHtml };

// A filtered line as it is built (front/prose_filter.cpp).
struct ProseOutput;

// "tex", "html" or "" (plain); false for any other name.
bool TextFormatNamed(const std::string& name, TextFormat* format);

class ProseFilter {
 public:
  explicit ProseFilter(TextFormat format = TextFormat::kPlain) : format_(format) {}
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

 private:
  void tex(const std::string& in, ProseOutput& out);
  void html(const std::string& in, ProseOutput& out);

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
};

}  // namespace tirvak_front
