// Compounds in compressed lexicons: the compound section written by the
// compiler and the lookup that splits a word into its parts by the rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/clex.h"
#include "lexicon/clex_compound.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"
#include "tools/lexc/clex_compile.h"

namespace {

constexpr uint8_t kB = kClexPartBegin;
constexpr uint8_t kM = kClexPartMiddle;
constexpr uint8_t kE = kClexPartEnd;

std::string Lexicon(const lexc::CompoundParts* compounds) {
  lexc::CompileOptions options;
  options.language = 0x6465;
  options.compounds = compounds;
  lexc::CompileResult result;
  std::string error;
  EXPECT_TRUE(lexc::CompileClex({"haus", "tuer", "word"}, options, &result, &error)) << error;
  return result.bytes;
}

// A lexicon file made of bytes, open for the test's lookups.
class OpenLexicon {
 public:
  explicit OpenLexicon(const std::string& bytes) {
    std::string path = dir_.File("c1.CLX");
    tirvak_test::WriteFile(path, bytes);
    opened_ = CLex_Open(path.c_str(), 0, &lex_);
  }
  ~OpenLexicon() { CLex_Close(&lex_); }
  int16_t opened() const { return opened_; }
  int16_t Find(const char* word, bool caseSensitive) { return CLex_Find(&lex_, word, caseSensitive); }

 private:
  tirvak_test::TempDir dir_;
  CLex lex_{};
  int16_t opened_;
};

struct LookupCase {
  const char* word;
  bool caseSensitive;
  bool found;
};

struct CompoundCase {
  const char* name;
  lexc::CompoundParts compounds;
  std::vector<LookupCase> lookups;
};

lexc::CompoundParts Parts(std::vector<std::pair<std::string, uint8_t>> parts, uint32_t min = 2,
                          uint32_t rules = 0, uint32_t maxParts = 0) {
  lexc::CompoundParts c;
  c.parts = std::move(parts);
  c.minLength = min;
  c.rules = rules;
  c.maxParts = maxParts;
  return c;
}

lexc::CompoundParts WithFlags(lexc::CompoundParts c, std::vector<lexc::CompoundParts::PartFlags> flags) {
  c.partFlags = std::move(flags);
  return c;
}

TEST(ClexCompound, FindsWhatTheRulesPermit) {
  lexc::CompoundParts withPattern = Parts({{"ab", kB}, {"cd", kE}, {"ce", kE}});
  withPattern.patterns = {{"b", "ce"}};
  // Numbers by rules: flag 1 a unit, 2 "honderd", 3 "duizend"; "duizendste"
  // only as an affixed form, and "vijf" also a free part.
  lexc::CompoundParts numbers = WithFlags(
      Parts({{"vijf", kB}, {"tig", kE}}, 1, kClexCompoundCheckDup),
      {{"twee", 1, 1}, {"vijf", 1, 1}, {"honderd", 2, 2}, {"duizend", 4, 4}, {"duizendste", 0, 4}});
  numbers.compoundRules = {{{1, '*'}, {2, 0}}, {{1, '?'}, {3, 0}}};
  // Join patterns with flags: a part with flag 1 may not follow "b"; one
  // with flag 2 may not follow a part with flag 1 ("ab" has it), whatever
  // the texts.
  lexc::CompoundParts flagged =
      WithFlags(Parts({{"ab", kB}, {"xy", kB}, {"ea", kE}, {"eb", kE}, {"ec", kE}}),
                {{"ea", 1, 1}, {"ab", 1, 1}, {"ec", 2, 2}});
  flagged.flaggedPatterns = {{"b", "", 0, 1}, {"", "", 1, 2}};
  // "wort" is "word" with one letter replaced, and "word" is a stored word.
  lexc::CompoundParts replaced = Parts({{"wo", kB}, {"rt", kM | kE}, {"rk", kM | kE}});
  replaced.replacements = {{"t", "d"}};
  lexc::CompoundParts paired = Parts({{"ab", kB}, {"cd", kE}, {"ce", kE}});
  paired.wordPairs = {"abcd"};
  lexc::CompoundParts shared = Parts({{"buss", kB}, {"stop", kE}}, 2,
                                     kClexCompoundCheckTriple | kClexCompoundSimplifiedTriple);
  const CompoundCase cases[] = {
      {"a beginning and an end",
       Parts({{"Haus", kB}, {"tuer", kE}}),
       {{"Haustuer", true, true}, {"tuerHaus", true, false}, {"Haus", true, false},
        {"tuer", true, true} /* a word of the lexicon */, {"Haustuertuer", true, false}}},
      {"middles between",
       Parts({{"ab", kB}, {"cd", kM}, {"ef", kE}}),
       {{"abcdef", true, true}, {"abcdcdef", true, true}, {"abef", true, true},
        {"abcd", true, false}}},
      {"every split, not the longest first",
       Parts({{"ab", kB}, {"abc", kB}, {"cde", kE}}),
       {{"abcde", true, true}}},
      {"parts shorter than the least are no parts",
       Parts({{"ab", kB}, {"cd", kE}}, 3),
       {{"abcd", true, false}}},
      {"the most parts", Parts({{"ab", kB | kM}, {"cd", kM | kE}}, 2, 0, 2),
       {{"abcd", true, true}, {"abcdcd", true, false}}},
      {"no capital at a join",
       Parts({{"ab", kB}, {"Cd", kE}, {"cd", kE}}, 2, kClexCompoundCheckCase),
       {{"abCd", true, false}, {"abcd", true, true}}},
      {"no part twice in a row",
       Parts({{"ab", kB | kE}, {"cd", kE}}, 2, kClexCompoundCheckDup),
       {{"abab", true, false}, {"abcd", true, true}}},
      {"no three equal letters across a join",
       Parts({{"aff", kB}, {"fa", kE}, {"ga", kE}}, 2, kClexCompoundCheckTriple),
       {{"afffa", true, false}, {"affga", true, true}}},
      {"join patterns", withPattern, {{"abce", true, false}, {"abcd", true, true}}},
      {"compound rules",
       numbers,
       {{"tweehonderd", true, true}, {"tweetweehonderd", true, true} /* no dup check */,
        {"honderd", true, false}, {"honderdtwee", true, false}, {"tweeduizend", true, true},
        {"tweeduizendste", true, true} /* affixed last */, {"duizendtwee", true, false},
        {"tweetweeduizend", true, false}, {"vijftig", true, true} /* a free part too */,
        {"tweetig", true, false}}},
      {"join patterns with flags",
       flagged,
       {{"abea", true, false}, {"abeb", true, true}, {"abec", true, false},
        {"xyec", true, true}, {"xyea", true, true}}},
      {"a compound that a replacement makes a stored word",
       replaced,
       {{"wort", true, false}, {"work", true, true}, {"wortrk", true, false} /* "wort" again */,
        {"workrk", true, true}}},
      {"a compound the dictionary holds as two words", paired,
       {{"abcd", true, false}, {"abce", true, true}}},
      {"a doubled letter shared with the next part", shared,
       {{"busstop", true, true}, {"bussstop", true, false}}},
      {"the whole word in other case, the parts as stored",
       Parts({{"Haus", kB}, {"tuer", kE}}),
       {{"HAUSTUER", false, true}, {"haustuer", false, true}, {"HAUSTUER", true, false},
        {"hausTuer", false, true}}},
  };
  for (const CompoundCase& c : cases) {
    OpenLexicon lex(Lexicon(&c.compounds));
    ASSERT_EQ(lex.opened(), 0) << c.name;
    for (const LookupCase& l : c.lookups) {
      EXPECT_EQ(lex.Find(l.word, l.caseSensitive), l.found ? kCLexFound : ERR_NOT_FOUND)
          << c.name << ": " << l.word;
    }
  }
}

// A lexicon without the section accepts no compounds.
TEST(ClexCompound, NoSectionNoCompounds) {
  OpenLexicon lex(Lexicon(nullptr));
  ASSERT_EQ(lex.opened(), 0);
  EXPECT_EQ(lex.Find("haustuer", false), ERR_NOT_FOUND);
  EXPECT_EQ(lex.Find("haus", false), kCLexFound);
}

// A damaged section is ignored as a whole: the words stay, compounds go.
TEST(ClexCompound, DamagedSectionsAreIgnored) {
  lexc::CompoundParts parts = Parts({{"haus", kB}, {"tuer", kE}});
  std::string good = Lexicon(&parts);
  // The section is the file's last; its contents follow its id and length.
  std::size_t at = good.rfind("CMPD");
  ASSERT_NE(at, std::string::npos);
  std::size_t contents = at + 8;
  auto withContents = [&](const std::string& bytes) {
    std::string file = good.substr(0, at + 4);
    uint32_t n = static_cast<uint32_t>(bytes.size());
    file.push_back(static_cast<char>(n >> 24));
    file.push_back(static_cast<char>(n >> 16));
    file.push_back(static_cast<char>(n >> 8));
    file.push_back(static_cast<char>(n));
    return file + bytes;
  };
  std::string sound = good.substr(contents);
  std::string unordered = sound;
  // Swap the two parts' words: "haus" after "tuer".
  std::size_t h = unordered.find("haus");
  std::size_t t = unordered.find("tuer");
  unordered.replace(h, 4, "tuer");
  unordered.replace(t, 4, "haus");
  std::string noNul = sound.substr(0, sound.size() - 1);
  std::string zeroMin = sound;
  zeroMin[7] = 0;
  auto block = [](const char* id, const std::string& contents) {
    std::string b(id, 4);
    uint32_t n = static_cast<uint32_t>(contents.size());
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(n >> shift));
    return b + contents;
  };
  const std::string one("\0\0\0\1", 4);
  const std::string damaged[] = {
      "", sound.substr(0, 10), unordered, noNul, zeroMin, std::string(40, '\xFF'),
      sound + "RU",                                          // a block's head cut off
      sound + block("RULE", std::string("\0\0", 2)),        // its count cut off
      sound + block("RULE", one + std::string("\1\0\0", 3)),  // a rule item of no flag
      sound + block("RULE", one + std::string("\1\41\0", 3)),  // a flag beyond 32
      sound + block("RULE", one + std::string("\1\1!", 3)),   // an unknown mark
      sound + block("PFLG", one + std::string(8, '\0') + std::string(2, '\0')),  // parts left out
      sound + block("PFLG", one + std::string(8, '\0') + std::string("\0\1\0\2", 4)),  // no such masks
      sound + block("PAIR", std::string("\0\0\0\2b\0a\0", 8)),    // pairs out of order
      sound + block("REPL", one + std::string("\0d\0", 3)),          // an empty `from`
      sound + block("FPAT", one + std::string("b\0\0\1", 4)),        // its flags cut off
      sound + block("REPL", one + std::string("t\0d\0", 4)) +
          block("REPL", one + std::string("t\0d\0", 4)),  // a block twice
  };
  for (const std::string& bytes : damaged) {
    OpenLexicon lex(withContents(bytes));
    ASSERT_EQ(lex.opened(), 0);
    EXPECT_EQ(lex.Find("haustuer", true), ERR_NOT_FOUND);
    EXPECT_EQ(lex.Find("haustuer", true), ERR_NOT_FOUND);  // once read, stays ignored
    EXPECT_EQ(lex.Find("haus", true), kCLexFound);
  }
  // A block of an id the reader does not know is skipped.
  for (const std::string& bytes : {sound, sound + block("XTRA", "ab")}) {
    OpenLexicon lex(withContents(bytes));
    ASSERT_EQ(lex.opened(), 0);
    EXPECT_EQ(lex.Find("haustuer", true), kCLexFound);
  }
}

}  // namespace
