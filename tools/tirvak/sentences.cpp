/*
 * Cuts text into spans of sentences. It skips blanks and line breaks, then feeds bytes to the
 * sentence state machine from state 0 until the machine reports an end or the span reaches
 * kSentenceLimit bytes. Each span records its start and its length.
 */
#include "tools/tirvak/sentences.h"

#include "host/sentence_reader.h"

namespace tirvak_cli {

namespace {
// The sentence buffer of the block commands.
constexpr std::size_t kSentenceLimit = 1024;

bool IsSeparator(unsigned char byte) {
  SentenceClass c = sentenceClass(byte);
  return c == kSentenceBlank || c == kSentenceLineBreak;
}
}  // namespace

std::vector<SentenceSpan> CutSentences(std::string_view text) {
  std::vector<SentenceSpan> sentences;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(static_cast<unsigned char>(text[i]))) ++i;
    // When only separators remain, no empty span is added.
    if (i == text.size()) break;
    std::size_t start = i;
    uint8_t state = 0;
    // A sentence longer than 1024 bytes is cut at the limit, and the next span starts right there
    // with a fresh state.
    while (i < text.size() && i - start < kSentenceLimit) {
      state = SentenceNextState(state, static_cast<unsigned char>(text[i++]));
      if (SentenceEnded(state)) break;
    }
    sentences.push_back({start, i - start});
  }
  return sentences;
}

}  // namespace tirvak_cli
