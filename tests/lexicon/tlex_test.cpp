/*
 * Tests the in-memory lexicon, a table of entries kept sorted by word, each stored as the word, a
 * tab, an action byte and an optional other word, as EntriesOf and the copy-out layout show.
 * Entries arrive by sorted insert, by append followed by one stable sort, or by Put, which Undo
 * reverses or Keep confirms. Lookups match either the exact bytes or a case-folded form that also
 * folds Latin-1 accented capitals. The other word comes back cut to the caller's buffer.
 * CopiedOut, TLex_GetSize and TLex_Get flatten the table into one NUL-separated buffer.
 */
#include "engine/str_helpers.h"
#include "lexicon/tlex.h"

#include <random>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/lexicon/tlex_support.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::CopiedOut;
using tirvak_test::EntriesOf;
using Entries = std::vector<std::string>;
using tirvak_test::ScratchLex;

// An all-zero TLex must act as an empty table: both kinds of find fail and the copy-out is a lone
// NUL. The first insert allocates 24 slots, the same number that reserving 16 gives below. Close
// must leave items null and capacity zero.
TEST(TLexMemory, ZeroFilledLexiconIsEmptyAndUsable) {
  // As a lexicon slot holds it: inside another record, from zeroed memory.
  struct Slot {
    int16_t kind;
    int16_t language;
    TLex body;
  };
  auto* slot = static_cast<Slot*>(std::calloc(1, sizeof(Slot)));
  ASSERT_NE(slot, nullptr);
  TLex& lex = slot->body;
  char other[8] = "x";
  EXPECT_EQ(TLex_Find(&lex, "word", 1, other, sizeof other), ERR_NOT_FOUND);
  EXPECT_EQ(TLex_Find(&lex, "word", 0, other, sizeof other), ERR_NOT_FOUND);
  EXPECT_EQ(CopiedOut(lex), std::string(1, '\0'));
  ASSERT_EQ(TLex_Insert(&lex, "word", 'i', nullptr), 0);
  EXPECT_EQ(lex.entries.capacity, 24);
  TLex_Close(&lex);
  EXPECT_EQ(lex.entries.items, nullptr);
  EXPECT_EQ(lex.entries.capacity, 0);
  std::free(slot);
}

// Words are compared as unsigned bytes with case kept, so 'P' (0x50) and 'Z' (0x5A) come before
// every lower-case letter, and 0xE9 comes after all ASCII rather than first, as a signed char
// would put it.
TEST(TLexMemory, EntriesSortByUnsignedBytesWithCase) {
  ScratchLex s;
  for (const char* word : {"paris", "apple", "\xE9t\xE9", "Zoo", "Paris"}) {
    ASSERT_EQ(TLex_Insert(&s.lex, word, 'i', nullptr), 0);
  }
  EXPECT_EQ(EntriesOf(s.lex),
            (Entries{"Paris\ti", "Zoo\ti", "apple\ti", "paris\ti", "\xE9t\xE9\ti"}));
}

TEST(TLexMemory, FindExactAndCaseFolded) {
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "Paris", 'A', "Lutetia"), 0);
  ASSERT_EQ(TLex_Insert(&s.lex, "paris", 'c', "town"), 0);
  // This entry's word is all capitals, so only a folded probe that maps é (0xE9) onto É (0xC9) can
  // reach it.
  ASSERT_EQ(TLex_Insert(&s.lex, "\xC9T\xC9", 'e', nullptr), 0);  // ÉTÉ
  struct Row {
    const char* word;
    int16_t exact;
    int16_t action;
    const char* other;
  } rows[] = {
      {"Paris", 1, 'A', "Lutetia"}, {"paris", 1, 'c', "town"},
      {"PARIS", 1, ERR_NOT_FOUND, ""}, {"PARIS", 0, 'A', "Lutetia"},  // first in table order
      {"pArIs", 0, 'A', "Lutetia"}, {"\xE9t\xE9", 0, 'e', ""},
      {"\xE9t\xE9", 1, ERR_NOT_FOUND, ""}, {"Pari", 0, ERR_NOT_FOUND, ""},
      {"Pariss", 0, ERR_NOT_FOUND, ""}, {"", 1, ERR_NOT_FOUND, ""},
  };
  // With exact 1 only identical bytes match. With exact 0, "PARIS" matches both "Paris" and
  // "paris", and the first in table order wins: "Paris", because 'P' sorts before 'p'. A prefix
  // ("Pari"), a longer word ("Pariss") and the empty word all fail.
  for (const Row& row : rows) {
    char other[64] = "";
    EXPECT_EQ(TLex_Find(&s.lex, row.word, row.exact, other, sizeof other), row.action)
        << row.word << " exact=" << row.exact;
    EXPECT_STREQ(other, row.other) << row.word;
  }
}

// The stored other word keeps at most 63 bytes, so 70 'o' become 63. On Find the copy is cut to
// the buffer size minus one plus a NUL: size 1 gives just the NUL, size 4 gives "ooo", and size 0
// leaves the buffer alone, even when it is null.
TEST(TLexMemory, OtherWordIsCutToItsBufferAndToSixtyThree) {
  ScratchLex s;
  std::string longOther(70, 'o');
  ASSERT_EQ(TLex_Insert(&s.lex, "w", 'A', longOther.c_str()), 0);
  EXPECT_EQ(std::string(s->entries.items[0].action), "A" + std::string(63, 'o'));

  char one[1] = {'x'};
  EXPECT_EQ(TLex_Find(&s.lex, "w", 1, one, 1), 'A');
  EXPECT_EQ(one[0], '\0');
  char untouched[4] = "abc";
  EXPECT_EQ(TLex_Find(&s.lex, "w", 1, untouched, 0), 'A');
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(TLex_Find(&s.lex, "w", 1, nullptr, 0), 'A');
  char four[4];
  EXPECT_EQ(TLex_Find(&s.lex, "w", 1, four, sizeof four), 'A');
  EXPECT_STREQ(four, "ooo");
}

// An action of 0 ends the stored string right after the tab, so the other word "ignored" is lost
// and Find returns 0 with an empty other word.
TEST(TLexMemory, EmptyActionStringIsFoundAsZero) {
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "bare", 0, "ignored"), 0);
  char other[64] = "x";
  EXPECT_EQ(TLex_Find(&s.lex, "bare", 1, other, sizeof other), 0);
  EXPECT_STREQ(other, "");
  EXPECT_EQ(EntriesOf(s.lex), Entries{"bare\t"});
}

TEST(TLexMemory, ActionBytesAboveSevenBitsComeBackUnsigned) {
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "w", 0xE9, "x"), 0);
  // 0xE9 must come back as 233, not as a negative value from a signed char.
  EXPECT_EQ(TLex_Find(&s.lex, "w", 1, nullptr, 0), 0xE9);
}

// A new entry goes before existing entries with the same word. Exact Find therefore returns the
// newest action 'e', and Remove deletes that same first entry, which brings back 'i'.
TEST(TLexMemory, NewEntryGoesInFrontOfEqualWords) {
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "w", 'i', nullptr), 0);
  ASSERT_EQ(TLex_Insert(&s.lex, "w", 'e', nullptr), 0);
  EXPECT_EQ(EntriesOf(s.lex), (Entries{"w\te", "w\ti"}));
  EXPECT_EQ(TLex_Find(&s.lex, "w", 1, nullptr, 0), 'e');
  EXPECT_EQ(TLex_Remove(&s.lex, "w"), 0);
  EXPECT_EQ(EntriesOf(s.lex), (Entries{"w\ti"}));
}

// Append adds at the end with no sorting. SortEntries compares only the words and is stable, so
// "a\ti" stays ahead of "a\tA" even though 'A' < 'i', and Find returns the first one, 'i'.
TEST(TLexMemory, AppendedEntriesSortKeepingTheOrderOfEqualWords) {
  ScratchLex s;
  for (auto [word, action] : {std::pair{"b", 'i'}, {"a", 'i'}, {"b", 'e'}, {"a", 'A'}}) {
    ASSERT_EQ(TLex_Append(&s.lex, word, static_cast<uint8_t>(action), nullptr), 0);
  }
  TLex_SortEntries(&s.lex);
  EXPECT_EQ(EntriesOf(s.lex), (Entries{"a\ti", "a\tA", "b\ti", "b\te"}));
  EXPECT_EQ(TLex_Find(&s.lex, "a", 1, nullptr, 0), 'i');
}

TEST(TLexMemory, RemoveAnAbsentWordIsLogged) {
  tirvak_test::LogCapture log;
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "here", 'i', nullptr), 0);
  EXPECT_EQ(TLex_Remove(&s.lex, "gone"), ERR_NOT_FOUND);
  // A failed Remove logs the word followed by " not found".
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"gone not found"});
  EXPECT_EQ(TLex_Remove(&s.lex, "here"), 0);
  EXPECT_EQ(s->entries.count, 0);
}

// Growth gives need + need / 2: reserving 16 yields 24. The 25th word needs 25 slots, which yields
// 25 + 12 = 37. FreeEntries resets count but keeps the allocation.
TEST(TLexMemory, TableGrowsToHalfAgainWhatItNeedsAndNeverShrinks) {
  ScratchLex s;
  ASSERT_EQ(TLex_Reserve(&s.lex, 16), 0);
  EXPECT_EQ(s->entries.capacity, 24);
  for (int i = 0; i < 24; ++i) {
    ASSERT_EQ(TLex_Insert(&s.lex, ("w" + std::to_string(100 + i)).c_str(), 'i', nullptr), 0);
  }
  EXPECT_EQ(s->entries.capacity, 24);
  ASSERT_EQ(TLex_Insert(&s.lex, "x", 'i', nullptr), 0);
  EXPECT_EQ(s->entries.capacity, 37);
  TLex_FreeEntries(&s.lex);
  EXPECT_EQ(s->entries.count, 0);
  EXPECT_EQ(s->entries.capacity, 37);
}

TEST(TLexMemory, CopyOutLayoutAndSize) {
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "xyz", 'i', nullptr), 0);
  ASSERT_EQ(TLex_Insert(&s.lex, "teh", 'A', "the"), 0);
  uint32_t size = 0;
  EXPECT_EQ(TLex_GetSize(&s.lex, &size), 0);
  EXPECT_EQ(size, 16u);
  std::string buffer(16, '\x7f');
  EXPECT_EQ(TLex_Get(&s.lex, buffer.data(), 16), 2);
  // "teh\tAthe\0" is 9 bytes, "xyz\ti\0" is 6 and the final NUL is 1, so 16 in all, in table
  // order. Get returns the entry count, 2.
  EXPECT_EQ(buffer, std::string("teh\tAthe\0xyz\ti\0\0", 16));
}

TEST(TLexMemory, CopyOutRefusesABufferOneByteShort) {
  tirvak_test::LogCapture log;
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "xyz", 'i', nullptr), 0);
  ASSERT_EQ(TLex_Insert(&s.lex, "teh", 'A', "the"), 0);
  // Sizes from 0 to 15: the entries that fit stay, nothing is written past size.
  for (uint32_t size = 0; size < 16; ++size) {
    // Four guard bytes of 0x7F past size show any write beyond the stated size.
    std::vector<char> buffer(size + 4, '\x7f');
    EXPECT_EQ(TLex_Get(&s.lex, buffer.data(), size), ERR_BUFFER_TOO_SMALL) << size;
    for (uint32_t i = size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '\x7f') << size;
  }
  EXPECT_EQ(log.Lines().back(), "buffer too small");

  ScratchLex empty;
  uint32_t size = 0;
  TLex_GetSize(&empty.lex, &size);
  // An empty table still needs 1 byte for the final NUL, so Get with size 0 fails even when there
  // are no entries.
  EXPECT_EQ(size, 1u);
  char one = '\x7f';
  EXPECT_EQ(TLex_Get(&empty.lex, &one, 1), 0);
  EXPECT_EQ(one, '\0');
  EXPECT_EQ(TLex_Get(&empty.lex, nullptr, 0), ERR_BUFFER_TOO_SMALL);
}

TEST(TLexMemory, PutReplacesInPlaceAndUndoRestores) {
  ScratchLex s;
  ASSERT_EQ(TLex_Insert(&s.lex, "a", 'i', nullptr), 0);
  ASSERT_EQ(TLex_Insert(&s.lex, "teh", 'C', "tea"), 0);
  Entries before = EntriesOf(s.lex);

  // One change record serves three Puts in turn, each undone or kept before the next.
  TLexChange change;
  // The word already exists, so Put replaces its action and other word in place. "new" is absent,
  // so the next Put inserts it in sorted order, and Undo removes it again.
  ASSERT_EQ(TLex_Put(&s.lex, "teh", 'A', "the", &change), 0);
  EXPECT_EQ(EntriesOf(s.lex), (Entries{"a\ti", "teh\tAthe"}));
  TLex_UndoPut(&s.lex, &change);
  EXPECT_EQ(EntriesOf(s.lex), before);

  ASSERT_EQ(TLex_Put(&s.lex, "new", 'e', nullptr, &change), 0);
  EXPECT_EQ(EntriesOf(s.lex), (Entries{"a\ti", "new\te", "teh\tCtea"}));
  TLex_UndoPut(&s.lex, &change);
  EXPECT_EQ(EntriesOf(s.lex), before);

  ASSERT_EQ(TLex_Put(&s.lex, "teh", 'A', "the", &change), 0);
  TLex_KeepPut(&change);
  EXPECT_EQ(EntriesOf(s.lex), (Entries{"a\ti", "teh\tAthe"}));
}

}  // namespace

namespace tirvak_test {
namespace {

// The case-blind lookup keeps the answer of a plain scan in table order
// while entries come and go between lookups.
TEST(TLexMemory, CaseBlindLookupAnswersAsAScanInTableOrder) {
  // A fixed seed keeps the 3000 steps the same on every run.
  std::mt19937 random(7);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Words of 1 to 3 letters drawn from three case pairs (including é and É) collide often under
  // folding, so each probe usually meets several candidates that match.
  const char letters[] = {'a', 'A', 'b', 'B', '\xe9', '\xc9'};
  auto word = [&] {
    std::string w;
    for (int n = 1 + pick(3); n > 0; --n) w.push_back(letters[pick(6)]);
    return w;
  };
  ScratchLex lex;
  for (int step = 0; step < 3000; ++step) {
    std::string w = word();
    std::string other = "o" + std::to_string(step);
    // Inserts happen on 0 and removes on 1, while 2 and 3 do nothing, so half of the steps only
    // probe.
    switch (pick(4)) {
      case 0: TLex_Insert(&lex.lex, w.c_str(), 'C', other.c_str()); break;
      case 1: TLex_Remove(&lex.lex, w.c_str()); break;
      default: break;
    }
    std::string probe = word();
    int32_t expected = -1;
    // The reference answer is the first entry in table order whose word compares equal under
    // StrCompareFolded.
    for (int32_t i = 0; i < lex->entries.count && expected < 0; ++i) {
      if (StrCompareFolded(lex->entries.items[i].word, probe.c_str()) == 0) expected = i;
    }
    char found[64] = "";
    int16_t action = TLex_Find(&lex.lex, probe.c_str(), 0, found, sizeof found);
    if (expected < 0) {
      EXPECT_EQ(action, ERR_NOT_FOUND) << probe;
    } else {
      EXPECT_EQ(action, 'C') << probe;
      // The stored action string starts with the action byte, so +1 skips it to reach the other
      // word.
      EXPECT_STREQ(found, lex->entries.items[expected].action + 1) << probe;
    }
  }
}

}  // namespace
}  // namespace tirvak_test
