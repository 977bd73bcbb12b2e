// An open document as an editor keeps it: its UTF-8 text, changed by
// edits, and the findings of each line. An edit marks the lines it touches;
// a re-check runs only those through the filter and the check, and the
// lines after them only while what the filter carries from line to line
// (an open comment, math, a code block) differs from before. The rest keep
// their findings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "front/positions.h"
#include "front/prose_filter.h"

namespace tirvak_front {

class PluginChecker;

// A finding placed in its line.
struct LineFinding {
  uint32_t start = 0;  // UTF-8 byte offsets within the line
  uint32_t end = 0;
  uint32_t startColumn = 0;  // the same as columns in the document's unit
  uint32_t endColumn = 0;
  int32_t status = 0;
  std::string word;   // code page 1252, as the check reported them
  std::string other;
};

class CheckedDocument {
 public:
  // unit: how the columns of findings count (what the editor counts in).
  CheckedDocument(std::string text, const ProseFilter& filter, ColumnUnit unit = ColumnUnit::kUtf16);

  const std::string& text() const { return text_; }
  const std::vector<uint32_t>& lineStarts() const { return starts_; }
  std::string_view line(uint32_t number) const { return LineText(text_, starts_, number); }
  // The lines whose findings it keeps (as many as the line table holds).
  std::size_t lineCount() const { return lines_.size(); }

  // Replaces the bytes [start, end) (clamped) with replacement.
  void edit(std::size_t start, std::size_t end, std::string_view replacement);
  void replaceAll(std::string text);
  // A new filter (another language, other parts of source to check): every
  // line is checked again.
  void setFilter(const ProseFilter& filter);
  // Every line is checked again (the dictionaries changed).
  void invalidate();
  // The lines that report a word (lower case, code page 1252) are checked
  // again: a word added to a dictionary.
  void invalidateWord(const std::string& lower);

  // Checks the lines that need it; false when the plug-in fails (the lines
  // it could not check stay marked).
  bool recheck(PluginChecker& checker);
  // How many lines the last recheck ran through the check.
  std::size_t lastChecked() const { return lastChecked_; }

  // Words not reported in this document (code page 1252, as written).
  void ignore(const std::string& word) { ignored_.insert(word); }

  // Every finding in text order, the ignored words left out.
  void forEachFinding(const std::function<void(uint32_t line, const LineFinding&)>& visit) const;

  // The bytes the document holds beyond its text, roughly.
  std::size_t overhead() const;

 private:
  struct Line {
    std::vector<LineFinding> findings;
    // What the filter carries into the next line; null until checked.
    std::shared_ptr<const ProseFilter> after;
    bool dirty = true;
  };
  bool checkLine(PluginChecker& checker, uint32_t number, ProseFilter& filter, Line& line);

  std::string text_;
  std::vector<uint32_t> starts_;
  std::vector<Line> lines_;
  std::shared_ptr<const ProseFilter> initial_;
  std::set<std::string> ignored_;
  ColumnUnit unit_;
  std::size_t lastChecked_ = 0;
};

}  // namespace tirvak_front
