// TALV_Suggest over small lexicons: what each kind of lexicon entry
// contributes, split words, the case and ending of the word asked about, and
// how the texts and scores are handed back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/lexicon_files.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::TempDir;
using Suggestions = std::vector<std::pair<std::string, int>>;

// In the cases below, 'A' entries are called change entries, 'e' entries exclude entries, and 'i'
// entries supply plain words; other may be null.
struct Entry {
  const char* word;
  char action;
  const char* other;
};

// A compressed lexicon when words is not empty, else a memory-only text
// lexicon holding entries.
struct Lexicon {
  std::vector<std::string> words;
  std::vector<Entry> entries;
};

// Fill value for the score slots: a slot that still holds -777 after the call was not written,
// which Read checks past the last text.
constexpr int16_t kScoreNotWritten = -777;

class SuggestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = TALV_OpenSession();
    ASSERT_GE(session, 0);
  }
  void TearDown() override { TALV_CloseSession(session); }

  // Opens the lexicons in slot order 0, 1, ...
  void Open(const std::vector<Lexicon>& lexicons) {
    // The exclude cases depend on this order. An 'e' entry in slot 0 with the word in slot 1 gives
    // an empty list, while the reverse still gives "hello".
    for (const Lexicon& lexicon : lexicons) {
      int16_t id;
      if (!lexicon.words.empty()) {
        std::string path = dir.File("l" + std::to_string(files++) + ".clx");
        tirvak_test::WriteClexFile(path, lexicon.words, 0x616d);
        id = TALV_OpenLex(session, path.c_str(), 0);
      } else {
        id = TALV_CreateLex(session, nullptr, 0x7878);
        for (const Entry& e : lexicon.entries) {
          ASSERT_EQ(TALV_AddToLex(session, id, e.word, e.action, e.other, 0), 0) << e.word;
        }
      }
      ASSERT_GE(id, 0);
    }
  }

  // The texts up to the closing empty string, each with its score; the
  // scores past them must be untouched.
  Suggestions Read(const std::vector<char>& buffer, const std::vector<int16_t>& scores) {
    Suggestions out;
    std::size_t at = 0;
    // Stops at the closing empty string; if at reaches buffer.size() instead, the check below
    // reports that no closing string was found.
    while (at < buffer.size() && buffer[at] != '\0') {
      std::string text(&buffer[at]);
      at += text.size() + 1;
      // A text that has no score slot is paired with kScoreNotWritten, so the comparison with the
      // expected list fails instead of reading past scores.
      int score = out.size() < scores.size() ? scores[out.size()] : kScoreNotWritten;
      out.emplace_back(text, score);
    }
    EXPECT_LT(at, buffer.size()) << "no closing empty string";
    // For example, one text returned with five slots must leave slots 1 to 4 at -777.
    for (std::size_t i = out.size(); i < scores.size(); ++i) {
      EXPECT_EQ(scores[i], kScoreNotWritten) << "score " << i << " written without a text";
    }
    return out;
  }

  TempDir dir;
  int files = 0;
  int16_t session = -1;
};

// capacity is passed as the number of scores. The text buffer always has room for five texts, so
// capacity alone limits the list.
struct SuggestCase {
  const char* name;
  std::vector<Lexicon> lexicons;  // slots 0, 1, ...
  uint32_t set;                   // option bits set over a new session's
  uint32_t clear;                 // option bits cleared
  const char* word;
  int16_t capacity;
  Suggestions expected;
};

TEST_F(SuggestTest, WhatTheLexiconsContribute) {
  const Lexicon tehToThe{{}, {{"teh", 'A', "the"}}};
  // The case of the word asked about carries over: "tea" comes back as "Tea". Two equal texts are
  // written once when they come next to each other, but twice when another text lies between them.
  const SuggestCase cases[] = {
      {"capacity 0", {{{}, {{"the", 'i', ""}, {"teh", 'A', "the"}}}}, 0, 0, "teh", 0, {}},
      {"change entry for exactly the word", {tehToThe}, 0, 0, "teh", 5, {{"the", 99}}},
      {"change entry for another case", {tehToThe}, 0, 0, "Teh", 5, {}},
      {"change entry without an other word",
       {{{}, {{"teh", 'A', nullptr}, {"the", 'i', ""}}}}, 0, 0, "teh", 5, {{"the", 73}}},
      {"possessive ending restored", {tehToThe}, 0, 0, "teh's", 5, {{"the's", 99}}},
      {"exclude entry reached after the word",
       {{{}, {{"hello", 'e', ""}}}, {{}, {{"hello", 'i', ""}}}}, 0, 0, "helo", 5, {}},
      {"exclude entry reached before the word",
       {{{}, {{"hello", 'i', ""}}}, {{}, {{"hello", 'e', ""}}}}, 0, 0, "helo", 5, {{"hello", 70}}},
      {"split words", {{{"in", "the", "inthe"}, {}}}, TALV_SUGGEST_SPLIT_WORDS_OPT,
       TALV_SUGGEST_TYPOGRAPHICAL_OPT, "inthe", 5, {{"in the", 90}}},
      {"split words only where both halves pass", {{{"in", "thee"}, {}}},
       TALV_SUGGEST_SPLIT_WORDS_OPT, TALV_SUGGEST_TYPOGRAPHICAL_OPT, "inthe", 5, {}},
      {"the and The next to each other",
       {{{}, {{"Teh", 'A', "The"}}}, {{}, {{"Teh", 'A', "the"}}}}, 0, 0, "Teh", 5, {{"The", 99}}},
      {"the and The with another between",
       {{{}, {{"Teh", 'A', "The"}}}, {{}, {{"Teh", 'A', "tea"}}}, {{}, {{"Teh", 'A', "the"}}}},
       0, 0, "Teh", 5, {{"The", 99}, {"Tea", 99}, {"The", 99}}},
  };
  for (const SuggestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // TALV_GetLexInfo returns 0 for an open slot. Closing each one lets every case start with only
    // its own lexicons, from slot 0 upwards.
    for (int16_t id = 0; id < 32; ++id) {
      if (TALV_GetLexInfo(session, id, nullptr, nullptr, nullptr, nullptr) == 0) {
        TALV_CloseLex(session, id);
      }
    }
    // The order matters: all bits are cleared, then the new-session defaults are set, then the
    // case's clear mask and then its set mask, so a bit in both masks ends up set.
    TALV_SetOption(session, 0xFFFFFFFFu, 0);
    TALV_SetOption(session, TALV_NEW_SESSION_OPTIONS, 1);
    TALV_SetOption(session, c.clear, 0);
    TALV_SetOption(session, c.set, 1);
    Open(c.lexicons);

    // There is room for five texts of up to 63 characters with their nulls, plus the closing empty
    // string. The '#' fill shows which bytes were left untouched.
    std::vector<char> buffer(64 * 5 + 1, '#');
    std::vector<int16_t> scores(5, kScoreNotWritten);
    ASSERT_EQ(TALV_Suggest(session, c.word, 100, buffer.data(), static_cast<int32_t>(buffer.size()),
                           scores.data(), c.capacity),
              0);
    EXPECT_EQ(Read(buffer, scores), c.expected);
  }
}

TEST_F(SuggestTest, TextBufferRoomAndBadSession) {
  // A success writes "ab", its null and the closing empty string, which is exactly 4 bytes.
  Open({{{}, {{"xy", 'A', "ab"}}}});
  tirvak_test::LogCapture log;
  // With 3 bytes the call fails but still writes a leading null, so the list reads as empty. With
  // 0 bytes or a bad session id, nothing is written.
  struct Case {
    int16_t session;
    int32_t bufferSize;
    int16_t result;
    std::string bytes;  // the buffer's first bufferSize bytes afterwards
    std::vector<std::string> logged;
  } cases[] = {
      {session, 4, 0, std::string("ab\0\0", 4), {}},
      {session, 3, ERR_BUFFER_TOO_SMALL, std::string("\0##", 3), {"TALV_Suggest: buffer too small"}},
      {session, 0, ERR_BUFFER_TOO_SMALL, "", {"TALV_Suggest: buffer too small"}},
      {16, 4, ERR_BAD_SESSION, "####", {"TALV_Suggest: bad session id 16"}},
      {-1, 4, ERR_BAD_SESSION, "####", {"TALV_Suggest: bad session id -1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bufferSize);
    log.Clear();
    // Eight '#' bytes, so that buffer[bufferSize] (index 4 at most) shows any write past the size
    // given.
    char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    int16_t scores[2] = {kScoreNotWritten, kScoreNotWritten};
    EXPECT_EQ(TALV_Suggest(c.session, "xy", 100, buffer, c.bufferSize, scores, 2), c.result);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(c.bufferSize)), c.bytes);
    EXPECT_EQ(buffer[c.bufferSize], '#') << "written past the buffer";
    // The single score is written only on success, as 99 for the change entry; scores[1] stays
    // untouched because there is only one suggestion.
    EXPECT_EQ(scores[0], c.result == 0 ? 99 : kScoreNotWritten);
    EXPECT_EQ(scores[1], kScoreNotWritten);
    // log.Clear() at the top of each pass keeps an earlier case's messages out of this comparison.
    EXPECT_EQ(log.Lines(), c.logged);
  }
}

}  // namespace
