// Recognising, opening, loading and closing compressed lexicon files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/clex.h"
#include "platform/fault.h"
#include "tests/lexicon/clex_fixture.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using clex_test::Be32;
using clex_test::Fixture;
using clex_test::IndexContents;
using clex_test::IndexRow;
using clex_test::OpenedLexicon;
using clex_test::Section;
using tirvak_test::LogCapture;
using tirvak_test::TempDir;
using tirvak_test::WriteFile;

// The four leading bytes every case below builds on, written most significant byte first like
// every other number in these images.
const std::string kMagic = Be32(clex_limits::kMagic);

// Ten words that Encode sorts and groups by their first three letters. "a" and "to" are shorter
// than a key and get rows with no data. "apples" is stored as what it shares with "apple" plus the
// simple suffix "s", and "zoology" as its key "zoo" plus the extended suffix "logy".
Fixture SmallFixture() {
  Fixture f;
  f.words = {"a", "to", "ape", "apple", "apples", "applied", "zoo", "zoology", "the", "then"};
  f.simple = {"s", "ed"};
  f.extended = {"logy"};
  return f;
}

// 260 bytes without the magic number, with a value stored least significant
// byte first at offset 256.
std::string OtherFormat(uint32_t version) {
  // Filler takes offsets 0 to 255, then the value goes in one byte at a time from its low end.
  std::string bytes(256, 'x');
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(version >> (8 * i)));
  return bytes;
}

// Probe succeeds without any index or data section, even on the magic number alone, and of the
// language value keeps only the low 16 bits, so 0x00016272 gives 0x6272.
TEST(ClexProbe, TellsFormatsApart) {
  // No case reports this value, so finding it afterwards shows that probe did not write the
  // language on failure or when no language section came.
  const int16_t kUntouched = 0x1234;
  Fixture f = SmallFixture();
  struct Case {
    const char* name;
    std::string bytes;
    int16_t result;
    int16_t language;
    std::vector<std::string> log;  // with "P" for the path
  };
  // The other-format cases mark the edges of two ranges. 0x57000001 to 0x57000006 and 0x57000400
  // to 0x57000402 are reported as unsupported, while the values one step outside each end are only
  // a bad format. "259 bytes" is one byte shorter than those 260-byte images.
  std::vector<Case> cases = {
      {"a lexicon", f.Bytes(), 0, 0x616d, {}},
      {"language after skipped sections",
       kMagic + Section(9, "xyz") + f.WidthSection() + Section(1, Be32(0x00016272)),
       0,
       0x6272,
       {}},
      {"no language section",
       kMagic + f.WidthSection() + f.IndexSection() + f.DataSection(),
       0,
       kUntouched,
       {}},
      {"magic number alone", kMagic, 0, kUntouched, {}},
      {"section length cut off",
       kMagic + Be32(2) + "\0\0",
       ERR_BAD_FORMAT,
       kUntouched,
       {"P: error reading section length"}},
      {"empty file", "", ERR_BAD_FORMAT, kUntouched, {}},
      {"short text", "hello\nworld\n", ERR_BAD_FORMAT, kUntouched, {}},
      {"259 bytes", std::string(259, 'x'), ERR_BAD_FORMAT, kUntouched, {}},
      {"other format 0x57000001", OtherFormat(0x57000001), ERR_UNSUPPORTED, kUntouched, {}},
      {"other format 0x57000006", OtherFormat(0x57000006), ERR_UNSUPPORTED, kUntouched, {}},
      {"other format 0x57000400", OtherFormat(0x57000400), ERR_UNSUPPORTED, kUntouched, {}},
      {"other format 0x57000402", OtherFormat(0x57000402), ERR_UNSUPPORTED, kUntouched, {}},
      {"not other format 0x57000000", OtherFormat(0x57000000), ERR_BAD_FORMAT, kUntouched, {}},
      {"not other format 0x57000007", OtherFormat(0x57000007), ERR_BAD_FORMAT, kUntouched, {}},
      {"not other format 0x570003FF", OtherFormat(0x570003FF), ERR_BAD_FORMAT, kUntouched, {}},
      {"not other format 0x57000403", OtherFormat(0x57000403), ERR_BAD_FORMAT, kUntouched, {}},
  };
  // One path is rewritten for every case, so each probe reads only that case's bytes.
  TempDir dir;
  std::string path = dir.File("probe.clx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.bytes);
    LogCapture log;
    int descriptors = clex_test::OpenDescriptorCount();
    int16_t language = kUntouched;
    EXPECT_EQ(CLex_Probe(path.c_str(), &language), c.result);
    EXPECT_EQ(language, c.language);
    std::vector<std::string> expected;
    // Each expected line begins with the placeholder P, which is replaced by the real path before
    // comparing.
    for (std::string line : c.log) expected.push_back(line.replace(0, 1, path));
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(clex_test::OpenDescriptorCount(), descriptors) << "the file is closed again";
  }
}

// A missing file is logged with its path and leaves the language as it was, here 7.
TEST(ClexProbe, MissingFile) {
  TempDir dir;
  std::string path = dir.File("none.clx");
  LogCapture log;
  int16_t language = 7;
  EXPECT_EQ(CLex_Probe(path.c_str(), &language), ERR_FILE_OPEN);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{path + ": file open failed"});
  EXPECT_EQ(language, 7);
}

// Every word the fixture holds is found, whatever the order of its sections.
void ExpectHoldsSmallFixture(CLex* lex) {
  for (const std::string& word : SmallFixture().words) {
    EXPECT_EQ(CLex_Find(lex, word.c_str(), true), kCLexFound) << word;
  }
  // "appl" begins "apple", "apples" and "applied" in the same "app" segment, so a find must match
  // a whole word, not the start of one.
  EXPECT_EQ(CLex_Find(lex, "appl", true), ERR_NOT_FOUND);
}

// Open takes the five known sections in any order and passes over ids 0, 6 and 0xFFFFFFFF by their
// own lengths, an empty section included.
TEST(ClexOpen, SectionsInAnyOrderAndUnknownSectionsSkipped) {
  Fixture f = SmallFixture();
  std::string lang = f.LanguageSection();
  std::string width = f.WidthSection();
  std::string suffixes = f.SuffixSection();
  std::string index = f.IndexSection();
  std::string data = f.DataSection();
  std::string unknown0 = Section(0, "zzzz");
  std::string unknown6 = Section(6, std::string(100, '\x01'));
  std::string unknownHigh = Section(0xFFFFFFFF, "");
  struct Case {
    const char* name;
    std::string bytes;
    int16_t language;
  };
  // Without a language section the language is 0. With one, only the low 16 bits count, so
  // 0xABCD6272 gives 0x6272. Two stray bytes after the last section, too few for a section id, are
  // ignored.
  std::vector<Case> cases = {
      {"usual order", kMagic + lang + width + suffixes + index + data, 0x616d},
      {"data first", kMagic + data + index + width + suffixes + lang, 0x616d},
      {"index last", kMagic + width + data + lang + suffixes + index, 0x616d},
      {"unknown ids between",
       kMagic + unknown0 + width + unknown6 + suffixes + data + unknownHigh + index + unknown6, 0},
      {"no language section", kMagic + width + suffixes + index + data, 0},
      {"language high bits dropped",
       kMagic + Section(1, Be32(0xABCD6272)) + width + suffixes + index + data, 0x6272},
      {"trailing bytes shorter than an id", kMagic + width + suffixes + index + data + "xy", 0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    OpenedLexicon lex(dir.File("order.clx"), c.bytes);
    ASSERT_EQ(lex.result(), 0);
    EXPECT_EQ(lex->language, c.language);
    // A width of 1 is the only one these tests open; section 2 holding 2 is refused as Unicode
    // among the failure cases.
    EXPECT_EQ(lex->width, 1);
    // The count equals the fixture's rows, including the rows of the one- and two-letter words.
    EXPECT_EQ(lex->count, f.Rows().size());
    ExpectHoldsSmallFixture(lex.get());
    // A successful open logs nothing at all.
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST(ClexOpen, KeepsPathAndSuffixTables) {
  TempDir dir;
  std::string path = dir.File("keep.clx");
  // The simple table's length carries high bits that are not part of it, and
  // the extended table ends in bytes that belong to no string.
  Fixture f = SmallFixture();
  // Read as 5, the simple table is exactly "s\0ed\0". The extended table's 7 bytes give only
  // "logy", as the counts below check.
  std::string suffixes =
      Be32(0x00010005) + std::string("s\0ed\0", 5) + Be32(7) + std::string("logy\0xy", 7);
  std::string bytes =
      kMagic + f.WidthSection() + Section(3, suffixes) + f.IndexSection() + f.DataSection();
  OpenedLexicon lex(path, bytes);
  ASSERT_EQ(lex.result(), 0);
  EXPECT_STREQ(lex->path, path.c_str());
  ASSERT_EQ(lex->simpleSuffixCount, 2u);
  EXPECT_STREQ(lex->simpleSuffixes[0], "s");
  EXPECT_STREQ(lex->simpleSuffixes[1], "ed");
  ASSERT_EQ(lex->extendedSuffixCount, 1u);
  EXPECT_STREQ(lex->extendedSuffixes[0], "logy");
  // The budget is stored as given, and the use counter is 0 before any segment is loaded.
  EXPECT_EQ(lex->budget, 0u);
  EXPECT_EQ(lex->useCounter, 0u);
  ExpectHoldsSmallFixture(lex.get());
}

// Every failure leaves exactly one log line, a record whose bytes are all zero and as many open
// descriptors as before, though the record starts filled with 0x5A bytes.
TEST(ClexOpen, FailuresAreLoggedAndLeaveNothingBehind) {
  Fixture f = SmallFixture();
  std::string width = f.WidthSection();
  std::string suffixes = f.SuffixSection();
  std::string index = f.IndexSection();
  std::string data = f.DataSection();
  // Two rows whose 600 and 500 bytes fill the 1100-byte data section of the budget case. With a
  // budget of 550, the 600-byte row is the one the log names.
  std::vector<IndexRow> twoSegments = {{"abc", 0, 600}, {"abd", 600, 500}};
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t budget;
    int16_t result;
    std::string log;  // "P" stands for the path
  };
  // The segment-count log prints the count's low 16 bits: 65536 shows as 0 and 70000 as 70000 −
  // 65536 = 4464. The index case states 26 bytes, the 4-byte count plus two 11-byte rows, but only
  // "abc" follows. The suffix case states a 50-byte table in a 20-byte section that has only six
  // bytes.
  std::vector<Case> cases = {
      {"empty file", "", 0, ERR_BAD_FORMAT, "error reading magic number from P"},
      {"three bytes", kMagic.substr(0, 3), 0, ERR_BAD_FORMAT, "error reading magic number from P"},
      {"wrong magic", Be32(0x12345678) + width, 0, ERR_BAD_FORMAT,
       "P: magic number 0x12345678 != 0x57000501"},
      {"magic number alone", kMagic, 0, ERR_BAD_FORMAT, "P invalid compressed lexicon"},
      {"section length cut off", kMagic + width + Be32(4) + "\0", 0, ERR_BAD_FORMAT,
       "P: error reading section length"},
      {"Unicode width", kMagic + Section(2, Be32(2)) + suffixes + index + data, 0, ERR_UNSUPPORTED,
       "P: Unicode lexicon not supported"},
      {"suffix table shorter than stated", kMagic + width + Be32(3) + Be32(20) + Be32(50) + "ab", 0,
       ERR_READ, "P: read error"},
      {"index shorter than stated", kMagic + width + Be32(4) + Be32(26) + Be32(2) + "abc", 0,
       ERR_READ, "P: read error"},
      {"65536 segments", kMagic + width + Section(4, Be32(65536)) + data, 0, ERR_OUT_OF_MEMORY,
       "P: too many segments (0)"},
      {"70000 segments", kMagic + width + Section(4, Be32(70000)) + data, 0, ERR_OUT_OF_MEMORY,
       "P: too many segments (4464)"},
      {"no index", kMagic + width + suffixes + data, 0, ERR_BAD_FORMAT,
       "P invalid compressed lexicon"},
      {"no data", kMagic + width + suffixes + index, 0, ERR_BAD_FORMAT,
       "P invalid compressed lexicon"},
      {"no segments", kMagic + width + Section(4, Be32(0)) + data, 0, ERR_BAD_FORMAT,
       "P invalid compressed lexicon"},
      {"segment above budget",
       kMagic + width + Section(4, IndexContents(twoSegments)) + Section(5, std::string(1100, 'x')),
       550, ERR_OUT_OF_MEMORY, "P: segment size 600 > budget 550"},
  };
  TempDir dir;
  std::string path = dir.File("bad.clx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.bytes);
    LogCapture log;
    int descriptors = clex_test::OpenDescriptorCount();
    CLex lex;
    std::memset(&lex, 0x5A, sizeof lex);  // open must not rely on a cleared record
    EXPECT_EQ(CLex_Open(path.c_str(), c.budget, &lex), c.result);
    std::string expected = c.log;
    // find takes the first capital P, which in each message here is the placeholder.
    expected.replace(expected.find('P'), 1, path);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{expected});
    // IsClosed compares against all-zero bytes, so after the 0x5A fill a failing open must leave
    // the whole record zeroed, not just return a code.
    EXPECT_TRUE(clex_test::IsClosed(lex));
    EXPECT_EQ(clex_test::OpenDescriptorCount(), descriptors);
  }
}

TEST(ClexOpen, MissingFileAndOverlongPath) {
  TempDir dir;
  LogCapture log;
  CLex lex{};
  std::string missing = dir.File("none.clx");
  EXPECT_EQ(CLex_Open(missing.c_str(), 0, &lex), ERR_FILE_OPEN);
  // The path is kept to reopen the file for every segment: one that does not
  // fit the record would name another file.
  std::string longPath = dir.path() + "/" + std::string(520, 'n');
  EXPECT_EQ(CLex_Open(longPath.c_str(), 0, &lex), ERR_FILE_OPEN);
  // Open logs an unopenable file as "file open(path) failed", unlike probe's "path: file open
  // failed".
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"file open(" + missing + ") failed",
                                                   "file open(" + longPath + ") failed"}));
  // Both failed opens leave the record all zero.
  EXPECT_TRUE(clex_test::IsClosed(lex));
}

TEST(ClexOpen, BudgetIgnoresShortWordEntriesAndZeroMeansNoLimit) {
  TempDir dir;
  // A key ending in NUL marks a word of one or two letters. That row's 5000 bytes exceed the
  // budget of 100, yet open succeeds. The "abc" row's two bytes are one entry, prefix 0 and a
  // terminator.
  std::vector<IndexRow> rows = {{std::string("a\0\0", 3), 0, 5000}, {"abc", 0, 2}};
  std::string bytes = kMagic + Section(2, Be32(1)) + Section(4, IndexContents(rows)) +
                      Section(5, std::string("\0\0", 2));
  OpenedLexicon budgeted(dir.File("short.clx"), bytes, 100);
  EXPECT_EQ(budgeted.result(), 0) << "a short word's size is never read";
  // A budget of 0 sets no limit, so the same bytes open as well.
  OpenedLexicon unlimited(dir.File("short2.clx"), bytes, 0);
  EXPECT_EQ(unlimited.result(), 0);
}

// Each platform call that open makes may fail: every failure gives a code and
// leaves the record closed, with nothing leaked and no file left open.
TEST(ClexOpen, EveryFailingPlatformCallIsHandled) {
  TempDir dir;
  std::string path = dir.File("faults.clx");
  WriteFile(path, SmallFixture().Bytes());
  for (uint32_t budget : {0u, 4096u}) {
    for (PlatformOp op :
         {PlatformOp::kOpen, PlatformOp::kRead, PlatformOp::kSeek, PlatformOp::kAlloc}) {
      // Each kind of call is failed at its first, second, third use and so on, with and without a
      // budget. The loop ends when nth passes the number of such calls open makes and open
      // succeeds.
      for (int nth = 1;; ++nth) {
        // Folds op, nth and budget into one number, so a failing case names all three.
        SCOPED_TRACE(static_cast<int>(op) * 1000 + nth + budget);
        LogCapture log;
        int descriptors = clex_test::OpenDescriptorCount();
        CLex lex{};
        // Arms a failure of the nth call of that kind. ClearAll drops it when open made fewer
        // calls.
        PlatformFaultArm(op, nth);
        int16_t result = CLex_Open(path.c_str(), budget, &lex);
        PlatformFaultClearAll();
        if (result == 0) {
          EXPECT_EQ(clex_test::OpenDescriptorCount(), descriptors + 1) << "kept for segment loads";
          ExpectHoldsSmallFixture(&lex);
          CLex_Close(&lex);
          EXPECT_EQ(clex_test::OpenDescriptorCount(), descriptors);
          break;
        }
        EXPECT_EQ(clex_test::OpenDescriptorCount(), descriptors);
        EXPECT_LT(result, 0);
        // A failing open logs exactly one line, whichever call failed.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(clex_test::IsClosed(lex));
        // Only failed allocations are checked for a specific code and message.
        if (op == PlatformOp::kAlloc) {
          EXPECT_EQ(result, ERR_OUT_OF_MEMORY);
          EXPECT_EQ(log.Lines()[0], path + ": out of memory");
        }
      }
    }
  }
}

// Closing a zeroed record, and closing again a record already closed after a find loaded a
// segment, must both leave an all-zero record without harm.
TEST(ClexOpen, CloseTwiceAndCloseOfAZeroedRecordAreHarmless) {
  CLex never{};
  CLex_Close(&never);
  EXPECT_TRUE(clex_test::IsClosed(never));
  TempDir dir;
  std::string path = dir.File("twice.clx");
  WriteFile(path, SmallFixture().Bytes());
  CLex lex{};
  ASSERT_EQ(CLex_Open(path.c_str(), 0, &lex), 0);
  EXPECT_EQ(CLex_Find(&lex, "apples", true), kCLexFound);  // a segment is loaded
  CLex_Close(&lex);
  EXPECT_TRUE(clex_test::IsClosed(lex));
  CLex_Close(&lex);
}

// Each request takes the smallest multiple of 8 above its size: 20 gives 24, 24 gives 32 and 1
// gives 8. That leaves 100 − 64 = 36 bytes of the first block.
TEST(ClexPool, RoundsUpAndStartsNewBlocks) {
  CLexPool pool{};
  CLexPoolPrepare(&pool, 100);
  auto* first = static_cast<uint8_t*>(CLexPoolAlloc(&pool, 20));
  auto* second = static_cast<uint8_t*>(CLexPoolAlloc(&pool, 24));
  auto* third = static_cast<uint8_t*>(CLexPoolAlloc(&pool, 1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second - first, 24) << "20 bytes take 24";
  EXPECT_EQ(third - second, 32) << "24 bytes take 32";
  EXPECT_EQ(pool.left, 100u - 24 - 32 - 8);
  void* oldBlock = pool.blocks;
  auto* fourth = static_cast<uint8_t*>(CLexPoolAlloc(&pool, 40));  // 48 > 36 left
  ASSERT_NE(fourth, nullptr);
  // The new block replaces the old one in blocks, and left counts only the new block: 100 − 48 =
  // 52.
  EXPECT_NE(pool.blocks, oldBlock);
  EXPECT_EQ(pool.left, 100u - 48);
  // A request whose rounded size exceeds the 100-byte block size fails rather than getting a
  // larger block.
  EXPECT_EQ(CLexPoolAlloc(&pool, 100), nullptr) << "104 bytes exceed any block";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(fourth) % 8, 0u);
  // Writing every byte of the first and fourth allocations checks both blocks are still usable.
  // Free then leaves blocks null and blockSize 0.
  std::memset(first, 1, 20);
  std::memset(fourth, 1, 48);
  CLexPoolFree(&pool);
  EXPECT_EQ(pool.blocks, nullptr);
  EXPECT_EQ(pool.blockSize, 0u);
}

// The i-th word of a test segment: its key and two letters, in ascending
// order. Each takes 4 bytes: prefix count 0, two letters, terminator.
std::string NthWord(const std::string& key, uint32_t i) {
  // For i = 149, the last word of a 600-byte segment, 'a' + 149 / 26 is 'f' and 'a' + 149 % 26 is
  // 't', giving key + "ft". Two letters hold for i below 676.
  return key + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26);
}

std::string SegmentOfSize(uint32_t size) {
  std::string bytes;
  // Writes size / 4 entries, so a size that is not a multiple of 4 gives less data than the row
  // states. The stored characters leave out the key, which the segment's row supplies.
  for (uint32_t i = 0; i < size / 4; ++i) {
    bytes += clex_test::Entry(0, NthWord("", i), std::string(1, '\0'));
  }
  return bytes;
}

// The last word of a segment of that size.
std::string WordOf(const std::string& key, uint32_t size) { return NthWord(key, size / 4 - 1); }

// A lexicon of three segments of the given sizes (multiples of 4), keys
// abc < abd < abe.
std::string ThreeSegments(uint32_t a, uint32_t b, uint32_t c) {
  // Only width, index and data sections, with no language or suffix table. Offsets run 0, a and a
  // + b into the joined data.
  std::string data = SegmentOfSize(a) + SegmentOfSize(b) + SegmentOfSize(c);
  std::vector<IndexRow> rows = {{"abc", 0, a}, {"abd", a, b}, {"abe", a + b, c}};
  return kMagic + Section(2, Be32(1)) + Section(4, IndexContents(rows)) + Section(5, data);
}

// 1000 bytes cannot hold both the 600- and 500-byte segments, so each find loads its segment and
// evicts the other. That leaves 1000 − 600 = 400 or 1000 − 500 = 500 free.
TEST(ClexLoadSeg, BudgetEvictsTheOtherWhenUsedAlternately) {
  TempDir dir;
  OpenedLexicon lex(dir.File("alt.clx"), ThreeSegments(600, 500, 12), 1000);
  ASSERT_EQ(lex.result(), 0);
  CLexSegment* big = lex->segments[0];
  CLexSegment* other = lex->segments[1];
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(CLex_Find(lex.get(), WordOf("abc", 600).c_str(), true), kCLexFound);
    EXPECT_NE(big->data, nullptr);
    EXPECT_EQ(other->data, nullptr);
    EXPECT_EQ(lex->freeBudget, 400u);
    EXPECT_EQ(CLex_Find(lex.get(), WordOf("abd", 500).c_str(), true), kCLexFound);
    EXPECT_EQ(big->data, nullptr);
    EXPECT_NE(other->data, nullptr);
    EXPECT_EQ(lex->freeBudget, 500u);
  }
  // Each of the six finds counts one use.
  EXPECT_EQ(lex->useCounter, 6u);
}

TEST(ClexLoadSeg, EvictsTheLeastRecentlyUsed) {
  TempDir dir;
  OpenedLexicon lex(dir.File("lru.clx"), ThreeSegments(300, 300, 300), 600);
  ASSERT_EQ(lex.result(), 0);
  CLexSegment** s = lex->segments;
  ASSERT_EQ(loadSeg(lex.get(), s[0]), 0);
  ASSERT_EQ(loadSeg(lex.get(), s[1]), 0);
  ASSERT_EQ(loadSeg(lex.get(), s[0]), 0);  // a use of a loaded segment renews it
  EXPECT_EQ(s[0]->lastUse, 3u);
  EXPECT_EQ(s[1]->lastUse, 2u);
  // Loading s[2] into a full 600-byte budget must evict one segment. s[1] was last used at 2 and
  // s[0] was renewed at 3, so s[1] goes.
  ASSERT_EQ(loadSeg(lex.get(), s[2]), 0);
  EXPECT_NE(s[0]->data, nullptr);
  EXPECT_EQ(s[1]->data, nullptr);
  EXPECT_NE(s[2]->data, nullptr);
  EXPECT_EQ(lex->freeBudget, 0u);
}

// With a budget of 0, loads never evict and never touch freeBudget.
TEST(ClexLoadSeg, WithoutBudgetEverythingStays) {
  TempDir dir;
  OpenedLexicon lex(dir.File("all.clx"), ThreeSegments(600, 500, 700), 0);
  ASSERT_EQ(lex.result(), 0);
  for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(loadSeg(lex.get(), lex->segments[i]), 0);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NE(lex->segments[i]->data, nullptr);
  EXPECT_EQ(lex->freeBudget, 0u);
}

TEST(ClexLoadSeg, EmptySegmentAndShortWordEntriesAreNotLoaded) {
  TempDir dir;
  // The "ab\0" row is a two-letter word and "abc" spans no bytes. "abd" spans one entry of prefix
  // 0, no characters and a NUL terminator, which spells the key "abd" alone.
  std::vector<IndexRow> rows = {{std::string("ab\0", 3), 0, 2}, {"abc", 0, 0}, {"abd", 0, 2}};
  std::string bytes = kMagic + Section(2, Be32(1)) + Section(4, IndexContents(rows)) +
                      Section(5, std::string("\0\0", 2));
  OpenedLexicon lex(dir.File("empty.clx"), bytes);
  ASSERT_EQ(lex.result(), 0);
  // Neither a short-word row nor an empty segment has anything to load, and both report
  // ERR_NOT_FOUND.
  EXPECT_EQ(loadSeg(lex.get(), lex->segments[0]), ERR_NOT_FOUND);
  EXPECT_EQ(loadSeg(lex.get(), lex->segments[1]), ERR_NOT_FOUND);
  EXPECT_EQ(CLex_Find(lex.get(), "abc", true), ERR_NOT_FOUND);
  EXPECT_EQ(CLex_Find(lex.get(), "abd", true), kCLexFound);
}

// With the 600-byte segment loaded, loading the 500-byte one must evict it to fit in 1000 bytes.
// Each failure comes after that eviction, so both end unloaded with the whole budget free.
TEST(ClexLoadSeg, FailuresLeaveTheSegmentUnloadedAndRetryable) {
  TempDir dir;
  std::string path = dir.File("fail.clx");
  OpenedLexicon lex(path, ThreeSegments(600, 500, 12), 1000);
  ASSERT_EQ(lex.result(), 0);
  CLexSegment* first = lex->segments[0];
  CLexSegment* second = lex->segments[1];
  ASSERT_EQ(loadSeg(lex.get(), first), 0);
  struct Case {
    PlatformOp op;
    int16_t result;
    std::string log;
  };
  std::vector<Case> cases = {
      {PlatformOp::kAlloc, ERR_OUT_OF_MEMORY, "loadSeg: out of memory"},
      {PlatformOp::kSeek, ERR_BAD_FORMAT, "loadSeg: seek error"},
      {PlatformOp::kRead, ERR_BAD_FORMAT, "loadSeg: read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    LogCapture log;
    int descriptors = clex_test::OpenDescriptorCount();
    // Only the first call of that kind fails.
    PlatformFaultArm(c.op, 1);
    EXPECT_EQ(loadSeg(lex.get(), second), c.result);
    PlatformFaultClearAll();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.log});
    EXPECT_EQ(second->data, nullptr);
    EXPECT_EQ(first->data, nullptr) << "evicted before the failure, it stays evicted";
    EXPECT_EQ(lex->freeBudget, 1000u);
    EXPECT_EQ(clex_test::OpenDescriptorCount(), descriptors);
    EXPECT_EQ(CLex_Find(lex.get(), WordOf("abd", 500).c_str(), true), kCLexFound) << "retried";
    // Reloading the first segment evicts the second again, restoring the start for the next case.
    ASSERT_EQ(loadSeg(lex.get(), first), 0);
  }
}

TEST(ClexLoadSeg, FileCutShortAfterOpenIsAReadError) {
  TempDir dir;
  std::string path = dir.File("cut.clx");
  std::string bytes = ThreeSegments(600, 500, 12);
  OpenedLexicon lex(path, bytes);
  ASSERT_EQ(lex.result(), 0);
  // Dropping the last 20 bytes removes the 12-byte third segment and the last 8 bytes of the
  // 500-byte second one. The 600-byte first one stays whole.
  WriteFile(path, bytes.substr(0, bytes.size() - 20));
  LogCapture log;
  EXPECT_EQ(CLex_Find(lex.get(), WordOf("abd", 500).c_str(), true), ERR_BAD_FORMAT);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"loadSeg: read error"});
  EXPECT_EQ(CLex_Find(lex.get(), WordOf("abc", 600).c_str(), true), kCLexFound);
}

// A lexicon of count segments of size bytes each, keys baa, bab, ...
std::string ManySegments(uint32_t count, uint32_t size) {
  std::string data;
  std::vector<IndexRow> rows;
  for (uint32_t i = 0; i < count; ++i) {
    // i / 26 and i % 26 give the second and third key letters, so i = 27 gives "bbb".
    std::string key = std::string("b") + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26);
    // Offsets run i × size without gaps, matching the joined data.
    rows.push_back({key, i * size, size});
    data += SegmentOfSize(size);
  }
  return kMagic + Section(2, Be32(1)) + Section(4, IndexContents(rows)) + Section(5, data);
}

std::string KeyOf(const CLex* lex, uint32_t i) {
  // Segment keys are three raw bytes with no terminator, so exactly three are copied.
  return std::string(reinterpret_cast<const char*>(lex->segments[i]->key), 3);
}

// Without a budget, the first segments a text needs are read one at a time
// and the rest of the data section at once: every segment still holds its
// own words, and a file cut short before that read fails only the segments
// beyond the cut.
TEST(ClexLoadSeg, ALongTextCopiesLaterSegmentsFromOneRead) {
  constexpr uint32_t kAlone = clex_limits::kSegmentsReadAlone;
  constexpr uint32_t kCount = kAlone + 24;
  constexpr uint32_t kSize = 40;
  // Runs once on the whole file and once with the last two segments' 2 × 40 = 80 bytes removed
  // after open.
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut short" : "whole");
    TempDir dir;
    std::string path = dir.File("many.clx");
    std::string bytes = ManySegments(kCount, kSize);
    OpenedLexicon lex(path, bytes);
    ASSERT_EQ(lex.result(), 0);
    ASSERT_EQ(lex->count, kCount);
    // The last two segments go from the file before the rest is read.
    if (cut) WriteFile(path, bytes.substr(0, bytes.size() - 2 * kSize));
    LogCapture log;
    for (uint32_t i = 0; i < kCount; ++i) {
      bool gone = cut && i >= kCount - 2;
      std::string key = KeyOf(lex.get(), i);
      // NthWord(key, 0) and WordOf(key, 40) are the first and tenth of the ten words in a 40-byte
      // segment.
      EXPECT_EQ(CLex_Find(lex.get(), NthWord(key, 0).c_str(), true), gone ? ERR_BAD_FORMAT : kCLexFound) << i;
      EXPECT_EQ(CLex_Find(lex.get(), WordOf(key, kSize).c_str(), true), gone ? ERR_BAD_FORMAT : kCLexFound) << i;
      // Segments are searched in order, so wholeData first appears when segment kAlone is needed
      // and stays from then on.
      EXPECT_EQ(lex->wholeData != nullptr, i >= kAlone) << i;
    }
    // With the cut, each of the two lost segments fails both of its finds with one log line
    // apiece: 2 × 2 = 4.
    EXPECT_EQ(log.Lines().size(), cut ? 4u : 0u);
  }
}

// A failed read of the rest of the data section fails the load that made
// it, and the next load reads again.
TEST(ClexLoadSeg, AFailedReadOfTheRestIsTriedAgain) {
  constexpr uint32_t kAlone = clex_limits::kSegmentsReadAlone;
  TempDir dir;
  OpenedLexicon lex(dir.File("many.clx"), ManySegments(kAlone + 4, 40));
  ASSERT_EQ(lex.result(), 0);
  // Loads the first kAlone segments one at a time, so the next find reads the rest of the data
  // section.
  for (uint32_t i = 0; i < kAlone; ++i) {
    ASSERT_EQ(CLex_Find(lex.get(), WordOf(KeyOf(lex.get(), i), 40).c_str(), true), kCLexFound) << i;
  }
  LogCapture log;
  // Only the next read call fails.
  PlatformFaultArm(PlatformOp::kRead, 1);
  EXPECT_EQ(CLex_Find(lex.get(), WordOf(KeyOf(lex.get(), kAlone), 40).c_str(), true), ERR_BAD_FORMAT);
  PlatformFaultClearAll();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"loadSeg: read error"});
  // The failed read leaves wholeData null, so the next find reads the rest again.
  EXPECT_EQ(lex->wholeData, nullptr);
  for (uint32_t i = kAlone; i < kAlone + 4; ++i) {
    EXPECT_EQ(CLex_Find(lex.get(), WordOf(KeyOf(lex.get(), i), 40).c_str(), true), kCLexFound) << i;
  }
  EXPECT_NE(lex->wholeData, nullptr);
}

// The file opened by CLex_Open serves every segment load: loads open no file,
// and a file renamed over the path later is not read with the old index.
TEST(ClexLoadSeg, LoadsReadTheFileThatWasOpened) {
  TempDir dir;
  std::string path = dir.File("held.clx");
  std::string bytes = ThreeSegments(600, 500, 12);
  OpenedLexicon lex(path, bytes);
  ASSERT_EQ(lex.result(), 0);
  std::string other = dir.File("other.clx");
  WriteFile(other, std::string(bytes.size(), 'x'));
  // The renamed file has the same length but only 'x' bytes, so a load that reopened the path
  // would find no words.
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  int descriptors = clex_test::OpenDescriptorCount();
  LogCapture log;
  // An open made by any load would use up this armed failure.
  PlatformFaultArm(PlatformOp::kOpen, 1);
  EXPECT_EQ(CLex_Find(lex.get(), WordOf("abd", 500).c_str(), true), kCLexFound);
  EXPECT_EQ(CLex_Find(lex.get(), WordOf("abc", 600).c_str(), true), kCLexFound);
  EXPECT_EQ(PlatformFaultPending(PlatformOp::kOpen), 1) << "no load opened a file";
  PlatformFaultClearAll();
  EXPECT_EQ(clex_test::OpenDescriptorCount(), descriptors);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
