// What the filters keep as prose of Markdown, commit messages and source
// code: each case's lines go through one filter in order, and the words
// left are compared with what a reader takes for prose.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "front/prose_filter.h"
#include "front/source_syntax.h"
#include "front/text_codec.h"

namespace tirvak_test {
namespace {

using tirvak_front::ProseFilter;
using tirvak_front::SourceParts;
using tirvak_front::TextFormat;

// The words a filter leaves of the lines, in order, each with the column
// it came from: "word@line:column".
std::string Kept(ProseFilter filter, const std::string& text) {
  // The same filter object sees every line in order, which is what lets a fence or comment opened
  // on one line hide later lines; it is a copy, so each call starts from the filter as passed.
  std::istringstream lines(text);
  std::string line;
  std::string out;
  for (int number = 0; std::getline(lines, line); ++number) {
    tirvak_front::EngineText engine = tirvak_front::ToEngineText(line);
    // apply rewrites the engine text in place; charIndex maps each remaining byte back to its
    // column in the unfiltered line, so in "caf&eacute; ok" the word ok reports column 12.
    filter.apply(&engine);
    const std::string& bytes = engine.bytes;
    // Words as the check reads them: letters, digits and apostrophes.
    auto inWord = [&](std::size_t k) {
      // The cast keeps bytes above 0x7f from reaching isalnum as negative values; bytes from 0xc0
      // up count as letters so an accented letter stays inside its word.
      auto b = static_cast<unsigned char>(bytes[k]);
      return std::isalnum(b) || b == '\'' || b >= 0xc0;
    };
    for (std::size_t i = 0; i < bytes.size();) {
      if (!inWord(i)) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < bytes.size() && inWord(end)) ++end;
      if (!out.empty()) out += ' ';
      // The word goes back through ToUtf8, so expected strings are UTF-8, and its column is that
      // of its first byte.
      out += tirvak_front::ToUtf8(bytes.substr(i, end - i)) + "@" + std::to_string(number) + ":" +
             std::to_string(engine.charIndex[i]);
      i = end;
    }
  }
  return out;
}

// kept is the exact output of Kept, empty when the filter leaves nothing.
struct Case {
  const char* what;
  std::string text;
  std::string kept;
};

TEST(MarkdownFilter, KeepsProseOnly) {
  // In the tilde case the three-tilde line does not close the four-tilde fence, so x and y stay
  // hidden and only z survives.
  const Case cases[] = {
      {"code span", "a `wrods` b", "a@0:0 b@0:10"},
      {"double backticks", "a ``x ` y`` b", "a@0:0 b@0:12"},
      {"unclosed backtick", "a `b", "a@0:0 b@0:3"},
      {"fenced code block", "one\n```cpp\nint wrods;\n```\ntwo", "one@0:0 two@4:0"},
      {"tilde fence needs its own length", "~~~~\nx\n~~~\ny\n~~~~\nz", "z@5:0"},
      {"link target and label", "see [the docs](http://x.y/a_b) and [ref][lbl]", "see@0:0 the@0:5 docs@0:9 and@0:31 ref@0:36"},
      {"link definition", "[lbl]: http://example.com \"Title\"\nnext", "next@1:0"},
      {"autolink and tag", "mail <a@b.org> or <span class=\"x\">text</span>", "mail@0:0 or@0:15 text@0:34"},
      {"HTML comment over lines", "a <!-- wrods\nmore -->b", "a@0:0 b@1:8"},
      {"indented code after a blank line", "para\n\n    code here\nafter", "para@0:0 after@3:0"},
      {"indented text in a list is prose", "- item\n\n    more text", "item@0:2 more@2:4 text@2:9"},
      {"front matter", "---\ntitle: x\n---\nbody", "body@3:0"},
      {"URL and escapes", "go to https://wrods.example \\*now\\*", "go@0:0 to@0:3 now@0:30"},
      {"entity", "caf&eacute; ok", "caf\xc3\xa9@0:0 ok@0:12"},
  };
  // Each case gets a new filter, so a fence or comment left open by one case cannot hide the next.
  for (const Case& c : cases) EXPECT_EQ(Kept(ProseFilter(TextFormat::kMarkdown), c.text), c.kept) << c.what;
}

// Lines starting with # are dropped, and nothing after the scissors line is kept, so the diff's
// words never reach the checker.
TEST(CommitFilter, LeavesOutCommentsAndTheDiff) {
  EXPECT_EQ(Kept(ProseFilter(TextFormat::kCommit),
                 "Fix it\n# Please enter\nbody\n# ------------------------ >8 ------------------------\ndiff wrods"),
            "Fix@0:0 it@0:4 body@2:0");
}

TEST(SourceFilter, CommentsAndStringsByLanguage) {
  struct SourceCase {
    const char* language;
    std::string text;
    std::string kept;
  };
  const SourceCase cases[] = {
      {"cpp", "int wrods = 1; // a note\n/* block\nends */ x = \"str\\nval %d items\";",
       "a@0:18 note@0:20 block@1:3 ends@2:0 str@2:13 val@2:18 items@2:25"},
      {"c", "char c = '\"'; /* q */", "q@0:17"},
      {"rust", "fn f<'a>(x: &'a str) -> &'a str { \"text\" } // done", "text@0:35 done@0:46"},
      {"rust", "let s = \"one\ntwo\"; x", "one@0:9 two@1:0"},
      {"python", "#!/usr/bin/env python\nx = 'it' # why\n\"\"\"Doc\nmore\"\"\" y", "it@1:5 why@1:11 Doc@2:3 more@3:0"},
      {"javascript", "let a = `tmpl ${v} end` + 'q'; // c", "tmpl@0:9 end@0:19 q@0:27 c@0:34"},
      {"go", "s := `raw\nline` // ok", "raw@0:6 line@1:0 ok@1:9"},
      {"java", "String s = \"\"\"\n  block text\n  \"\"\";", "block@1:2 text@1:8"},
      {"shellscript", "echo $# \"quoted word\" # note\nx=a#b", "quoted@0:9 word@0:16 note@0:24"},
      {"yaml", "key: value # comment\nname: \"quoted\"", "comment@0:13 quoted@1:7"},
      {"toml", "a = '''lit\nlines''' # c", "lit@0:7 lines@1:0 c@1:11"},
      {"lua", "--[[ long\ncomment ]] x = 1 -- short", "long@0:5 comment@1:0 short@1:20"},
      {"typescript", "// see https://wrods.example/x now", "see@0:3 now@0:31"},
  };
  for (const SourceCase& c : cases) {
    // An unknown language name, such as "plaintext", gives null.
    const tirvak_front::SourceSyntax* syntax = tirvak_front::SourceSyntaxFor(c.language);
    ASSERT_NE(syntax, nullptr) << c.language;
    // SourceParts{} keeps comments and strings here but not identifiers, as the cpp case shows:
    // wrods and x are left out.
    EXPECT_EQ(Kept(ProseFilter(syntax, SourceParts{}), c.text), c.kept) << c.language << ": " << c.text;
  }
  EXPECT_EQ(tirvak_front::SourceSyntaxFor("plaintext"), nullptr);
}

TEST(SourceFilter, IdentifiersSplitIntoWords) {
  const Case cases[] = {
      {"camelCase and acronyms", "getHTTPResponse()", "get@0:0 HTTP@0:3 Response@0:7"},
      {"snake_case and digits", "parse_utf8_text", "parse@0:0 utf@0:6 text@0:11"},
      {"PascalCase", "XmlHttpRequest", "Xml@0:0 Http@0:3 Request@0:7"},
      {"code words and numbers left out", "const fn x = 0x1F;", "x@0:9"},
  };
  const tirvak_front::SourceSyntax* rust = tirvak_front::SourceSyntaxFor("rust");
  for (const Case& c : cases) {
    // By the last two checks, the first flag keeps comments and the second strings; with all three
    // set, identifiers are split at case changes, underscores and digits, and keywords and numbers
    // dropped.
    EXPECT_EQ(Kept(ProseFilter(rust, SourceParts{true, true, true}), c.text), c.kept) << c.what;
  }
  // Comments and strings can be left out too.
  EXPECT_EQ(Kept(ProseFilter(rust, SourceParts{false, true, false}), "\"s\" // c"), "s@0:1");
  EXPECT_EQ(Kept(ProseFilter(rust, SourceParts{true, false, false}), "\"s\" // c"), "c@0:7");
}

// Plain text passes every line the filter would not change straight to the
// checker: a line it may change must never be taken for one it cannot.
TEST(PlainFilter, EveryLineWithAnAddressIsOneThatMayChange) {
  struct Line {
    const char* text;
    bool mayChange;
  };
  const Line lines[] = {
      {"Note: a colon alone marks nothing", false},
      {":hacker: n. one who enjoys it", false},
      {"at 10:30 we met", false},
      {"ratio 3:2, mailbox: full", false},
      {"see http://example.org/x", true},
      {"ftp://host", true},
      {"odd scheme x://y", true},
      {"write to MAILTO:ann@example.org", true},
      {"mailto:bob", true},
      {"ma\xcdlto:bob", true},
      {"mail someone@example.org", true},
      {"visit WWW.example.org", true},
      {"the end:", false},
      {":", false},
  };
  ProseFilter filter;
  for (const Line& line : lines) {
    // mayChange is asked of the raw line; the loop then checks the one direction that matters: any
    // line apply actually changes must have been reported as one that may.
    EXPECT_EQ(filter.mayChange(line.text), line.mayChange) << line.text;
    tirvak_front::EngineText engine = tirvak_front::ToEngineText(line.text);
    const std::string before = engine.bytes;
    filter.apply(&engine);
    if (engine.bytes != before) {
      EXPECT_TRUE(filter.mayChange(line.text)) << line.text;
    }
  }
}

// Lines go to the checker as they stand up to the line of the first address.
TEST(PlainFilter, TheFirstLineThatMayChangeIsThatOfTheFirstAddress) {
  struct Case {
    const char* lines;
    std::size_t first;  // where that line starts
  };
  const Case cases[] = {
      {"", 0},
      {"no address\nat all", 17},
      {"one@x\nclean", 0},
      {"clean\nsee www.x.org\nand a@b", 6},
      {"clean\nten:30\nmail to a@b\nhttp://x", 13},
      {"clean\nmailto:x", 6},
      {"x://y first\na@b", 0},
      {"two\nlines\nthe end:\n//not a scheme", 33},
      {"ww\n.org www\n", 12},
  };
  ProseFilter filter;
  for (const Case& c : cases) {
    EXPECT_EQ(filter.firstLineThatMayChange(c.lines), c.first) << c.lines;
  }
}

}  // namespace
}  // namespace tirvak_test
