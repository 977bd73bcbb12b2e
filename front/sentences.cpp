#include "front/sentences.h"

#include <algorithm>
#include <cstdint>

#include "host/sentence_reader.h"

namespace tirvak_front {

namespace {
// The sentence buffer of the block commands.
constexpr int32_t kSentenceLimit = 1024;
}  // namespace

std::vector<SentenceSpan> CutSentences(std::string_view text) {
  std::vector<SentenceSpan> sentences;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSentenceSeparator(bytes[i])) ++i;
    if (i == text.size()) break;
    // Texts reach the plug-in in pieces far below 2 GB.
    auto available = static_cast<int32_t>(std::min<std::size_t>(text.size() - i, INT32_MAX));
    auto length = static_cast<std::size_t>(SentenceLength(bytes + i, available, kSentenceLimit));
    sentences.push_back({i, length});
    i += length;
  }
  return sentences;
}

}  // namespace tirvak_front
