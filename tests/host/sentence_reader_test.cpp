// The sentence reader against the table it follows, run byte by byte: random
// texts of any bytes (mostly the ones that matter to it), read sentence by
// sentence with and without a gap in the text block.
#include "host/sentence_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/checked_text.h"

namespace {

// The table of the sentence rules, state by state (columns 0 to 5; states
// 6, 7 and 8 end a sentence).
int NextState(int cls, int state) {
  static const int kTable[7][6] = {
      {1, 2, 2, 0, 0, 0}, {0, 2, 2, 0, 0, 0}, {0, 3, 3, 3, 5, 5}, {0, 4, 4, 4, 0, 0},
      {0, 0, 0, 0, 6, 6}, {7, 7, 7, 7, 6, 6}, {0, 0, 0, 0, 0, 0},
  };
  return kTable[cls][state];
}

// The sentences of text as the table cuts them, 1,024 bytes at most each,
// separators between them passed over.
std::vector<std::string> ReferenceSentences(const std::string& text) {
  std::vector<std::string> sentences;
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at == text.size()) return sentences;
    std::string sentence;
    int state = 0;
    while (sentence.size() < 1024 && at < text.size()) {
      const auto byte = static_cast<unsigned char>(text[at++]);
      sentence += static_cast<char>(byte);
      state = NextState(sentenceClass(byte), state);
      if (state >= 6) break;
    }
    sentences.push_back(sentence);
  }
}

// The plug-in's reader over text in a block of its own; with gap > 0 the
// unread text stands gap bytes further on, as after a sentence came back
// shorter.
std::vector<std::string> ReaderSentences(const std::string& text, int32_t gap) {
  std::vector<unsigned char> block(4 + text.size() + static_cast<std::size_t>(gap), 0xEE);
  std::memcpy(block.data() + 4 + gap, text.data(), text.size());
  CheckedText checked{};
  checked.textBlock = block.data();
  checked.textBytes = block.data() + 4;
  checked.textLength = static_cast<int32_t>(text.size());
  checked.gap = gap;
  std::vector<std::string> sentences;
  char sentence[1024];
  while (skipSeparators(checked) == 1) {
    const int32_t n = readSentence(checked, sentence, 1024);
    if (n == 0) break;
    sentences.emplace_back(sentence, static_cast<std::size_t>(n));
  }
  // What was read now stands at its place, next to the text before it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(checked.textBytes), static_cast<std::size_t>(checked.readPos)),
            text.substr(0, static_cast<std::size_t>(checked.readPos)));
  return sentences;
}

TEST(SentenceReader, CutsAsTheTableDoes) {
  std::mt19937 random(11);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::string common = "aZ09\"')?.! \t\r\n-,\x01\x1f\xe9\x92";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = below(4) == 0 ? below(3000) : below(80);
    for (int i = 0; i < length; ++i) {
      text += below(5) == 0 ? static_cast<char>(below(256)) : common[static_cast<std::size_t>(below(static_cast<int>(common.size())))];
    }
    SCOPED_TRACE(testing::PrintToString(text));
    const std::vector<std::string> expected = ReferenceSentences(text);
    ASSERT_EQ(ReaderSentences(text, 0), expected);
    ASSERT_EQ(ReaderSentences(text, 1 + below(40)), expected);
  }
}

}  // namespace
