// The sentences of a text as the plug-in cuts them, so that the program can
// hand the plug-in one sentence at a time and place each report in the
// user's text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tirvak_front {

struct SentenceSpan {
  std::size_t start;
  std::size_t length;
};

// The sentences of text, in order: separators (blanks, line breaks) are
// passed over, and a sentence is cut after 1,024 bytes as the plug-in cuts
// it.
std::vector<SentenceSpan> CutSentences(std::string_view text);

}  // namespace tirvak_front
