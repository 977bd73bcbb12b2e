#include "front/checked_document.h"

#include <algorithm>

#include "front/plugin_checker.h"
#include "front/text_codec.h"

namespace tirvak_front {

CheckedDocument::CheckedDocument(std::string text, const ProseFilter& filter, ColumnUnit unit)
    : initial_(std::make_shared<const ProseFilter>(filter)), unit_(unit) {
  replaceAll(std::move(text));
}

void CheckedDocument::replaceAll(std::string text) {
  text_ = std::move(text);
  starts_ = LineStarts(text_);
  lines_.clear();
  lines_.resize(starts_.size());
}

void CheckedDocument::setFilter(const ProseFilter& filter) {
  initial_ = std::make_shared<const ProseFilter>(filter);
  invalidate();
}

void CheckedDocument::invalidate() {
  for (Line& line : lines_) line.dirty = true;
}

void CheckedDocument::invalidateWord(const std::string& lower) {
  for (Line& line : lines_) {
    for (const LineFinding& finding : line.findings) {
      if (LowerCp1252(finding.word) == lower) line.dirty = true;
    }
  }
}

void CheckedDocument::edit(std::size_t start, std::size_t end, std::string_view replacement) {
  start = std::min(start, text_.size());
  end = std::clamp(end, start, text_.size());
  // The lines wholly before the edit and wholly after it keep their
  // findings. A line whose break ends where the edit starts is touched only
  // when that break is a lone CR (an LF may join it); a line that starts
  // after the edit's end starts after an unchanged break.
  const std::size_t oldLines = starts_.size();
  std::size_t prefix = 0;
  while (prefix + 1 < oldLines &&
         (starts_[prefix + 1] < start || (starts_[prefix + 1] == start && text_[start - 1] != '\r'))) {
    ++prefix;
  }
  std::size_t oldSuffix = 0;
  while (oldSuffix < oldLines - prefix && starts_[oldLines - 1 - oldSuffix] > end) ++oldSuffix;

  text_.replace(start, end - start, replacement);
  const std::size_t newEnd = start + replacement.size();
  // The line starts before the edit stand and those after its end move
  // with the text; only between them are the bytes looked at (a keystroke
  // in a long document must not cost a pass over all of it).
  {
    auto kept = std::lower_bound(starts_.begin(), starts_.end(), start);
    auto moved = std::upper_bound(kept, starts_.end(), end);
    std::vector<uint32_t> starts;
    starts.reserve(starts_.size() + 1);
    starts.assign(starts_.begin(), kept);
    for (std::size_t at = start; at <= newEnd; ++at) {
      if (IsLineStart(text_, at)) starts.push_back(static_cast<uint32_t>(at));
    }
    for (; moved != starts_.end(); ++moved) starts.push_back(static_cast<uint32_t>(*moved - end + newEnd));
    starts_ = std::move(starts);
  }
  std::size_t newSuffix = 0;
  while (newSuffix < starts_.size() - prefix && starts_[starts_.size() - 1 - newSuffix] > newEnd) ++newSuffix;
  const std::size_t suffix = std::min(oldSuffix, newSuffix);
  const std::size_t middleOld = oldLines - prefix - suffix;
  const std::size_t middleNew = starts_.size() - prefix - suffix;

  // Splice: the touched lines become fresh ones. The last of them keeps
  // what the old last one carried into the line after it, so that the
  // line after is checked again only when that changes.
  auto first = lines_.begin() + static_cast<std::ptrdiff_t>(prefix);
  std::shared_ptr<const ProseFilter> carried =
      middleOld > 0 ? first[static_cast<std::ptrdiff_t>(middleOld - 1)].after : nullptr;
  if (middleNew >= middleOld) {
    lines_.insert(first + static_cast<std::ptrdiff_t>(middleOld), middleNew - middleOld, Line{});
  } else {
    lines_.erase(first + static_cast<std::ptrdiff_t>(middleNew), first + static_cast<std::ptrdiff_t>(middleOld));
  }
  first = lines_.begin() + static_cast<std::ptrdiff_t>(prefix);
  for (std::size_t k = 0; k < middleNew; ++k) first[static_cast<std::ptrdiff_t>(k)] = Line{};
  if (middleNew > 0) first[static_cast<std::ptrdiff_t>(middleNew - 1)].after = std::move(carried);
}

bool CheckedDocument::checkLine(PluginChecker& checker, uint32_t number, ProseFilter& filter, Line& line) {
  line.findings.clear();
  const std::string_view text = this->line(number);
  EngineText engine = ToEngineText(text, /*withPositions=*/true);
  filter.apply(&engine);
  std::vector<Finding> findings;
  if (!checker.checkSentences(engine.bytes, &findings, /*withAutoChanges=*/true)) return false;
  for (Finding& finding : findings) {
    const std::size_t to = std::min<std::size_t>(finding.position + finding.word.size(), engine.bytes.size());
    LineFinding placed;
    placed.start = engine.byteOffset[finding.position];
    placed.end = engine.byteOffset[to];
    // Counted once here rather than each time the findings are sent.
    placed.startColumn = ColumnOfByte(text, placed.start, unit_);
    placed.endColumn = ColumnOfByte(text, placed.end, unit_);
    placed.status = finding.status;
    placed.word = std::move(finding.word);
    placed.other = std::move(finding.other);
    line.findings.push_back(std::move(placed));
  }
  return true;
}

bool CheckedDocument::recheck(PluginChecker& checker) {
  lastChecked_ = 0;
  // Whether what the previous line carries differs from what it carried
  // when the current line was last checked.
  bool carried = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (!line.dirty && !carried) continue;
    const std::shared_ptr<const ProseFilter>& before = i == 0 ? initial_ : lines_[i - 1].after;
    ProseFilter filter = before ? *before : *initial_;
    if (!checkLine(checker, static_cast<uint32_t>(i), filter, line)) return false;
    ++lastChecked_;
    line.dirty = false;
    carried = !line.after || !(*line.after == filter);
    // Lines that carry nothing new share the state they were given.
    if (before && *before == filter) {
      line.after = before;
    } else if (carried) {
      line.after = std::make_shared<const ProseFilter>(std::move(filter));
    }
  }
  return true;
}

void CheckedDocument::forEachFinding(const std::function<void(uint32_t, const LineFinding&)>& visit) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    for (const LineFinding& finding : lines_[i].findings) {
      if (!ignored_.empty() && ignored_.count(finding.word) != 0) continue;
      visit(static_cast<uint32_t>(i), finding);
    }
  }
}

std::size_t CheckedDocument::overhead() const {
  std::size_t bytes = starts_.capacity() * sizeof(uint32_t) + lines_.capacity() * sizeof(Line);
  for (const Line& line : lines_) {
    bytes += line.findings.capacity() * sizeof(LineFinding);
    for (const LineFinding& finding : line.findings) bytes += finding.word.capacity() + finding.other.capacity();
  }
  return bytes;
}

}  // namespace tirvak_front
