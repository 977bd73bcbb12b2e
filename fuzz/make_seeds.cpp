// Writes the seed corpora of the fuzz targets: a few small inputs per target
// in the layout its source describes, each reaching a different part of the
// reader. Usage: fuzz_make_seeds DIR (normally fuzz/corpus); the files are
// committed, so this runs only when a target's input layout changes.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <filesystem>

#include "tools/lexc/clex_compile.h"

namespace {

// Builds an input piece by piece.
struct Bytes {
  // The bytes built so far; every method appends and returns *this, so a whole seed is one chain
  // of calls that reads left to right in input order.
  std::string s;
  Bytes& Byte(uint8_t b) { s.push_back(static_cast<char>(b)); return *this; }
  // Numbers go most significant byte first: U16(0x1234) appends 0x12 then 0x34, and U32 is two
  // such halves, so U32(0x10001) gives 00 01 00 01.
  Bytes& U16(uint16_t v) { return Byte(v >> 8).Byte(v & 0xFF); }
  Bytes& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  // A text is one length byte followed by its bytes, with no terminator; the length is the size
  // cut to eight bits, and the longest text passed here is the 80-byte word of "no-option".
  Bytes& Text(const std::string& t) { Byte(static_cast<uint8_t>(t.size())); s += t; return *this; }
  Bytes& Raw(const std::string& t) { s += t; return *this; }
};

// Compiles a word list into lexicon file bytes; a failed compile stops the program with status 1,
// so no later seed is written from a partial lexicon.
std::string Clex(const std::vector<std::string>& words) {
  lexc::CompileOptions options;
  options.language = 0x616d;
  lexc::CompileResult result;
  std::string error;
  if (!lexc::CompileClex(words, options, &result, &error)) {
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", error.c_str());
    std::exit(1);
  }
  return result.bytes;
}

// Making the directories on every call lets any seed function run first, and the truncating open
// makes a rerun replace old seeds instead of appending to them.
void Write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ClexSeeds(const std::filesystem::path& dir) {
  std::vector<std::string> english = {
      "a", "I", "to", "in", "the", "then", "there", "these", "they", "hello", "help", "helper",
      "helping", "helped", "Paris", "NASA", "note", "notes", "noted", "book", "books", "booked",
      "apple", "apples", "Apple", "tea", "teach", "teaches", "teaching", "caf\xe9"};
  // Layout: options byte, 32-bit budget, a zero 16-bit field, the depth as 16 bits (a negative
  // depth would go as two's complement, -1 as FFFF), a fixed 8, the fault byte, the word count,
  // then each word as a text; the caller appends the lexicon with Raw.
  auto header = [](uint8_t options, uint32_t budget, int16_t depth,
                   const std::vector<std::string>& words, uint8_t fault = 0) {
    Bytes b;
    b.Byte(options).U32(budget).U16(0).U16(static_cast<uint16_t>(depth)).Byte(8).Byte(fault);
    b.Byte(static_cast<uint8_t>(words.size()));
    for (const std::string& w : words) b.Text(w);
    return b;
  };
  Write(dir, "english", header(0x07, 0, 30, {"helo", "teh", "Apple", "s"}).Raw(Clex(english)).s);
  Write(dir, "english-case-sensitive",
        header(0x19, 64, 100, {"paris", "APPLE", "ing", "ed"}).Raw(Clex(english)).s);
  // One large segment: a jump table is built when it is loaded.
  std::vector<std::string> many;
  // 26 first letters times 5 second letters gives 130 words, "theaaness" through "thezeness", all
  // compiled into one lexicon.
  for (char c = 'a'; c <= 'z'; ++c) {
    for (char d = 'a'; d <= 'e'; ++d) many.push_back(std::string("the") + c + d + "ness");
  }
  Write(dir, "large-segment", header(0x03, 0, 0, {"aa", "zz", "m"}).Raw(Clex(many)).s);
  // Hand-made: magic, width, an index of one short word and one segment,
  // data, and an unknown section; no language, no suffixes.
  Bytes file;
  file.U32(0x57000501).U32(2).U32(4).U32(1);
  // std::string("ab\0", 3) keeps the NUL as a third byte; built from the bare literal, the string
  // would stop before it.
  file.U32(4).U32(4 + 22).U32(2).Raw(std::string("ab\0", 3)).U32(0).U32(0);
  file.Raw("cat").U32(0).U32(7);
  file.U32(9).U32(2).U16(0xFFFF);
  // The length 5 likewise keeps all three leading NULs and the trailing one.
  file.U32(5).U32(7).Raw(std::string("\0\0\0s\0", 5)).U16(0);
  Write(dir, "hand-made", header(0x01, 7, 50, {"s", "", "ab"}).Raw(file.s).s);
  // The third allocation of each open fails, then the second segment read.
  Write(dir, "failing-allocation",
        header(0x07, 0, 100, {"hello"}, 0x03).Raw(Clex(english)).s);
  Write(dir, "failing-read", header(0x07, 0, 100, {"tea"}, 0x22).Raw(Clex(english)).s);
  // Plain word-list text in place of compiled bytes, so the reader meets input that no compile
  // produced.
  Write(dir, "not-a-lexicon", header(0x00, 0, 0, {"word"}).Raw("#LID 1033\r\nword\r\n").s);
}

void TlexSeeds(const std::filesystem::path& dir) {
  // Layout: the file size as 16 bits, a copies byte, then the file itself; the 3,277-byte file of
  // "large-file" gives size bytes 0C CD.
  auto withFile = [](const std::string& file, uint8_t copies = 0) {
    Bytes b;
    b.U16(static_cast<uint16_t>(file.size())).Byte(copies).Raw(file);
    return b;
  };
  // op 0 add: lexicon, word, action, other, update
  Bytes header = withFile("#LID 1033\r\nteh\tAthe\r\nfoo\r\n# a comment\r\n\r\nParis\ti\r\n");
  // Following the op 0 comment: lexicon 0, word "recieve", action 2, other "receive", update 1.
  header.Byte(0).Byte(0).Text("recieve").Byte(2).Text("receive").Byte(1);
  header.Byte(1).Byte(1).Byte(20);
  header.Byte(0).Byte(1).Text("hello").Byte(0).Text("").Byte(0);
  header.Byte(0).Byte(1).Text("world").Byte(1).Text("").Byte(1);
  header.Byte(4).Text("teh").Byte(5).Text("tha").Byte(6);
  header.Byte(6).Byte(0x1B).Byte(4).Text("Teh's");
  header.Byte(3).Byte(0).Byte(2).Byte(1).Byte(1).Byte(0);
  Write(dir, "header-layout", header.s);

  // Every line ending in one file: LF, CR LF, a lone CR, and none on the last line.
  Bytes plain = withFile("zebra\napple\r\nmango\rkiwi");
  plain.Byte(0).Byte(0).Text("banana").Byte(2).Text("split").Byte(1);
  // The text given after byte 7 is itself a list file, with a different "#LID" line and a
  // tab-separated entry.
  plain.Byte(7).Text("#LID 2057\r\nother\tcthing\r\n");
  plain.Byte(0).Byte(1).Text("cherry").Byte(4).Text("").Byte(1);
  // These words carry the file's own markers: a leading '#' as in "# a comment" and a tab as
  // between "teh" and "Athe".
  plain.Byte(0).Byte(0).Text("#bad").Byte(0).Text("").Byte(1);
  plain.Byte(0).Byte(0).Text("tab\tword").Byte(0).Text("").Byte(1);
  Write(dir, "plain-list", plain.s);

  std::string longLine(200, 'x');
  // A 200-byte word and other, a tab with nothing after it, a line with two tabs, a "#LID" with no
  // number, and a NUL inside a line, kept by the explicit length 10.
  Bytes odd = withFile("#LID\r\n" + longLine + "\tA" + longLine + "\r\na\t\r\nb\tq\tz\r\n" +
                       std::string("nul\0byte\r\n", 10));
  odd.Byte(0).Byte(0).Text(std::string(70, 'w')).Byte(2).Text(std::string(70, 'o')).Byte(1);
  odd.Byte(2).Byte(1).Byte(1).Byte(0).Byte(0);
  Write(dir, "odd-lines", odd.s);

  // 7 copies of 3,277 bytes: lines cross the 16 KB buffers, and the CR that
  // ends the fifth copy is the last byte of the first buffer (5 * 3277 =
  // 16384 + 1), its LF the first of the next.
  std::string lines = "#LID 1033\r\n";
  // The header is 11 bytes and each "wordNNNN\r\n" line is 10, so the loop stops after 326 lines
  // at 3,271 bytes; resize pads four 'x' onto a new line, and the CR LF added below brings one
  // copy to 3,277.
  for (int i = 0; lines.size() < 3265; ++i) lines += "word" + std::to_string(1000 + i) + "\r\n";
  lines.resize(3275, 'x');
  Bytes large = withFile(lines + "\r\n", 6);
  large.Byte(0).Byte(0).Text("new").Byte(0).Text("").Byte(1).Byte(3).Byte(1);
  Write(dir, "large-file", large.s);

  // op 8: the first write of the next rewrite fails, then its rename.
  Bytes faults = withFile("#LID 1033\r\nkeep\r\n");
  faults.Byte(8).Byte(3).Byte(0).Byte(0).Byte(0).Text("lost").Byte(0).Text("").Byte(1);
  faults.Byte(8).Byte(4).Byte(0).Byte(0).Byte(0).Text("lost").Byte(0).Text("").Byte(1);
  faults.Byte(8).Byte(5).Byte(0).Byte(8).Byte(9).Byte(0).Byte(0).Text("kept").Byte(0).Text("")
      .Byte(1);
  Write(dir, "failing-rewrite", faults.s);

  // A zero-length file: the size field is 00 00 and the records follow straight after the copies
  // byte.
  Bytes empty = withFile("");
  empty.Byte(0).Byte(0).Text("first").Byte(0).Text("").Byte(1).Byte(3).Byte(0);
  Write(dir, "empty-file", empty.s);
}

void WordCheckSeeds(const std::filesystem::path& dir) {
  // Layout of one entry: lexicon byte, word text, action byte, other text.
  auto entry = [](Bytes& b, uint8_t lexicon, const std::string& word, uint8_t action,
                  const std::string& other) {
    b.Byte(lexicon).Text(word).Byte(action).Text(other);
  };
  // Layout of one word to check: the word text, then the two size bytes passed in.
  auto word = [](Bytes& b, const std::string& w, uint8_t otherSize, uint8_t room) {
    b.Text(w).Byte(otherSize).Byte(room);
  };
  // Actions by index into i e A a C c; lexicon 2 takes the byte itself.
  Bytes b;
  // The header's last byte counts the entries that follow it: 7 here, 2 in "every-option" and 0 in
  // "no-option".
  b.U32(0x38680).U16(30).Byte(10).Byte(0x01).Byte(7);
  // Index 2 picks 'A'; below, 5 picks 'c', 1 picks 'e' and 3 picks 'a'.
  entry(b, 0, "teh", 2, "the");
  entry(b, 1, "recieve", 5, "receive");
  entry(b, 0, "hello", 1, "");
  entry(b, 1, "wierd", 3, "weird");
  entry(b, 2, "colour", 'C', "color");
  // 'z' is none of the six action letters and 0 is a zero byte, so lexicon 2 also gets actions
  // outside the list.
  entry(b, 2, "odd", 'z', "");
  entry(b, 2, "none", 0, "");
  for (const char* w : {"teh", "Teh", "TEH", "teh's", "hello-book", "hello-bok", "notebook",
                        "paris", "McDonald", "abc1", "recieve", "colour", "odd", "none", "inthe"}) {
    word(b, w, 64, 0);
  }
  Write(dir, "actions", b.s);

  Bytes all;
  // Every bit set in the 32-bit field, against 0 in "no-option".
  all.U32(0xFFFFFFFF).U16(100).Byte(40).Byte(0x06).Byte(2);
  entry(all, 0, "alot", 4, "a lot");
  entry(all, 2, "xqk.zzq", 'i', "");
  for (const char* w : {"ALOT", "Alot", "xqk.zzq", "U.S.A.", "e.g.", "XYZZY'S", "don't",
                        "well-known", "Hello's", "1234", "---", "caf\xc9"}) {
    word(all, w, 8, 1);
  }
  Write(dir, "every-option", all.s);

  Bytes none;
  none.U32(0).U16(0x8000).Byte(0x80).Byte(0x03).Byte(0);
  // An 80-byte word with a one-byte other size.
  word(none, std::string(80, 'a'), 1, 2);
  word(none, "heLLo", 0, 5);
  Write(dir, "no-option", none.s);
}

void BlockSeeds(const std::filesystem::path& dir) {
  // Layout: 32-bit options, copy byte, 16-bit room, 16-bit text size, then the text.
  auto text = [](uint32_t options, uint8_t copy, uint16_t room, const std::string& t) {
    Bytes b;
    b.U32(options).Byte(copy).U16(room).U16(static_cast<uint16_t>(t.size())).Raw(t);
    return b;
  };
  // op 0 check (word size, other size), 1 next, 2 replace (text), 3 delete
  // (size), 4 read (size), 5 options (4 bytes)
  Bytes b = text(0x38780, 0, 64,
                 "Teh quick brown fox jumps over the the lazy dog. I recieve e-mail at "
                 "x.y@example.com, don't I? McDonald's 123abc well-known\r\nNASA's iPhone.");
  // Six checks with both sizes 64, each followed by op 1.
  for (int i = 0; i < 6; ++i) b.Byte(0).Byte(64).Byte(64).Byte(1);
  // Replace with "slow", check with sizes 8 and 8, delete 20, read 3.
  b.Byte(2).Text("slow").Byte(0).Byte(8).Byte(8).Byte(3).Byte(20).Byte(4).Byte(3);
  // Op 5 sets every option bit, then a check with both sizes 0.
  b.Byte(2).Text("a-very-long-replacement").Byte(5).U32(0xFFFFFFFF).Byte(0).Byte(0).Byte(0);
  Write(dir, "sentence", b.s);

  Bytes tight = text(0x38680, 1, 0, "teh teh teh");
  // Check with sizes 4 and 2, replace with "there", delete 128 from an 11-byte text, next, then
  // check with sizes 64 and 0.
  tight.Byte(0).Byte(4).Byte(2).Byte(2).Text("there").Byte(3).Byte(0x80).Byte(1).Byte(0).Byte(64)
      .Byte(0);
  Write(dir, "no-room", tight.s);

  // sizeof minus one drops only the terminator, so the leading NUL stays in the text.
  static const char kOdd[] = "\0\x92s'-.--..\xe9\xff\x85 a'b'c 1.2.3 -x- ''";
  Write(dir, "odd-bytes",
        text(0x7FFFF, 1, 10, std::string(kOdd, sizeof kOdd - 1))
            .Byte(0).Byte(1).Byte(0).Byte(4).Byte(0).Byte(3).Byte(1).Byte(1).Byte(0).Byte(255)
            .Byte(255).s);
  // On an empty text: a check with sizes 10 and 10, then a delete of 5.
  Write(dir, "empty", text(0, 0, 0, "").Byte(0).Byte(10).Byte(10).Byte(3).Byte(5).s);
}

void OptionsFileSeeds(const std::filesystem::path& dir) {
  // Lines in the " = " and CR LF form that the options target's SortedLines expects, with an
  // unknown key and an empty dictionary value.
  Write(dir, "saved",
        "TALV_LANGUAGE_OPT = 24941\r\nTALV_IGNORE_DOMAIN_NAMES_OPT = 0\r\n"
        "TALV_SUGGEST_PHONETIC_OPT = 1\r\nTALV_CASE_SENSITIVE_OPT = 1\r\n"
        "OPEN_LANG_DICT = english.clx\r\nOPEN_USER_DICT1 = user.tlx\r\nOPEN_USER_DICT2 = \r\n"
        "MY_OWN_KEY = some text\r\n");
  // Two blanks before '=', 4,294,967,296 (one past the 32-bit range), an empty key, two numbers,
  // an empty value, non-ASCII bytes, one file named by two dictionary keys, and a last line with
  // no line end.
  Write(dir, "odd-lines",
        "A  = -12\nB = 4294967296\r\n = x\r\nC = 1 2\r\nD =\r\nE = \xe9t\xe9\r\n"
        "OPEN_USER_DICT1 = user.tlx\r\nOPEN_USER_DICT3 = user.tlx\r\nF = last");
  Write(dir, "empty", "");
}

void HostValuesSeeds(const std::filesystem::path& dir) {
  // Each command with its usual parameter count ("3": a count from the
  // input) and texts from the target's table.
  static const int kCounts[] = {0, 2, 1, 1, 1, 1, 2, 3, 1, 0, 0, 1, 1, 2, 3,
                                0, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 3};
  Bytes every;
  for (int command = 1; command <= 30; ++command) {
    every.Byte(0).Byte(static_cast<uint8_t>(command)).Byte(3).Byte(static_cast<uint8_t>(kCounts[command]));
    // The second byte is i + command, so command 5 gets 5 through 10 and no two commands share the
    // same six pairs.
    for (int i = 0; i < 6; ++i) every.Byte(4).Byte(static_cast<uint8_t>(i + command));
  }
  Write(dir, "every-command", every.s);
  Write(dir, "describe-mark-restart",
        Bytes().Byte(13).Byte(7).Byte(5).Byte(14).Byte(15).Byte(13).Byte(31).Byte(5).Byte(0)
            .Byte(0xff).U32(0x10001).s);
  Bytes text;
  text.Byte(0).Byte(26).Byte(3).Byte(2).Byte(2).Byte(4).Byte(0).Byte(0).Byte(0);
  // The text is exactly 40 bytes: 12 for the first sentence, 24 for the second, 2 for CR LF and 2
  // for "No".
  text.Byte(0).Byte(5).Byte(3).Byte(1).Byte(1).U16(40).Raw("Teh cat sat. On teh mat the the dog.\r\nNo");
  for (int i = 0; i < 4; ++i) text.Byte(0).Byte(7).Byte(3).Byte(3).Byte(4).Byte(1);
  Write(dir, "text", text.s);
}

void BlockCommandsSeeds(const std::filesystem::path& dir) {
  // Layout: flags byte, tried byte, 16-bit size, then the text.
  auto text = [](uint8_t flags, uint8_t tried, const std::string& t) {
    return Bytes().Byte(flags).Byte(tried).U16(static_cast<uint16_t>(t.size())).Raw(t);
  };
  const std::string sentences =
      "Teh cat sat on teh mat. I recieve xyzzy the the dog.\r\nAnother line here! And more";
  Bytes all = text(0x0f, 0, sentences);
  // "A new one. And" is the 14 bytes that its U16 announces.
  all.Byte(0).Byte(2).Text("the").Byte(0).Byte(1).Text("cat").Byte(0).Byte(3).Byte(0).Byte(4)
      .Byte(0).Byte(5).Byte(6).Byte(7).U16(14).Raw("A new one. And").Byte(0).Byte(8).Byte(0);
  Write(dir, "every-operation", all.s);
  Write(dir, "busy-text", text(0x0f, 4, "Teh cat. teh dog.").Byte(0).Byte(1).Text("the").s);
  Write(dir, "no-handler", text(0x04, 0, sentences).Byte(0).Byte(1).Text("The").Byte(0).Byte(5).s);
  std::string odd = "\x00\xff\r\r\n\x01 x. . .";
  odd += std::string(1100, 'a');
  // A 1,030-byte text of 'b' after its matching 16-bit size.
  Write(dir, "odd-bytes", text(0x0d, 6, odd).Byte(0).Byte(7).U16(1030).Raw(std::string(1030, 'b')).Byte(0).s);
}

void CliTextSeeds(const std::filesystem::path& dir) {
  Write(dir, "accents", "H\xc3\xa9llo w\xc3\xb6rld. Teh caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve\r\n");
  Write(dir, "outside-the-code-page", "\xf0\x9f\x98\x80 \xe4\xb8\xad\xe6\x96\x87 \xce\xb1\xce\xb2 word\n");
  // Bytes that are never UTF-8, an overlong form, an encoded surrogate, a value above the Unicode
  // range and a sequence cut short.
  Write(dir, "invalid", "\xff\xfe \xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82 \x01 end");
  // One 2,100-byte word ends the first sentence.
  Write(dir, "long-sentence", std::string(2100, 'w') + ". Next one.");
  Write(dir, "tex", "\\usepackage[utf8]{inputenc}\n\\begin{equation} x\n\\end{equation} $a$ \\verb|x| "
                    "\\cite{k} 100\\% % c\nhttp://a.b/c x@y.z\n");
  Write(dir, "html", "<p class=\"x\" alt='a &amp; b'>caf&eacute; &#233;&#x41;</p><!-- c\n--> "
                     "<script>x\n</script><style>y</style>\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Any other argument count prints the usage and returns 2 without writing anything.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  // Each target gets a subdirectory named after it.
  ClexSeeds(dir / "clex_file_fuzz");
  TlexSeeds(dir / "tlex_file_fuzz");
  WordCheckSeeds(dir / "word_check_fuzz");
  BlockSeeds(dir / "block_fuzz");
  OptionsFileSeeds(dir / "options_file_fuzz");
  HostValuesSeeds(dir / "host_values_fuzz");
  BlockCommandsSeeds(dir / "block_commands_fuzz");
  CliTextSeeds(dir / "cli_text_fuzz");
  return 0;
}
