// Word frequencies in compressed lexicons: the frequency section written by
// the compiler, read back word by word, skipped by readers that do not know
// it, and survived when it is damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/letter_bag.h"
#include "lexicon/clex.h"
#include "lexicon/clex_internal.h"
#include "tests/lexicon/clex_fixture.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"
#include "tools/lexc/clex_compile.h"
#include "tools/lexc/word_usage.h"

namespace {

using clex_test::Be32;
using tirvak_test::LogCapture;
using tirvak_test::TempDir;
using tirvak_test::WriteFile;

constexpr uint32_t kFrequencyId = 0x46524551;  // "FREQ"

const std::vector<std::string> kWords = {
    "a",      "I",      "an",      "to",     "the",    "then",    "there",   "therefore", "The",
    "that",   "tahr",   "usual",   "usually", "usuals", "begin", "beginning", "begriming", "bill",
    "Bill",   "billion", "zygote", "zygotes", "English", "apple",  "apples",  "applesauce"};
const char* const kCounts =
    "the 1000000\nthen 50000\nthere 80000\ntherefore 9000\nthat 700000\nusual 20000\n"
    "usually 60000\nbegin 30000\nbeginning 25000\nbill 4000\nbillion 3000\nenglish 15000\n"
    "apple 8000\napples 2000\na 900000\ni 500000\nan 300000\nto 950000\n";

lexc::CompileResult Compile(bool withUsage) {
  lexc::UsageList usage = lexc::ParseUsageList(kCounts, lexc::ListEncoding::kCp1252);
  lexc::CompileOptions options;
  options.language = 0x616d;
  if (withUsage) options.usage = &usage;
  lexc::CompileResult result;
  std::string error;
  EXPECT_TRUE(lexc::CompileClex(kWords, options, &result, &error)) << error;
  return result;
}

// Where the frequency section starts (at its id) in a file, or npos.
std::size_t FrequencySectionAt(const std::string& bytes) {
  std::size_t at = 4;
  while (at + 8 <= bytes.size()) {
    auto be32 = [&](std::size_t p) {
      return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[p])) << 24) |
             (static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 1])) << 16) |
             (static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 2])) << 8) |
             static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 3]));
    };
    if (be32(at) == kFrequencyId) return at;
    at += 8 + be32(at + 4);
  }
  return std::string::npos;
}

struct Seen {
  std::vector<std::string> texts;
  std::vector<int16_t> usages;
  std::string previous;
  bool sharedHolds = true;
  bool terminated = true;  // every text had its NUL after its length
};

void Collect(const CLexEntryView& entry, void* context) {
  auto* seen = static_cast<Seen*>(context);
  std::string text(entry.text, entry.length);
  if (entry.text[entry.length] != '\0') seen->terminated = false;
  if (entry.shared > text.size() || entry.shared > seen->previous.size() ||
      text.compare(0, entry.shared, seen->previous, 0, entry.shared) != 0) {
    seen->sharedHolds = false;
  }
  seen->texts.push_back(text);
  seen->usages.push_back(entry.usage);
  seen->previous = text;
}

int16_t Everything(const char*, const char*) { return 100; }

TEST(ClexUsage, EveryWordReadsBackItsBucket) {
  lexc::UsageList usage = lexc::ParseUsageList(kCounts, lexc::ListEncoding::kCp1252);
  lexc::CompileResult result = Compile(true);
  EXPECT_EQ(result.listedWords, 20u);  // "I", "The", "Bill" and "English" by their lower-case forms
  TempDir dir;
  std::string path = dir.File("usage.clx");
  WriteFile(path, result.bytes);
  CLex lex{};
  ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
  for (const std::string& word : kWords) {
    EXPECT_EQ(CLex_Usage(&lex, word.c_str()), lexc::UsageBucket(usage, word)) << word;
  }
  EXPECT_EQ(CLex_Usage(&lex, "the"), kCLexTopUsage);
  EXPECT_EQ(CLex_Usage(&lex, "zygote"), 0) << "not in the list";
  EXPECT_EQ(CLex_Usage(&lex, "thee"), ERR_NOT_FOUND);
  EXPECT_EQ(CLex_Usage(&lex, "THE"), ERR_NOT_FOUND) << "exact case only";
  EXPECT_EQ(CLex_Usage(&lex, "x"), ERR_NOT_FOUND);

  // The candidate walk hands over every word once, with the same bucket:
  // the segment of the word's own key first, then the rest in index order.
  Seen seen;
  CLexScorer scorers[] = {Everything};
  CLex_SuggestEntries(&lex, "thex", 100, scorers, 1, Collect, &seen);
  std::vector<std::string> expected = {"the", "then", "there", "therefore"};
  std::vector<std::string> sorted = kWords;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& word : sorted) {
    if (word.compare(0, 3, "the") != 0) expected.push_back(word);
  }
  EXPECT_EQ(seen.texts, expected);
  EXPECT_TRUE(seen.sharedHolds);
  for (std::size_t i = 0; i < seen.texts.size(); ++i) {
    EXPECT_EQ(seen.usages[i], lexc::UsageBucket(usage, seen.texts[i])) << seen.texts[i];
  }
  CLex_Close(&lex);
}

void ChooseAll(const uint32_t*, uint32_t count, uint8_t* wanted, void*) { std::fill(wanted, wanted + count, 1); }
void ChooseNone(const uint32_t*, uint32_t count, uint8_t* wanted, void*) { std::fill(wanted, wanted + count, 0); }

uint32_t PackedKey(const std::string& word) {
  uint32_t key = 0;
  for (std::size_t k = 0; k < 3; ++k) key = key << 8 | (k < word.size() ? static_cast<uint8_t>(word[k]) : 0u);
  return key;
}

// Wants the keys of the set its context points to.
void ChooseListed(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* context) {
  const auto* listed = static_cast<const std::vector<uint32_t>*>(context);
  for (uint32_t k = 0; k < count; ++k) {
    wanted[k] = std::binary_search(listed->begin(), listed->end(), keys[k]) ? 1 : 0;
  }
}

// An index of over a thousand keys, which the walk asks the chooser about
// in runs and scans for the keys wanted: every chosen segment is read, at
// the edges of those runs and of the words of bits they are scanned by too,
// and the words of one or two bytes come whatever the chooser says. Without
// a budget the walk reads the segments' entries spelt out, from the second
// walk on from its own copy, with a budget it decodes them: the same words.
TEST(ClexUsage, TheWalkReadsEveryChosenSegmentOfALargeIndex) {
  std::vector<std::string> words = {"I", "a", "an", "to"};
  for (char a = 'a'; a <= 'k'; ++a) {
    for (char b = 'a'; b <= 'k'; ++b) {
      for (char c = 'a'; c <= 'k'; ++c) words.push_back(std::string{a, b, c, 's'});
    }
  }
  // Words whose bytes after what they keep of the word before are many, or
  // end near the most a word may have.
  words.push_back("abcdefghijklmnopqrstuvwxyz");
  words.push_back("abc" + std::string(57, 'd'));
  words.push_back("abc" + std::string(55, 'd') + "ef");
  std::sort(words.begin(), words.end());
  std::vector<uint32_t> keys;  // in index order
  for (const std::string& word : words) {
    if (keys.empty() || keys.back() != PackedKey(word)) keys.push_back(PackedKey(word));
  }
  lexc::CompileOptions options;
  options.language = 0x616d;
  lexc::CompileResult result;
  std::string error;
  ASSERT_TRUE(lexc::CompileClex(words, options, &result, &error)) << error;
  TempDir dir;
  std::string path = dir.File("large.clx");
  WriteFile(path, result.bytes);
  std::vector<uint32_t> everyFifth;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if ((keys[i] * 2654435761u) >> 29 == 3 || i % 5 == 0) everyFifth.push_back(keys[i]);
  }
  std::vector<uint32_t> atEdges;
  for (std::size_t i : {5u, 62u, 63u, 64u, 65u, 127u, 128u, 511u, 512u, 513u, 575u, 576u, 1023u, 1024u}) {
    atEdges.push_back(keys[i]);
  }
  const struct {
    const char* name;
    std::vector<uint32_t> wanted;
  } cases[] = {
      {"every fifth and some", everyFifth},
      {"at the edges", atEdges},
      {"the last", {keys.back()}},
      {"the long words'", {PackedKey("abc")}},
      {"the first after the short words", {keys[4]}},
      {"none", {}},
  };
  for (uint32_t budget : {0u, 1u << 16}) {
    CLex lex{};
    ASSERT_EQ(CLex_Open(path.c_str(), budget, &lex), 0);
    ASSERT_EQ(lex.count, keys.size());
    for (int walk = 0; walk < 2; ++walk) {
      for (const auto& c : cases) {
        std::vector<uint32_t> wanted = c.wanted;
        std::sort(wanted.begin(), wanted.end());
        Seen seen;
        CLex_SuggestEntriesChosen(&lex, "zzzz", ChooseListed, &wanted, Collect, &seen);
        std::vector<std::string> expected;
        for (const std::string& word : words) {
          if (word.size() <= 2 || std::binary_search(wanted.begin(), wanted.end(), PackedKey(word))) {
            expected.push_back(word);
          }
        }
        EXPECT_EQ(seen.texts, expected) << c.name << ", budget " << budget << ", walk " << walk;
        EXPECT_TRUE(seen.sharedHolds) << c.name << ", budget " << budget << ", walk " << walk;
        EXPECT_TRUE(seen.terminated) << c.name << ", budget " << budget << ", walk " << walk;
      }
    }
    CLex_Close(&lex);
  }
}

// The walk passes over the entries a screen turns away: the rest come in the
// same order, and each still says truly what it shares with the last one
// visited, however many were passed over between them.
TEST(ClexUsage, AScreenedWalkVisitsTheRestWithSoundSharedCounts) {
  lexc::UsageList usage = lexc::ParseUsageList(kCounts, lexc::ListEncoding::kCp1252);
  TempDir dir;
  std::string path = dir.File("usage.clx");
  WriteFile(path, Compile(true).bytes);
  CLex lex{};
  ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
  Seen all;
  CLex_SuggestEntriesChosen(&lex, "thex", ChooseAll, nullptr, Collect, &all);

  // Words of more than five bytes, and words the frequency list lacks, cost
  // more than the budget.
  int32_t lengthCost[talv_limits::kWordBufferSize] = {};
  for (uint32_t n = 6; n < talv_limits::kWordBufferSize; ++n) lengthCost[n] = 10;
  int32_t usageCost[kCLexTopUsage + 2] = {};
  usageCost[0 + 1] = 10;
  int64_t budget = 5;
  CLexEntryScreen screen{lengthCost, usageCost, &budget, {}, 0, 0, nullptr, 0, nullptr, nullptr};
  Seen screened;
  CLex_SuggestEntriesChosen(&lex, "thex", ChooseAll, nullptr, Collect, &screened, &screen);
  std::vector<std::string> expected;
  for (const std::string& text : all.texts) {
    if (text.size() <= 5 && lexc::UsageBucket(usage, text) != 0) expected.push_back(text);
  }
  EXPECT_EQ(screened.texts, expected);
  EXPECT_TRUE(screened.sharedHolds);

  // Told the letters the word lacks, the walk passes over the words that
  // hold one of them, whatever their case, or hold twice one the word holds
  // once: of "thereofaBil", "then" holds an n, "therefore" two r, "that" two
  // t and "Bill" two l. Words of one or two bytes, which no segment spells,
  // still come.
  int32_t noLengthCost[talv_limits::kWordBufferSize] = {};
  int32_t noUsageCost[kCLexTopUsage + 2] = {};
  int64_t noLengthFloor[talv_limits::kWordBufferSize] = {};
  int32_t noFirstAdds[256] = {};
  CLexEntryScreen byLetters{
      .lengthCost = noLengthCost,
      .usageCost = noUsageCost,
      .budget = &budget,
      .lacks = LetterBagLacks(LetterBagBitsOf("thereofaBil", 11)),
      .wordLength = 63,
      .perLacked = 10,
      .lackedByLength = noLengthFloor,
      .perLackedAfterFirst = 0,
      .lackedByLengthAfterFirst = noLengthFloor,
      .firstByteAdds = noFirstAdds};
  Seen lettered;
  CLex_SuggestEntriesChosen(&lex, "thex", ChooseAll, nullptr, Collect, &lettered, &byLetters);
  expected.clear();
  const std::vector<std::string> within = {"the", "The", "there", "tahr"};
  for (const std::string& text : all.texts) {
    if (text.size() <= 2 || std::find(within.begin(), within.end(), text) != within.end()) expected.push_back(text);
  }
  EXPECT_EQ(lettered.texts, expected);
  EXPECT_TRUE(lettered.sharedHolds);

  // A first letter that adds to every cost passes over its segments' words.
  int32_t tAdds[256] = {};
  tAdds['t'] = 10;
  tAdds['T'] = 10;
  CLexEntryScreen byFirst = byLetters;
  byFirst.lacks = {};
  byFirst.firstByteAdds = tAdds;
  Seen firstOther;
  CLex_SuggestEntriesChosen(&lex, "thex", ChooseAll, nullptr, Collect, &firstOther, &byFirst);
  expected.clear();
  for (const std::string& text : all.texts) {
    if (text.size() <= 2 || (text[0] != 't' && text[0] != 'T')) expected.push_back(text);
  }
  EXPECT_EQ(firstOther.texts, expected);
  EXPECT_TRUE(firstOther.sharedHolds);

  // Without any segment chosen, the words of one or two bytes still come.
  Seen shortOnes;
  CLex_SuggestEntriesChosen(&lex, "thex", ChooseNone, nullptr, Collect, &shortOnes);
  EXPECT_EQ(shortOnes.texts, (std::vector<std::string>{"I", "a", "an", "to"}));
  CLex_Close(&lex);
}

TEST(ClexUsage, WithoutTheSectionNoWordHasABucket) {
  TempDir dir;
  std::string path = dir.File("plain.clx");
  WriteFile(path, Compile(false).bytes);
  CLex lex{};
  ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
  for (const char* word : {"the", "a", "usually", "zygote"}) {
    EXPECT_EQ(CLex_Usage(&lex, word), kCLexNoUsage) << word;
  }
  Seen seen;
  CLexScorer scorers[] = {Everything};
  CLex_SuggestEntries(&lex, "the", 100, scorers, 1, Collect, &seen);
  EXPECT_EQ(seen.texts.size(), kWords.size());
  for (int16_t usage : seen.usages) EXPECT_EQ(usage, kCLexNoUsage);
  CLex_Close(&lex);
}

TEST(ClexUsage, AReaderThatDoesNotKnowTheSectionSkipsIt) {
  // Such a reader meets an id it does not know: the same bytes under an id
  // this reader does not know either must leave every word readable.
  std::string bytes = Compile(true).bytes;
  std::size_t at = FrequencySectionAt(bytes);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 4, Be32(0x7A7A7A7A));
  TempDir dir;
  std::string path = dir.File("unknown.clx");
  WriteFile(path, bytes);
  int16_t language = 0;
  EXPECT_EQ(CLex_Probe(path.c_str(), &language), 0);
  CLex lex{};
  ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
  for (const std::string& word : kWords) {
    EXPECT_EQ(CLex_Find(&lex, word.c_str(), true), kCLexFound) << word;
    EXPECT_EQ(CLex_Usage(&lex, word.c_str()), kCLexNoUsage) << word;
  }
  CLex_Close(&lex);
}

TEST(ClexUsage, AnUnsoundSectionIsIgnoredAndTheWordsStayReadable) {
  std::string good = Compile(true).bytes;
  std::size_t at = FrequencySectionAt(good);
  ASSERT_NE(at, std::string::npos);
  std::size_t contents = at + 8;
  auto with = [&](std::size_t offset, const std::string& replacement) {
    std::string bytes = good;
    bytes.replace(offset, replacement.size(), replacement);
    return bytes;
  };
  // The run starts follow the header and the short-word buckets.
  std::size_t shortWords = 4;  // a, I, an, to
  std::size_t starts = contents + 8 + shortWords;
  const struct Case {
    const char* name;
    std::string bytes;
    bool sectionIgnored;  // else only some segments lose their buckets
    const char* logged;
  } cases[] = {
      {"covers fewer index entries", with(contents, Be32(3)), true, "it does not cover the index"},
      {"counts other short words", with(contents + 4, Be32(5)), true, "it does not cover the index"},
      {"cut off before its header ends",
       good.substr(0, at) + Be32(kFrequencyId) + Be32(6) + std::string(6, '\0'), true, "cut off"},
      {"run starts beyond the section", with(contents, Be32(0x40000000)), true,
       "it does not cover the index"},
      {"a run beyond the runs", with(starts + 4, Be32(0x00FFFFFF)), false, nullptr},
      {"a run that goes backwards", with(starts + 4 * 8, Be32(0)), false, nullptr},
  };
  TempDir dir;
  std::string path = dir.File("damaged.clx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.bytes);
    LogCapture log;
    CLex lex{};
    ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
    if (c.sectionIgnored) {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0], path + ": frequency section ignored: " + c.logged);
    }
    int withBucket = 0;
    for (const std::string& word : kWords) {
      EXPECT_EQ(CLex_Find(&lex, word.c_str(), true), kCLexFound) << word;
      int16_t usage = CLex_Usage(&lex, word.c_str());
      EXPECT_TRUE(usage == kCLexNoUsage || (usage >= 0 && usage <= kCLexTopUsage)) << word;
      withBucket += usage >= 0 ? 1 : 0;
    }
    if (c.sectionIgnored) {
      EXPECT_EQ(withBucket, 0);
    } else {
      EXPECT_GT(withBucket, 0);
      EXPECT_LT(withBucket, static_cast<int>(kWords.size()));
    }
    CLex_Close(&lex);
  }
}

// Any bytes in the section: the reader refuses or survives them, and every
// bucket it hands out is a bucket.
TEST(ClexUsage, MutatedSectionsNeverBreakTheReader) {
  std::string good = Compile(true).bytes;
  std::size_t at = FrequencySectionAt(good);
  ASSERT_NE(at, std::string::npos);
  TempDir dir;
  std::string path = dir.File("mutant.clx");
  std::mt19937 random(20260214);
  LogCapture log;  // the damage is logged; keep it out of the way
  for (int round = 0; round < 1500; ++round) {
    std::string bytes = good;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      std::size_t place = at + random() % (good.size() - at);
      bytes[place] = static_cast<char>(random() & 0xFF);
    }
    if (round % 5 == 0) bytes.resize(at + random() % (good.size() - at));
    WriteFile(path, bytes);
    CLex lex{};
    if (CLex_Open(path.c_str(), round % 2 == 0 ? 0 : 64, &lex) != 0) continue;
    for (const std::string& word : kWords) {
      int16_t usage = CLex_Usage(&lex, word.c_str());
      EXPECT_TRUE(usage == kCLexNoUsage || usage == ERR_NOT_FOUND || (usage >= 0 && usage <= 255));
    }
    Seen seen;
    CLexScorer scorers[] = {Everything};
    CLex_SuggestEntries(&lex, "the", 100, scorers, 1, Collect, &seen);
    EXPECT_TRUE(seen.sharedHolds);
    CLex_Close(&lex);
  }
}

TEST(ClexUsage, TheEnglishLexiconsCostAboutAByteAWord) {
  for (const char* name : {"en_US1.CLX", "en_GB1.CLX"}) {
    SCOPED_TRACE(name);
    std::string bytes = tirvak_test::ReadFile(std::string(TIRVAK_LEXICON_DIR) + "/" + name);
    std::size_t at = FrequencySectionAt(bytes);
    ASSERT_NE(at, std::string::npos);
    auto length = (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 4])) << 24) |
                  (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 5])) << 16) |
                  (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 6])) << 8) |
                  static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 7]));
    CLex lex{};
    std::string path = std::string(TIRVAK_LEXICON_DIR) + "/" + name;
    ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
    Seen seen;
    CLexScorer scorers[] = {Everything};
    CLex_SuggestEntries(&lex, "the", 100, scorers, 1, Collect, &seen);
    std::size_t listed = 0;
    for (int16_t usage : seen.usages) {
      ASSERT_GE(usage, 0);
      listed += usage > 0 ? 1 : 0;
    }
    EXPECT_LT(static_cast<double>(length + 8) / static_cast<double>(seen.texts.size()), 1.3);
    EXPECT_GT(listed, seen.texts.size() / 4) << "most common words are listed";
    EXPECT_EQ(CLex_Usage(&lex, "the"), kCLexTopUsage);
    EXPECT_GT(CLex_Usage(&lex, "usually"), CLex_Usage(&lex, "usual"));
    CLex_Close(&lex);
  }
}

}  // namespace
