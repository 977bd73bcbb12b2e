// Finding words, walking segments and offering candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/char_class.h"
#include "lexicon/clex.h"
#include "lexicon/clex_internal.h"
#include "platform/fault.h"
#include "tests/lexicon/clex_fixture.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using clex_test::Fixture;
using clex_test::OpenedLexicon;
using tirvak_test::LogCapture;
using tirvak_test::TempDir;

// Words chosen to reach every kind of entry: short words, a three-character
// word that opens its segment, shared prefixes, both suffix tables, case
// variants and code page 1252 letters (\xC9 is E acute, \xE9 e acute).
Fixture LookupFixture() {
  Fixture f;
  f.words = {"a",        "I",          "to",       "ape",         "apple",   "applejack",
             "apples",   "applesauce", "applied",  "application", "Paris",   "NASA",
             "the",      "then",       "there",    "theology",    "zoology", "o'clock",
             "\xC9mile", "caf\xE9",    "McDonald", "hello"};
  f.simple = {"s", "ed", "ly"};
  f.extended = {"logy", "ication", "ere"};
  return f;
}

class ClexLookupTest : public ::testing::Test {
 protected:
  TempDir dir_;
  OpenedLexicon lex_{dir_.File("lookup.clx"), LookupFixture().Bytes()};
  void SetUp() override { ASSERT_EQ(lex_.result(), 0); }
};

TEST_F(ClexLookupTest, FindWithAndWithoutCase) {
  const int16_t kYes = kCLexFound;
  const int16_t kNo = ERR_NOT_FOUND;
  struct Case {
    std::string word;
    int16_t caseSensitive;
    int16_t folded;
  };
  std::vector<Case> cases = {
      {"a", kYes, kYes},        {"A", kNo, kYes},
      {"to", kYes, kYes},       {"TO", kNo, kYes},
      {"i", kNo, kYes},         {"t", kNo, kNo},
      {"ape", kYes, kYes},      {"APE", kNo, kYes},
      {"ap", kNo, kNo},         {"apple", kYes, kYes},
      {"Apple", kNo, kYes},     {"APPLE", kNo, kYes},
      {"apples", kYes, kYes},   {"applesauce", kYes, kYes},
      {"applied", kYes, kYes},  {"application", kYes, kYes},
      {"applicat", kNo, kNo},   {"applejacks", kNo, kNo},
      {"appl", kNo, kNo},       {"applesauces", kNo, kNo},
      {"apples\xE9", kNo, kNo}, {"paris", kNo, kYes},
      {"Paris", kYes, kYes},    {"PARIS", kNo, kYes},
      {"nasa", kNo, kYes},      {"Nasa", kNo, kYes},
      {"NASA", kYes, kYes},     {"there", kYes, kYes},
      {"theology", kYes, kYes}, {"thee", kNo, kNo},
      {"zoology", kYes, kYes},  {"Zoology", kNo, kYes},
      {"zoo", kNo, kNo},        {"o'clock", kYes, kYes},
      {"O'CLOCK", kNo, kYes},   {"\xC9mile", kYes, kYes},
      {"\xE9mile", kNo, kYes},  {"\xC9MILE", kNo, kYes},
      {"CAF\xC9", kNo, kYes},   {"mcdonald", kNo, kYes},
      {"MCDONALD", kNo, kYes},  {"McDonald", kYes, kYes},
      {"", kNo, kNo},           {"aaa", kNo, kNo},
      {"zzzz", kNo, kNo},       {"hello", kYes, kYes},
      {"hell", kNo, kNo},       {"helloo", kNo, kNo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLex_Find(lex_.get(), c.word.c_str(), true), c.caseSensitive) << c.word;
    EXPECT_EQ(CLex_Find(lex_.get(), c.word.c_str(), false), c.folded) << c.word;
  }
}

TEST_F(ClexLookupTest, WordsOverSixtyThreeBytesAreNotFound) {
  std::string longWord = "apple" + std::string(70, 's');
  EXPECT_EQ(CLex_Find(lex_.get(), longWord.c_str(), true), ERR_NOT_FOUND);
  EXPECT_EQ(CLex_Find(lex_.get(), longWord.c_str(), false), ERR_NOT_FOUND);
}

TEST_F(ClexLookupTest, ShortWordsLoadNoSegment) {
  EXPECT_EQ(CLex_Find(lex_.get(), "to", true), kCLexFound);
  EXPECT_EQ(CLex_Find(lex_.get(), "TO", false), kCLexFound);
  EXPECT_EQ(lex_->useCounter, 0u);
  for (uint32_t i = 0; i < lex_->count; ++i) EXPECT_EQ(lex_->segments[i]->data, nullptr);
}

int16_t StopAt(const char* word, const char* candidate, void* context) {
  auto* seen = static_cast<std::vector<std::string>*>(context);
  seen->emplace_back(candidate);
  return std::string(candidate) == word ? 0 : 1;
}

int16_t RefuseAll(const char*, const char* candidate, void* context) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(candidate);
  return -1;
}

TEST_F(ClexLookupTest, ScanDecodesEveryEntryForAVisitor) {
  uint8_t key[3] = {'a', 'p', 'p'};
  CLexSegment* segment = nullptr;
  for (uint32_t i = 0; i < lex_->count; ++i) {
    if (std::memcmp(lex_->segments[i]->key, key, 3) == 0) segment = lex_->segments[i];
  }
  ASSERT_NE(segment, nullptr);
  std::vector<std::string> seen;
  EXPECT_EQ(CLex_Scan(lex_.get(), segment, "apple", StopAt, &seen), 0) << "not loaded yet";
  EXPECT_TRUE(seen.empty());
  ASSERT_EQ(loadSeg(lex_.get(), segment), 0);

  EXPECT_EQ(CLex_Scan(lex_.get(), segment, "zzz", clex_test::CollectCandidate, &seen), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"apple", "applejack", "apples", "applesauce",
                                            "application", "applied"}));
  seen.clear();
  EXPECT_EQ(CLex_Scan(lex_.get(), segment, "apples", StopAt, &seen), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"apple", "applejack", "apples"}));
  seen.clear();
  EXPECT_EQ(CLex_Scan(lex_.get(), segment, "apples", RefuseAll, &seen), 0);
  EXPECT_EQ(seen, std::vector<std::string>{"apple"});
  EXPECT_EQ(CLex_Scan(lex_.get(), segment, "applied", nullptr, nullptr), 1);
  EXPECT_EQ(CLex_Scan(lex_.get(), segment, "apply", nullptr, nullptr), 0);
  EXPECT_EQ(CLex_Scan(lex_.get(), segment, "ape", nullptr, nullptr), 0) << "another segment's word";
}

// Scores a word's first characters against a key from a table; unknown
// pairs score 0. Counts its calls.
struct KeyScores {
  std::map<std::string, int16_t> byKey;
  int calls = 0;
};
KeyScores* currentScores = nullptr;
int16_t TableScorer(const char*, const char* key) {
  ++currentScores->calls;
  auto it = currentScores->byKey.find(key);
  return it == currentScores->byKey.end() ? 0 : it->second;
}

TEST_F(ClexLookupTest, SuggestReadsSegmentsWhoseKeyScoresWithinDepth) {
  KeyScores scores;
  scores.byKey = {{"the", 73}, {"app", 100}};
  currentScores = &scores;
  struct Case {
    int16_t depth;
    std::vector<std::string> candidates;
  };
  std::vector<std::string> shortWords = {"I", "a", "to"};
  std::vector<Case> cases = {
      {0, {"I", "a", "apple", "applejack", "apples", "applesauce", "application", "applied", "to"}},
      {26,
       {"I", "a", "apple", "applejack", "apples", "applesauce", "application", "applied", "to"}},
      {27,
       {"I", "a", "apple", "applejack", "apples", "applesauce", "application", "applied", "the",
        "then", "theology", "there", "to"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    std::vector<std::string> seen;
    CLex_Suggest(lex_.get(), "hte", c.depth, TableScorer, clex_test::CollectCandidate, &seen);
    EXPECT_EQ(seen, c.candidates);
  }
  // With depth 100 every segment is read: every word is offered once, in order.
  std::vector<std::string> seen;
  CLex_Suggest(lex_.get(), "x", 100, TableScorer, clex_test::CollectCandidate, &seen);
  std::vector<std::string> all = LookupFixture().words;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(seen, all);
  currentScores = nullptr;
}

TEST_F(ClexLookupTest, SuggestSkipsSegmentsThatCannotBeLoaded) {
  KeyScores scores;
  scores.byKey = {{"app", 100}, {"the", 100}};
  currentScores = &scores;
  LogCapture log;
  std::vector<std::string> seen;
  PlatformFaultArm(PlatformOp::kRead, 1);  // the first segment load fails
  CLex_Suggest(lex_.get(), "thx", 0, TableScorer, clex_test::CollectCandidate, &seen);
  PlatformFaultClearAll();
  EXPECT_EQ(seen, (std::vector<std::string>{"I", "a", "the", "then", "theology", "there", "to"}));
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"loadSeg: read error"});
  currentScores = nullptr;
}

TEST_F(ClexLookupTest, FindPassesLoadFailuresOn) {
  LogCapture log;
  PlatformFaultArm(PlatformOp::kRead, 1);
  EXPECT_EQ(CLex_Find(lex_.get(), "apple", true), ERR_BAD_FORMAT);
  PlatformFaultArm(PlatformOp::kAlloc, 1);
  EXPECT_EQ(CLex_Find(lex_.get(), "Apple", false), ERR_OUT_OF_MEMORY)
      << "a failed load ends a case-insensitive lookup at once";
  PlatformFaultClearAll();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"loadSeg: read error", "loadSeg: out of memory"}));
  EXPECT_EQ(CLex_Find(lex_.get(), "Apple", false), kCLexFound);
}

// Segments keyed by every case variant of one key: a case-insensitive lookup
// reaches each of them, and an empty one does not hide the others.
TEST(ClexFindVariants, EveryVariantIsTried) {
  TempDir dir;
  Fixture f;
  f.words = {"abcLower", "ABcTwo", "AbCMixed", "ABCUpper"};
  std::vector<clex_test::IndexRow> rows = f.Rows();
  // The all-lower variant, tried first, names an empty segment.
  for (auto& row : rows) {
    if (row.key == "abc") row.size = 0;
  }
  std::string bytes = f.Magic() + f.WidthSection() +
                      clex_test::Section(4, clex_test::IndexContents(rows)) + f.DataSection();
  OpenedLexicon lex(dir.File("variants.clx"), bytes);
  ASSERT_EQ(lex.result(), 0);
  for (const char* word : {"abctwo", "ABCMIXED", "abcupper", "AbcTwo"}) {
    EXPECT_EQ(CLex_Find(lex.get(), word, false), kCLexFound) << word;
  }
  EXPECT_EQ(CLex_Find(lex.get(), "abclower", false), ERR_NOT_FOUND) << "its segment is empty";
  EXPECT_EQ(CLex_Find(lex.get(), "abctwo", true), ERR_NOT_FOUND);
}

}  // namespace

namespace {

bool IsOneOf(const std::vector<std::string>& words, const std::string& word, bool folded) {
  auto fold = [](std::string s) {
    for (char& c : s) c = static_cast<char>(ToLower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const std::string& w : words) {
    if (folded ? fold(w) == fold(word) : w == word) return true;
  }
  return false;
}

// Looks up every word, its case forms and words one character away, and
// compares with what the list holds.
void ExpectAnswersMatchTheList(CLex* lex, const std::vector<std::string>& words) {
  std::vector<std::string> probes;
  for (const std::string& word : words) {
    probes.push_back(word);
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
    probes.push_back(upper);
    probes.push_back(word + "w");
    probes.push_back(word.substr(0, word.size() - 1));
    std::string changed = word;
    changed.back() = static_cast<char>(changed.back() + 1);
    probes.push_back(changed);
  }
  for (const std::string& probe : probes) {
    int16_t exact = IsOneOf(words, probe, false) ? kCLexFound : ERR_NOT_FOUND;
    int16_t folded = IsOneOf(words, probe, true) ? kCLexFound : ERR_NOT_FOUND;
    EXPECT_EQ(CLex_Find(lex, probe.c_str(), true), exact) << probe;
    EXPECT_EQ(CLex_Find(lex, probe.c_str(), false), folded) << probe;
  }
}

// A large segment gets a jump table by the fourth to sixth characters;
// lookups start among the words that share them, in either case.
TEST(ClexJumpTable, LargeSegmentAnswersAsAScanFromTheStart) {
  std::vector<std::string> words = {"abc"};
  for (char fourth : std::string(" '-ABZabmz\xC9\xE9")) {
    for (const char* tail : {"", "x", "xy", "xyz", "q", "qq"}) {
      words.push_back(std::string("abc") + fourth + tail);
    }
  }
  Fixture f;
  f.words = words;
  f.simple = {"y", "q"};
  TempDir dir;
  OpenedLexicon lex(dir.File("jumps.clx"), f.Bytes());
  ASSERT_EQ(lex.result(), 0);
  ASSERT_EQ(CLex_Find(lex.get(), "abc", true), kCLexFound);
  const uint8_t key[3] = {'a', 'b', 'c'};
  CLexSegment* segment = lex->segments[ClexFindSegment(lex.get(), key)];
  ASSERT_GE(segment->size, clex_limits::kJumpTableMinSegment);
  EXPECT_EQ(ClexJumpCount(segment), 61u)
      << "the key word, and for each of twelve fourth characters the words that start it, "
         "its fifth characters q and x and its sixth characters q and y";
  ExpectAnswersMatchTheList(lex.get(), words);

  // Without memory for the table the segment is scanned from its start.
  OpenedLexicon bare(dir.File("bare.clx"), f.Bytes());
  ASSERT_EQ(bare.result(), 0);
  PlatformFaultArm(PlatformOp::kAlloc, 2);  // the segment's bytes, then its table
  ASSERT_EQ(CLex_Find(bare.get(), "abc", true), kCLexFound);
  PlatformFaultClearAll();
  EXPECT_EQ(ClexJumpCount(bare->segments[ClexFindSegment(bare.get(), key)]), 0u);
  ExpectAnswersMatchTheList(bare.get(), words);
}

// Folded lookups try a character's two forms only: every byte must fold
// back and forth between exactly two forms.
TEST(ClexFolding, CaseFormsComeInPairs) {
  for (int c = 0; c < 256; ++c) {
    auto b = static_cast<unsigned char>(c);
    EXPECT_EQ(ToLower(ToUpper(b)), ToLower(b)) << c;
    EXPECT_EQ(ToUpper(ToLower(b)), ToUpper(b)) << c;
  }
}

// Entries may start afresh although they share characters with the one
// before (a prefix count below the shared length): several table entries
// then have the same character.
TEST(ClexJumpTable, PrefixCountsBelowTheSharedLength) {
  std::vector<std::string> words;
  for (char fourth : std::string("dDe")) {
    for (char fifth = 'a'; fifth < 'a' + 20; ++fifth)
      words.push_back(std::string("abc") + fourth + fifth);
  }
  std::string segment;
  std::sort(words.begin(), words.end());
  segment.clear();
  for (const std::string& word : words)
    segment += clex_test::Entry(0, word.substr(3), std::string(1, '\0'));
  TempDir dir;
  OpenedLexicon lex(dir.File("fresh.clx"), clex_test::OneSegmentFile("abc", segment));
  ASSERT_EQ(lex.result(), 0);
  ASSERT_EQ(CLex_Find(lex.get(), words[0].c_str(), true), kCLexFound);
  EXPECT_EQ(ClexJumpCount(lex->segments[1]), 60u);
  ExpectAnswersMatchTheList(lex.get(), words);
}

}  // namespace

namespace {

// A random word of the segment "abc" from letters of both cases, an
// apostrophe and the code page 1252 letters at the top of the table (0xFF
// folds to 0xDF), 0 to 4 characters after the key.
std::string RandomWord(const std::function<uint32_t(uint32_t)>& random) {
  static const std::string kLetters("aAbB'\xFF\xDF\xE9\xC9z");
  std::string word = "abc";
  for (uint32_t n = random(5); n > 0; --n) word += kLetters[random(kLetters.size())];
  return word;
}

// Segments written with random prefix counts, some below the shared length,
// and with suffix codes where they fit, so that restarts of the jump table
// repeat keys and words end inside a suffix: every lookup answers as the
// list does, with and without case.
TEST(ClexJumpTable, RandomSegmentsAnswerAsTheirList) {
  uint32_t seed = 12345;
  auto random = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int withTable = 0;
  int longTables = 0;
  for (int round = 0; round < 150; ++round) {
    std::vector<std::string> words = {"abc"};
    for (uint32_t n = 20 + random(80); n > 0; --n) words.push_back(RandomWord(random));
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
      return std::strcmp(a.c_str(), b.c_str()) < 0;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    if (random(2) == 1) words.erase(words.begin());  // with and without the key word

    std::string segment;
    std::string previous = "abc";
    for (const std::string& word : words) {
      std::size_t shared = 0;
      while (3 + shared < std::min(previous.size(), word.size()) &&
             previous[3 + shared] == word[3 + shared]) {
        ++shared;
      }
      auto prefix = static_cast<uint8_t>(random(3) == 0 ? random(shared + 1) : shared);
      std::string characters = word.substr(3 + prefix);
      std::string terminator(1, '\0');
      auto endsWith = [&characters](const std::string& tail) {
        return characters.size() >= tail.size() &&
               characters.compare(characters.size() - tail.size(), tail.size(), tail) == 0;
      };
      if (endsWith("ab") && random(2) == 1) {
        characters.resize(characters.size() - 2);
        terminator = "\x04";  // simple suffix 2
      } else if (endsWith("\xFF") && random(2) == 1) {
        characters.pop_back();
        terminator = "\x01\x01";  // extended suffix 1
      }
      segment += clex_test::Entry(prefix, characters, terminator);
      previous = word;
    }
    TempDir dir;
    OpenedLexicon lex(dir.File("random.clx"),
                      clex_test::OneSegmentFile("abc", segment, {"\xFF", "a", "ab"}, {"x", "\xFF"}));
    ASSERT_EQ(lex.result(), 0);

    std::vector<std::string> probes = words;
    for (int n = 0; n < 100; ++n) probes.push_back(RandomWord(random));
    for (const std::string& probe : probes) {
      int16_t exact = IsOneOf(words, probe, false) ? kCLexFound : ERR_NOT_FOUND;
      int16_t folded = IsOneOf(words, probe, true) ? kCLexFound : ERR_NOT_FOUND;
      ASSERT_EQ(CLex_Find(lex.get(), probe.c_str(), true), exact) << probe << ", round " << round;
      ASSERT_EQ(CLex_Find(lex.get(), probe.c_str(), false), folded) << probe << ", round " << round;
    }
    // The table's search finds what counting its keys finds, about every key
    // and in every group.
    const CLexSegment* loaded = lex->segments[1];
    const uint32_t count = ClexJumpCount(loaded);
    auto keysBelow = [&](uint32_t wanted) {
      uint32_t below = 0;
      for (uint32_t i = 0; i < count; ++i) below += ClexJumpKey(loaded, i) < wanted ? 1 : 0;
      return below;
    };
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t key = ClexJumpKey(loaded, i);
      for (uint32_t wanted : {key - 1, key, key + 1}) {
        ASSERT_EQ(ClexJumpLowerBound(loaded, wanted), keysBelow(wanted)) << wanted << ", round " << round;
      }
    }
    withTable += count > 0 ? 1 : 0;
    longTables += count > 2 * clex_limits::kJumpGroup ? 1 : 0;
  }
  EXPECT_GT(longTables, 10) << "some tables have several groups of keys";
  EXPECT_GT(withTable, 75) << "most segments are large enough for a jump table";
}

}  // namespace
