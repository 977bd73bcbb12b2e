// Files that break the format: refused at open, or survived at lookup, and
// never a read or write outside a buffer (the suite runs under ASan+UBSan).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lexicon/clex.h"
#include "tests/lexicon/clex_fixture.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using clex_test::Be32;
using clex_test::Entry;
using clex_test::Fixture;
using clex_test::IndexContents;
using clex_test::IndexRow;
using clex_test::OpenedLexicon;
using clex_test::Section;
using tirvak_test::LogCapture;
using tirvak_test::TempDir;
using tirvak_test::WriteFile;

// kMagic is the four-byte big-endian magic that opens every file. kEnd is the one-byte terminator
// 0 that the entries here use for a word with no suffix code.
const std::string kMagic = Be32(clex_limits::kMagic);
const std::string kEnd(1, '\0');

// Short words ("a", "to") sit in no segment. The others share the keys "app", "zoo" and "the" and
// use both suffix tables, so the index has short-word rows and real segments.
Fixture SmallFixture() {
  Fixture f;
  f.words = {"a", "to", "ape", "apple", "apples", "applied", "zoo", "zoology", "the", "then"};
  f.simple = {"s", "ed"};
  f.extended = {"logy"};
  return f;
}

// Builds a good file with the given index rows and no language section, so a refusal can only come
// from the rows.
std::string WithRows(const Fixture& f, const std::vector<IndexRow>& rows) {
  return kMagic + f.WidthSection() + f.SuffixSection() + Section(4, IndexContents(rows)) +
         f.DataSection();
}

// Each case must fail to open with its own code and log exactly one line. It must also leave the
// record all-zero, so a refused open releases whatever it had taken.
TEST(ClexMalformed, RefusedAtOpen) {
  Fixture f = SmallFixture();
  std::string lang = f.LanguageSection();
  std::string width = f.WidthSection();
  std::string suffixes = f.SuffixSection();
  std::string index = f.IndexSection();
  std::string data = f.DataSection();
  std::vector<IndexRow> rows = f.Rows();
  uint32_t dataSize = static_cast<uint32_t>(f.Data().size());
  // Each change works on a copy, so every case starts from the good rows.
  auto changedRows = [&](auto change) {
    std::vector<IndexRow> changed = rows;
    change(changed);
    return WithRows(f, changed);
  };
  // Rows whose third key byte is NUL are short-word rows, so the search walks back to the last row
  // with a full key. Offset and size damage then lands on a real segment. It falls back to the
  // last row only if there is none.
  auto lastReal = [](std::vector<IndexRow>& r) -> IndexRow& {
    for (auto it = r.rbegin(); it != r.rend(); ++it) {
      if (it->key[2] != '\0') return *it;
    }
    return r.back();
  };
  // 'P' marks where the path goes. It is replaced per case below, because the log names the file.
  const std::string kInvalid = "P invalid compressed lexicon";
  const std::string kReadError = "P: read error";
  struct Case {
    const char* name;
    std::string bytes;
    int16_t result;
    std::string log;
  };
  // A section header is a Be32 id followed by a Be32 length. A length larger than the bytes left
  // in the file gives ERR_READ, while contents that are present but wrong give ERR_BAD_FORMAT. For
  // example, "language beyond the file" claims 4 bytes but supplies only "am". Width must come
  // before the suffixes, width and language must be exactly four bytes, and no section may appear
  // twice.
  std::vector<Case> cases = {
      {"no width section", kMagic + lang + index + data, ERR_BAD_FORMAT, kInvalid},
      {"width after suffixes", kMagic + suffixes + width + index + data, ERR_BAD_FORMAT, kInvalid},
      {"width 0", kMagic + Section(2, Be32(0)) + index + data, ERR_BAD_FORMAT, kInvalid},
      {"width 3", kMagic + Section(2, Be32(3)) + index + data, ERR_BAD_FORMAT, kInvalid},
      {"width length 8", kMagic + Section(2, Be32(1) + Be32(0)) + index + data, ERR_BAD_FORMAT,
       kInvalid},
      {"language length 5", kMagic + Section(1, Be32(0x616d) + "x") + width + index + data,
       ERR_BAD_FORMAT, kInvalid},
      {"language length 3", kMagic + Section(1, "abc") + width + index + data, ERR_BAD_FORMAT,
       kInvalid},
      {"suffix table beyond its section",
       kMagic + width + Section(3, Be32(10) + std::string("ab\0", 3) + Be32(0)) + index + data,
       ERR_BAD_FORMAT, kInvalid},
      {"bytes left in the suffix section",
       kMagic + width + Section(3, f.SuffixSection().substr(8) + "x") + index + data,
       ERR_BAD_FORMAT, kInvalid},
      {"suffix section of 2 bytes", kMagic + width + Section(3, "ab") + index + data,
       ERR_BAD_FORMAT, kInvalid},
      {"index longer than its count", kMagic + width + Section(4, IndexContents(rows) + "x") + data,
       ERR_BAD_FORMAT, kInvalid},
      {"index count above its entries",
       kMagic + width +
           Section(4,
                   Be32(static_cast<uint32_t>(rows.size() + 1)) + IndexContents(rows).substr(4)) +
           data,
       ERR_BAD_FORMAT, kInvalid},
      {"index of 2 bytes", kMagic + width + Section(4, "ab") + data, ERR_BAD_FORMAT, kInvalid},
      {"unsorted index", changedRows([](auto& r) { std::swap(r[1], r[2]); }), ERR_BAD_FORMAT,
       kInvalid},
      {"duplicate key", changedRows([](auto& r) { r[2].key = r[1].key; }), ERR_BAD_FORMAT,
       kInvalid},
      {"key starting with NUL", changedRows([](auto& r) { r[0].key = std::string("\0ab", 3); }),
       ERR_BAD_FORMAT, kInvalid},
      {"key with NUL before a character",
       changedRows([](auto& r) { r[0].key = std::string("a\0b", 3); }), ERR_BAD_FORMAT, kInvalid},
      {"segment beyond the data", changedRows([&](auto& r) { lastReal(r).offset = dataSize; }),
       ERR_BAD_FORMAT, kInvalid},
      {"segment end beyond the data", changedRows([&](auto& r) { lastReal(r).size += 1; }),
       ERR_BAD_FORMAT, kInvalid},
      {"negative segment offset", changedRows([&](auto& r) { lastReal(r).offset = 0x80000000u; }),
       ERR_BAD_FORMAT, kInvalid},
      {"huge segment size", changedRows([&](auto& r) { lastReal(r).size = 0xFFFFFFFFu; }),
       ERR_BAD_FORMAT, kInvalid},
      {"data section beyond the file",
       kMagic + width + index + Be32(5) + Be32(dataSize + 1) + f.Data(), ERR_READ, kReadError},
      {"unknown section beyond the file", kMagic + width + index + data + Be32(9) + Be32(100) + "x",
       ERR_READ, kReadError},
      {"language beyond the file", kMagic + Be32(1) + Be32(4) + "am", ERR_READ, kReadError},
      {"two width sections", kMagic + width + width + index + data, ERR_BAD_FORMAT, kInvalid},
      {"two language sections", kMagic + lang + width + lang + index + data, ERR_BAD_FORMAT,
       kInvalid},
      {"two suffix sections", kMagic + width + suffixes + suffixes + index + data, ERR_BAD_FORMAT,
       kInvalid},
      {"two index sections", kMagic + width + index + index + data, ERR_BAD_FORMAT, kInvalid},
      {"two data sections", kMagic + width + index + data + data, ERR_BAD_FORMAT, kInvalid},
  };
  // One path is reused. WriteFile replaces its bytes for each case, and a fresh LogCapture per
  // case keeps one case's lines out of the next.
  TempDir dir;
  std::string path = dir.File("malformed.clx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.bytes);
    LogCapture log;
    CLex lex{};
    EXPECT_EQ(CLex_Open(path.c_str(), 0, &lex), c.result);
    std::string expected = c.log;
    // Both templates start with 'P', so find locates the placeholder at index 0.
    expected.replace(expected.find('P'), 1, path);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{expected});
    EXPECT_TRUE(clex_test::IsClosed(lex));
  }
}

// Every proper prefix, from the empty file to one byte short, must be refused at open. Probe may
// still report success on a prefix long enough for what it reads, but it must not return any other
// error.
TEST(ClexMalformed, EveryTruncationIsRefusedAtOpen) {
  std::string whole = SmallFixture().Bytes();
  TempDir dir;
  std::string path = dir.File("cut.clx");
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    WriteFile(path, whole.substr(0, length));
    int16_t language = 0;
    int16_t probed = CLex_Probe(path.c_str(), &language);
    EXPECT_TRUE(probed == 0 || probed == ERR_BAD_FORMAT);
    CLex lex{};
    EXPECT_LT(CLex_Open(path.c_str(), 0, &lex), 0);
    EXPECT_TRUE(clex_test::IsClosed(lex));
  }
}

// A damaged segment keeps the entries before the damage; the rest is never
// decoded, and the damage is logged when the segment is loaded.
TEST(ClexMalformed, DamagedSegmentsSurviveAtLookup) {
  // Entry writes the prefix count, the characters and the terminator, so kGood is 3 bytes (0, 'd',
  // 0). The first broken entry after it therefore starts at offset 3, which the damageAt values
  // record.
  const std::string kGood = Entry(0, "d", kEnd);   // abcd
  const std::string kLater = Entry(0, "z", kEnd);  // abcz
  struct Case {
    const char* name;
    std::string segment;
    std::vector<std::string> simple;
    std::vector<std::string> extended;
    std::vector<std::string> found;  // everything the segment still offers
    std::vector<std::string> missing;
    // kWhole marks a segment with no damage, for which nothing should be logged.
    uint32_t damageAt;  // offset of the first broken entry
  };
  const uint32_t kWhole = UINT32_MAX;
  // As these cases use terminators, \x02 picks the first simple string and \x01 followed by a byte
  // picks an extended string. Words may reach 63 bytes: key 3 + 60 is whole, while 3 + 61, or 3 +
  // 58 + "sss", makes 64 and is damage. Entry(1, "", kEnd) rebuilds "abcd" a second time, and a
  // restart below the previous word breaks order.
  std::vector<Case> cases = {
      {"prefix count beyond the previous word",
       kGood + Entry(2, "x", kEnd) + kLater,
       {},
       {},
       {"abcd"},
       {"abcdx", "abcz"},
       3},
      {"prefix count on the first entry",
       Entry(1, "d", kEnd) + kLater,
       {},
       {},
       {},
       {"abcd", "abcz"},
       0},
      {"simple code naming no string",
       kGood + Entry(0, "e", "\x03") + kLater,
       {"s"},
       {},
       {"abcd"},
       {"abce", "abces", "abcz"},
       3},
      {"simple code without a suffix section",
       kGood + Entry(0, "e", "\x02") + kLater,
       {},
       {},
       {"abcd"},
       {"abce", "abcz"},
       3},
      {"extended index naming no string",
       kGood + Entry(0, "e", "\x01\x05") + kLater,
       {},
       {"ing"},
       {"abcd"},
       {"abce", "abceing", "abcz"},
       3},
      {"extended index cut off",
       kGood + Entry(0, "e", "\x01"),
       {},
       {"ing"},
       {"abcd"},
       {"abce", "abceing"},
       3},
      {"terminator cut off", kGood + std::string("\0ef", 3), {}, {}, {"abcd"}, {"abcef"}, 3},
      {"prefix count alone", kGood + std::string(1, '\0'), {}, {}, {"abcd"}, {}, 3},
      {"word of 64 bytes",
       kGood + Entry(0, std::string(61, 'e'), kEnd) + kLater,
       {},
       {},
       {"abcd"},
       {"abc" + std::string(61, 'e'), "abcz"},
       3},
      {"suffix taking the word to 64 bytes",
       kGood + Entry(0, std::string(58, 'e'), "\x02") + kLater,
       {"sss"},
       {},
       {"abcd"},
       {"abc" + std::string(58, 'e') + "sss", "abcz"},
       3},
      {"entries out of order",
       Entry(0, "e", kEnd) + kGood + kLater,
       {},
       {},
       {"abce"},
       {"abcd", "abcz"},
       3},
      {"the same word twice", kGood + Entry(1, "", kEnd) + kLater, {}, {}, {"abcd"}, {"abcz"}, 3},
      {"a word of 63 bytes is whole",
       kGood + Entry(0, std::string(60, 'e'), kEnd) + kLater,
       {},
       {},
       {"abcd", "abc" + std::string(60, 'e'), "abcz"},
       {},
       kWhole},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File("damaged.clx");
    LogCapture log;
    // OneSegmentFile puts the word "a" before the segment, which is why the suggestions expected
    // below begin with "a".
    OpenedLexicon lex(path, clex_test::OneSegmentFile("abc", c.segment, c.simple, c.extended));
    ASSERT_EQ(lex.result(), 0);
    for (const std::string& word : c.found) {
      EXPECT_EQ(CLex_Find(lex.get(), word.c_str(), true), kCLexFound) << word;
      EXPECT_EQ(CLex_Find(lex.get(), word.c_str(), false), kCLexFound) << word;
    }
    for (const std::string& word : c.missing) {
      EXPECT_EQ(CLex_Find(lex.get(), word.c_str(), true), ERR_NOT_FOUND) << word;
      EXPECT_EQ(CLex_Find(lex.get(), word.c_str(), false), ERR_NOT_FOUND) << word;
    }
    std::vector<std::string> seen;
    // A scorer that gives 100 to every key, with depth 100, reads every segment. The offered words
    // must be exactly "a" followed by the surviving words in order, so nothing after the damage is
    // ever offered.
    CLex_Suggest(
        lex.get(), "abc", 100, [](const char*, const char*) -> int16_t { return 100; },
        clex_test::CollectCandidate, &seen);
    std::vector<std::string> expected = {"a"};
    expected.insert(expected.end(), c.found.begin(), c.found.end());
    EXPECT_EQ(seen, expected);
    std::vector<std::string> expectedLog;
    // The segment is looked up many times above, yet only one line is expected, because the damage
    // is reported when the segment is loaded.
    if (c.damageAt != kWhole) {
      expectedLog.push_back("loadSeg: damaged segment at " + std::to_string(c.damageAt) + " in " +
                            path);
    }
    EXPECT_EQ(log.Lines(), expectedLog) << "logged once, when loaded";
  }
}

// Every file one or a few bytes away from a good one is refused or survived.
TEST(ClexMalformed, MutatedFilesNeverBreakTheReader) {
  Fixture f = SmallFixture();
  // The two longer words give the "app" and "the" segments more entries and more suffixed endings
  // for a mutation to hit.
  f.words.push_back("applesauce");
  f.words.push_back("theologically");
  std::string good = f.Bytes();
  // A budget that holds the largest segment but not all: loads evict.
  uint32_t largest = 0;
  for (const IndexRow& row : f.Rows()) largest = std::max(largest, row.size);
  std::vector<std::string> probes = {"a",     "to",         "ape",     "apple",        "apples",
                                     "APPLE", "applesauce", "applied", "zoology",      "the",
                                     "then",  "zo",         "thx",     "theologically"};
  TempDir dir;
  std::string path = dir.File("mutant.clx");
  // The probe result is ignored; it only has to survive. A refused open must leave the record
  // closed. An accepted one must complete every lookup and a full suggestion run, offering no word
  // over 63 bytes, before closing. Out-of-bounds access shows up through the sanitizers.
  auto exercise = [&](const std::string& bytes, uint32_t budget) {
    WriteFile(path, bytes);
    int16_t language;
    CLex_Probe(path.c_str(), &language);
    CLex lex{};
    if (CLex_Open(path.c_str(), budget, &lex) != 0) {
      EXPECT_TRUE(clex_test::IsClosed(lex));
      return;
    }
    for (const std::string& word : probes) {
      CLex_Find(&lex, word.c_str(), true);
      CLex_Find(&lex, word.c_str(), false);
    }
    std::vector<std::string> seen;
    CLex_Suggest(
        &lex, "app", 100, [](const char*, const char*) -> int16_t { return 100; },
        clex_test::CollectCandidate, &seen);
    for (const std::string& word : seen) EXPECT_LE(word.size(), 63u);
    CLex_Close(&lex);
  };
  // Each byte of the file is replaced in turn by each of seven values. Even offsets use budget 0
  // and odd offsets use the largest segment's size, so both budgets meet every position.
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int change : {0x00, 0x01, 0x02, 0x1F, 0x20, 0x7F, 0xFF}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(change);
      exercise(bytes, at % 2 == 0 ? 0 : largest);
    }
  }
  // A fixed seed keeps the random mutations the same on every run. Each round changes one to four
  // bytes, and every third round uses the smaller budget.
  std::mt19937 random(20260101);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = good;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
    }
    exercise(bytes, round % 3 == 0 ? largest : 0);
  }
}

}  // namespace
