// Markdown, line by line: what is code or markup is left out, the rest is
// prose. Block structure is read from each line's start and what the lines
// before left open (a fenced code block, an indented one, front matter, an
// HTML comment); inline, the code spans, link targets and reference labels,
// autolinks, HTML tags and entities.
#include <cstring>
#include <vector>

#include "front/prose_filter.h"
#include "front/prose_output.h"

namespace tirvak_front {

namespace {

// The indentation of a line in columns (a tab to the next multiple of 4)
// and where its text starts.
std::size_t Indentation(const std::string& in, std::size_t* start) {
  std::size_t columns = 0;
  std::size_t i = 0;
  for (; i < in.size() && (in[i] == ' ' || in[i] == '\t'); ++i) columns = in[i] == '\t' ? (columns / 4 + 1) * 4 : columns + 1;
  *start = i;
  return columns;
}

std::size_t RunOf(const std::string& in, std::size_t i, char c) {
  std::size_t end = i;
  while (end < in.size() && in[end] == c) ++end;
  return end - i;
}

bool BlankFrom(const std::string& in, std::size_t i) {
  for (; i < in.size(); ++i) {
    if (!IsBlank(in[i])) return false;
  }
  return true;
}

bool IsListItem(const std::string& in, std::size_t i) {
  if (i < in.size() && std::strchr("-*+", in[i]) != nullptr) return i + 1 == in.size() || in[i + 1] == ' ' || in[i + 1] == '\t';
  std::size_t k = i;
  while (k < in.size() && k - i < 9 && in[k] >= '0' && in[k] <= '9') ++k;
  return k > i && k < in.size() && (in[k] == '.' || in[k] == ')') && (k + 1 == in.size() || in[k + 1] == ' ');
}

// The end of a parenthesised link target starting at i ('('), nested
// parentheses counted; npos when it does not close on the line.
std::size_t TargetEnd(const std::string& in, std::size_t i) {
  int depth = 0;
  for (std::size_t k = i; k < in.size(); ++k) {
    if (in[k] == '\\') {
      ++k;
    } else if (in[k] == '(') {
      ++depth;
    } else if (in[k] == ')' && --depth == 0) {
      return k;
    }
  }
  return std::string::npos;
}

}  // namespace

void ProseFilter::markdown(const std::string& in, ProseOutput& out) {
  const bool first = !mdStarted_;
  mdStarted_ = true;
  std::size_t start = 0;
  const std::size_t indent = Indentation(in, &start);
  const bool blank = start == in.size();
  auto dropAll = [&] {
    if (!in.empty()) out.drop(0);
  };
  // Front matter: a block of YAML between --- lines at the very start.
  if (first && in.compare(0, 3, "---") == 0 && BlankFrom(in, 3)) {
    mdFrontMatter_ = true;
    dropAll();
    return;
  }
  if (mdFrontMatter_) {
    if ((in.compare(0, 3, "---") == 0 || in.compare(0, 3, "...") == 0) && BlankFrom(in, 3)) mdFrontMatter_ = false;
    dropAll();
    return;
  }
  // A fenced code block runs to a fence as long, of the same character.
  if (mdFence_ != 0) {
    if (indent < 4 && RunOf(in, start, mdFence_) >= static_cast<std::size_t>(mdFenceLength_) &&
        BlankFrom(in, start + RunOf(in, start, mdFence_))) {
      mdFence_ = 0;
    }
    dropAll();
    return;
  }
  if (!htmlInComment_ && indent < 4 && start < in.size() && (in[start] == '`' || in[start] == '~') && RunOf(in, start, in[start]) >= 3) {
    mdFence_ = in[start];
    mdFenceLength_ = static_cast<int>(RunOf(in, start, in[start]));
    mdBlankBefore_ = false;
    dropAll();
    return;
  }
  // An indented code block starts after a blank line, outside a list.
  if (!blank && indent >= 4 && !htmlInComment_ && (mdIndentedCode_ || (mdBlankBefore_ && !mdInList_))) {
    mdIndentedCode_ = true;
    dropAll();
    return;
  }
  if (!blank) mdIndentedCode_ = false;
  if (blank) {
    mdBlankBefore_ = true;
    return;
  }
  if (indent < 4 && IsListItem(in, start)) {
    mdInList_ = true;
  } else if (indent == 0 && mdBlankBefore_) {
    mdInList_ = false;
  }
  mdBlankBefore_ = false;
  // A link reference definition: [label]: target "title".
  if (!htmlInComment_ && indent < 4 && start < in.size() && in[start] == '[') {
    std::size_t close = in.find("]:", start);
    if (close != std::string::npos && in.find(']', start) == close) {
      dropAll();
      return;
    }
  }

  // First the markup is masked with blanks (so that an address never runs
  // into a link's target), then what is left is read as prose.
  std::string text = in;
  std::vector<bool> masked(in.size(), false);
  auto mask = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < in.size(); ++k) {
      masked[k] = true;
      text[k] = ' ';
    }
  };
  std::size_t i = 0;
  while (i < in.size()) {
    const char c = in[i];
    if (htmlInComment_) {
      std::size_t close = in.find("-->", i);
      std::size_t end = close == std::string::npos ? in.size() : close + 3;
      mask(i, end);
      if (close != std::string::npos) htmlInComment_ = false;
      i = end;
      continue;
    }
    if (c == '`') {
      // A code span closes with a run of as many backticks; an unclosed
      // run is only backticks.
      const std::size_t run = RunOf(in, i, '`');
      std::size_t k = i + run;
      std::size_t close = std::string::npos;
      while ((k = in.find('`', k)) != std::string::npos) {
        std::size_t length = RunOf(in, k, '`');
        if (length == run) {
          close = k;
          break;
        }
        k += length;
      }
      std::size_t end = close == std::string::npos ? i + run : close + run;
      mask(i, end);
      i = end;
      continue;
    }
    if (c == '\\' && i + 1 < in.size() && std::strchr("\\`*_{}[]()#+-.!<>|~\"'", in[i + 1]) != nullptr) {
      mask(i, i + 2);
      i += 2;
      continue;
    }
    if (c == ']' && i + 1 < in.size() && (in[i + 1] == '(' || in[i + 1] == '[')) {
      // A link's target or its reference label.
      std::size_t close = in[i + 1] == '(' ? TargetEnd(in, i + 1) : in.find(']', i + 2);
      std::size_t end = close == std::string::npos ? i + 1 : close + 1;
      mask(i, end);
      i = end;
      continue;
    }
    if (c == '<') {
      if (StartsWith(in, i, "<!--")) {
        htmlInComment_ = true;
        continue;
      }
      // An autolink or an HTML tag, closed on the line.
      std::size_t close = in.find('>', i);
      if (i + 1 < in.size() && (IsAsciiLetter(in[i + 1]) || in[i + 1] == '/' || in[i + 1] == '!') &&
          close != std::string::npos && in.find('<', i + 1) > close) {
        mask(i, close + 1);
        i = close + 1;
        continue;
      }
    }
    ++i;
  }
  for (i = 0; i < text.size();) {
    if (masked[i]) {
      out.drop(i++);
    } else if (std::size_t entity = Entity(text, i, out); entity > 0) {
      i += entity;
    } else {
      i = Prose(text, i, out);
    }
  }
}

}  // namespace tirvak_front
