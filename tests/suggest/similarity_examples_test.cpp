// Both measures on the same pairs of words, with the codes that decide the
// phonetic score.
#include <gtest/gtest.h>

#include "engine/limits.h"
#include "suggest/phonetic.h"
#include "suggest/scorer.h"
#include "suggest/typo_score.h"

namespace {

// Both scorers must have exactly the SuggestScorer type, so either can be passed where a scorer is
// chosen; a change of signature fails the build here.
static_assert(std::is_same_v<decltype(&typoScore), SuggestScorer>);
static_assert(std::is_same_v<decltype(&phoneticScore), SuggestScorer>);

// The returned string runs up to the first null in code, so phoneticCode must leave a terminated
// code within sizeof code.
std::string CodeOf(const char* word) {
  char code[talv_limits::kWordBufferSize];
  phoneticCode(word, code, sizeof code);
  return code;
}

// Each row gives the expected codes of both words beside the phonetic score, so a changed score
// can be traced to the code that moved.
struct Example {
  const char* misspelled;
  const char* candidate;
  int typo;
  const char* misspelledCode;
  const char* candidateCode;
  int phonetic;
};

TEST(Similarity, ExamplesScoreAsExpected) {
  const Example examples[] = {
      {"the", "the", 100, "d", "d", 100},
      {"hte", "the", 73, "d", "d", 100},
      {"recieve", "receive", 88, "rsf", "rsf", 100},
      {"Apple", "apple", 99, "abl", "abl", 80},
      {"cafe", "caf\xE9", 97, "cf", "cf", 75},
      {"nite", "night", 50, "md", "mcd", 0},
      {"fone", "phone", 63, "fm", "fm", 66},
      {"inthe", "in the", 90, "amd", "amd", 90},
      {"Eat", "eat", 98, "ed", "ad", 0},
      {"cat", "dog", 20, "cd", "dc", 0},
      {"x1", "x2", 95, "s", "s", 50},
      {"A", "\xE1", 185, "a", "a", 0},
  };
  // The four checks share one loop, so the trace names the pair. For example, "cat" and "dog" get
  // the codes "cd" and "dc", the same letters in another order, and still score 0.
  for (const Example& e : examples) {
    SCOPED_TRACE(std::string(e.misspelled) + " / " + e.candidate);
    EXPECT_EQ(typoScore(e.misspelled, e.candidate), e.typo);
    EXPECT_EQ(CodeOf(e.misspelled), e.misspelledCode);
    EXPECT_EQ(CodeOf(e.candidate), e.candidateCode);
    EXPECT_EQ(phoneticScore(e.misspelled, e.candidate), e.phonetic);
  }
}

}  // namespace
