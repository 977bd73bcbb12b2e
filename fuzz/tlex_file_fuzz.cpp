// Fuzz target: text lexicon files (user dictionaries), read through
// TALV_OpenLex and changed through the engine's lexicon operations.
//
// Input:
//   offset  size  meaning
//   0       2     n, the length of the file's piece (big-endian; cut to what
//                 remains)
//   2       1     r: the file is the piece 1 + r % 8 times over, so that
//                 files pass the 16 KB of the line reader's and writer's
//                 buffers
//   3       n     the piece's bytes
//   3 + n   ...   operations, each an operation byte and its arguments:
//     op % 9 = 0  add: lexicon byte, word text, action byte, other word text,
//                 update byte (bit 0 rewrites the file)
//              1  read back with TALV_GetLex: lexicon byte, room byte
//              2  clear: lexicon byte
//              3  close and open again: lexicon byte
//              4  check a word: word text
//              5  suggest: word text, capacity byte
//              6  options: option byte
//              7  another process rewrites the file: text
//              8  a system call fails: operation byte, n byte (the n-th
//                 coming call of that file operation fails, 1 to 8)
//   (a text is a length byte and its bytes)
//
// First, the file opened with its lines searched in place (as TALV_OpenLex
// opens it) must answer every lookup, case-blind or exact, and every
// suggestion walk as the file read into a table does, and copy out the same
// entries.
//
// Two lexicons are open on the same file, as two processes would have it.
// After every operation that writes the file, the file read afresh must hold
// exactly the list in memory; after an add, that is the file as it was, or
// when no other lexicon wrote it since, the list as it was in memory (with
// the adds that did not rewrite), with the word's entry put in: the merge
// loses nothing another lexicon wrote, and no temporary file is left (one that a
// failed removal left is swept by the next rewrite); an operation that
// fails, also when a system call failed under it, must leave the file's
// bytes as they were.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "engine/session.h"
#include "engine/char_class.h"
#include "engine/word_form.h"
#include "fuzz/word_probe.h"
#include "lexicon/tlex.h"
#include "lexicon/tlex_file.h"
#include "platform/fault.h"
#include "tirvak/talv.h"

namespace {

using tirvak_fuzz::FuzzInput;

constexpr int kMaxOperations = 24;
constexpr int kLexicons = 2;

// The actions TALV_AddToLex knows, and one it must refuse.
constexpr uint8_t kActions[] = {'i', 'e', 'A', 'a', 'C', 'c', 'x'};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A lexicon's entries as TALV_GetLex copies them out, one string each
// ("word<TAB>action string"); checks the copy against the size the engine
// reports, and that one byte less is refused.
std::vector<std::string> Entries(int16_t session, int16_t lexId) {
  uint32_t size = 0;
  int16_t kind = -1;
  FUZZ_CHECK(TALV_GetLexInfo(session, lexId, &size, &kind, nullptr, nullptr) == 0);
  if (kind != 1) return {};
  FUZZ_CHECK(size >= 1);
  std::unique_ptr<char[]> buffer(new char[size]);
  int32_t count = TALV_GetLex(session, lexId, buffer.get(), size);
  FUZZ_CHECK(count >= 0);
  std::vector<std::string> entries;
  uint32_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    FUZZ_CHECK(at < size);
    std::string entry(buffer.get() + at);
    FUZZ_CHECK(entry.find('\t') != std::string::npos);
    entries.push_back(entry);
    at += static_cast<uint32_t>(entry.size()) + 1;
  }
  FUZZ_CHECK(at + 1 == size && buffer[at] == '\0');
  std::unique_ptr<char[]> short_(new char[size - 1 + 1]);
  if (size > 1) FUZZ_CHECK(TALV_GetLex(session, lexId, short_.get(), size - 1) == ERR_BUFFER_TOO_SMALL);
  return entries;
}

// What the file holds when it is opened afresh, in a session of its own.
std::vector<std::string> EntriesOfFile(const std::string& path) {
  tirvak_fuzz::FuzzSession reader;
  int16_t lexId = TALV_OpenLex(reader.id(), path.c_str(), 0);
  FUZZ_CHECK(lexId >= 0);
  return Entries(reader.id(), lexId);
}

// A bare word list keeps only the words: every entry reads back as 'i', and
// an empty word would be an empty line, which reading passes over.
std::vector<std::string> AsPlainList(const std::vector<std::string>& entries) {
  std::vector<std::string> words;
  for (const std::string& entry : entries) {
    std::string word = entry.substr(0, entry.find('\t'));
    if (!word.empty()) words.push_back(word + "\ti");
  }
  return words;
}

bool IsPlainList(const std::string& fileBytes) { return fileBytes.empty() || fileBytes[0] != '#'; }

// The file operations a fault may hit.
constexpr PlatformOp kFaultOps[] = {
    PlatformOp::kOpen,   PlatformOp::kCreate,     PlatformOp::kRead, PlatformOp::kWrite,
    PlatformOp::kRename, PlatformOp::kRemove,     PlatformOp::kLock, PlatformOp::kStat,
    PlatformOp::kSeek,   PlatformOp::kCreateTemp,
};

// No temporary file of a rewrite is left in the directory.
bool NoTempFile(const std::string& path) {
  std::string dir = path.substr(0, path.rfind('/'));
  std::string prefix = path.substr(dir.size() + 1) + ".tmp-";
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    if (item.path().filename().string().rfind(prefix, 0) == 0) return false;
  }
  return true;
}

void CollectVisit(const char* word, const char* action, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(std::string(word) + "\t" + action);
}

std::string CopiedOut(const TLex* lex) {
  uint32_t size = 0;
  FUZZ_CHECK(TLex_GetSize(lex, &size) == 0);
  std::string buffer(size, '\x7f');
  return TLex_Get(lex, buffer.data(), size) < 0 ? std::string("error") : buffer;
}

// The lexicon kept as lines answers as the table; probes are the words of
// the file's first lines and their case variants.
void CompareLinesWithTable(const std::string& path, const std::string& bytes) {
  TLex table{};
  TLex lines{};
  int16_t tableOpened = TLex_Open(path.c_str(), &table);
  FUZZ_CHECK(TLex_OpenLazy(path.c_str(), &lines) == tableOpened);
  if (tableOpened == 0) {
    std::vector<std::string> probes = {"", "a", "A"};
    std::size_t at = 0;
    while (at < bytes.size() && probes.size() < 40) {
      std::size_t end = bytes.find_first_of("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      std::string word = bytes.substr(at, end - at);
      word = word.substr(0, word.find('\t'));
      word = word.substr(0, word.find('\0')).substr(0, 63);
      probes.push_back(word);
      std::string upper = word;
      for (char& c : upper) c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
      probes.push_back(upper);
      if (!word.empty()) probes.push_back(word.substr(0, word.size() - 1));
      at = end + 1;
    }
    for (const std::string& probe : probes) {
      for (int16_t exact : {1, 0}) {
        char fromTable[64] = "?";
        char fromLines[64] = "?";
        FUZZ_CHECK(TLex_Find(&lines, probe.c_str(), exact, fromLines, sizeof fromLines) ==
                   TLex_Find(&table, probe.c_str(), exact, fromTable, sizeof fromTable));
        FUZZ_CHECK(std::string(fromLines) == fromTable);
      }
      std::vector<std::string> fromTable;
      std::vector<std::string> fromLines;
      TLex_VisitSuggestEntries(&table, probe.c_str(), CollectVisit, &fromTable);
      TLex_VisitSuggestEntries(&lines, probe.c_str(), CollectVisit, &fromLines);
      FUZZ_CHECK(fromTable == fromLines);
    }
    FUZZ_CHECK(lines.language == table.language && lines.plainList == table.plainList);
    FUZZ_CHECK(CopiedOut(&lines) == CopiedOut(&table));
  }
  TLex_Close(&table);
  TLex_Close(&lines);
}

class Run {
 public:
  explicit Run(const std::string& path) : path_(path) {
    for (int i = 0; i < kLexicons; ++i) ids_[i] = TALV_OpenLex(session_.id(), path.c_str(), 0);
  }

  void Do(FuzzInput& input) {
    uint8_t op = input.TakeByte();
    switch (op % 9) {
      case 0: Add(input); break;
      case 1: ReadBack(input); break;
      case 2: Clear(input); break;
      case 3: Reopen(input); break;
      case 4: tirvak_fuzz::ProbeCheckWord(session_.id(), input.TakeText(), 64); break;
      case 5: {
        std::string word = input.TakeText();
        tirvak_fuzz::ProbeSuggest(session_.id(), word, 100, input.TakeByte() % 16,
                                  tirvak_fuzz::SuggestRoom::kAlwaysEnough, 0);
        break;
      }
      case 6: SetOptions(input.TakeByte()); break;
      case 7: tirvak_fuzz::WriteScratchFile(path_, input.TakeText()); break;
      case 8: {
        PlatformOp which = kFaultOps[input.TakeByte() % std::size(kFaultOps)];
        PlatformFaultArm(which, 1 + input.TakeByte() % 8);
        break;
      }
    }
  }

 private:
  int16_t Lexicon(FuzzInput& input) { return ids_[input.TakeByte() % kLexicons]; }

  // The file, read afresh, holds what the lexicon holds in memory. Faults
  // not yet hit are disarmed: the check reads through the same layer.
  void ExpectFileHolds(int16_t lexId) {
    PlatformFaultClearAll();
    FUZZ_CHECK(NoTempFile(path_));
    std::vector<std::string> memory = Entries(session_.id(), lexId);
    std::vector<std::string> file = EntriesOfFile(path_);
    if (IsPlainList(ReadWhole(path_))) {
      FUZZ_CHECK(AsPlainList(memory) == file);
    } else {
      FUZZ_CHECK(memory == file);
    }
  }

  // The file's entries with word's entry set as an add sets it: the first
  // entry of exactly the word (as the add normalises it) takes the action
  // and other word, or a new entry goes before the entries not below it.
  std::vector<std::string> WithEntryPut(std::vector<std::string> entries, const std::string& word,
                                        int16_t action, const char* other) {
    char normal[64];
    NormalizeWord(word.c_str(), sessionTable[session_.id()]->options, normal);
    std::string actionString(1, static_cast<char>(action));
    if (other != nullptr) actionString += std::string(other).substr(0, 63);
    for (std::string& entry : entries) {
      if (entry.substr(0, entry.find('\t')) == normal) {
        entry = std::string(normal) + "\t" + actionString;
        return entries;
      }
    }
    auto place = entries.begin();
    while (place != entries.end() && place->substr(0, place->find('\t')) < normal) ++place;
    entries.insert(place, std::string(normal) + "\t" + actionString);
    return entries;
  }

  void Add(FuzzInput& input) {
    int16_t lexId = Lexicon(input);
    std::string word = input.TakeText();
    uint8_t action = input.TakeByte();
    std::string other = input.TakeText();
    uint8_t update = input.TakeByte();
    int16_t code = kActions[action % sizeof kActions];
    bool rewrite = (update & 1) != 0;
    // The high byte of updateFile does not count.
    int16_t updateFile = static_cast<int16_t>((update & 0xFE) << 7 | (rewrite ? 1 : 0));
    std::string before = ReadWhole(path_);
    const char* otherWord = (action & 0x80) != 0 ? nullptr : other.c_str();
    // What the file holds before, read with no fault armed; the faults wait.
    std::vector<std::string> fileBefore;
    std::vector<std::string> memoryBefore;
    bool textFile = false;
    if (rewrite && lexId >= 0) {
      memoryBefore = Entries(session_.id(), lexId);
      tirvak_fuzz::FaultPause pause;
      tirvak_fuzz::FuzzSession reader;
      int16_t id = TALV_OpenLex(reader.id(), path_.c_str(), 0);
      int16_t kind = -1;
      if (id >= 0) TALV_GetLexInfo(reader.id(), id, nullptr, &kind, nullptr, nullptr);
      textFile = kind == 1;
      if (textFile) fileBefore = Entries(reader.id(), id);
    }
    int16_t rc = TALV_AddToLex(session_.id(), lexId, word.c_str(), code, otherWord, updateFile);
    if (lexId < 0) {
      FUZZ_CHECK(rc == ERR_BAD_LEXICON);
      return;
    }
    if (rc < 0 || !rewrite) {
      FUZZ_CHECK(ReadWhole(path_) == before);
      return;
    }
    ExpectFileHolds(lexId);
    if (textFile) {
      std::vector<std::string> fromFile = WithEntryPut(fileBefore, word, code, otherWord);
      std::vector<std::string> fromMemory = WithEntryPut(memoryBefore, word, code, otherWord);
      std::vector<std::string> after = EntriesOfFile(path_);
      if (IsPlainList(ReadWhole(path_))) {
        fromFile = AsPlainList(fromFile);
        fromMemory = AsPlainList(fromMemory);
      }
      FUZZ_CHECK(after == fromFile || after == fromMemory);
    }
  }

  void ReadBack(FuzzInput& input) {
    int16_t lexId = Lexicon(input);
    uint8_t room = input.TakeByte();
    if (lexId < 0) return;
    Entries(session_.id(), lexId);
    // Any other size: an answer that fits, or ERR_BUFFER_TOO_SMALL.
    std::unique_ptr<char[]> buffer(room > 0 ? new char[room] : nullptr);
    int32_t count = TALV_GetLex(session_.id(), lexId, buffer.get(), room);
    FUZZ_CHECK(count >= 0 || count == ERR_BUFFER_TOO_SMALL || count == ERR_UNSUPPORTED);
  }

  void Clear(FuzzInput& input) {
    int16_t lexId = Lexicon(input);
    if (lexId < 0) return;
    std::string before = ReadWhole(path_);
    int16_t rc = TALV_ClearLex(session_.id(), lexId);
    if (rc < 0) {
      FUZZ_CHECK(ReadWhole(path_) == before);
      return;
    }
    PlatformFaultClearAll();
    FUZZ_CHECK(Entries(session_.id(), lexId).empty());
    FUZZ_CHECK(EntriesOfFile(path_).empty());
  }

  void Reopen(FuzzInput& input) {
    int i = input.TakeByte() % kLexicons;
    if (ids_[i] >= 0) FUZZ_CHECK(TALV_CloseLex(session_.id(), ids_[i]) == 0);
    ids_[i] = TALV_OpenLex(session_.id(), path_.c_str(), 0);
  }

  void SetOptions(uint8_t bits) {
    uint32_t options = TALV_REPORT_SPELLING_OPT | TALV_SUGGEST_TYPOGRAPHICAL_OPT;
    if (bits & 0x01) options |= TALV_CASE_SENSITIVE_OPT | TALV_REPORT_UNCAPPED_OPT;
    if (bits & 0x02) options |= TALV_STRIP_POSSESSIVES_OPT;
    if (bits & 0x04) options |= TALV_SUGGEST_PHONETIC_OPT;
    if (bits & 0x08) options |= TALV_SPLIT_WORDS_OPT | TALV_SUGGEST_SPLIT_WORDS_OPT;
    if (bits & 0x10) options |= TALV_SPLIT_HYPHENATED_WORDS_OPT | TALV_SPLIT_CONTRACTED_WORDS_OPT;
    session_.SetOptions(options);
  }

  std::string path_;
  tirvak_fuzz::FuzzSession session_;
  int16_t ids_[kLexicons];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool quiet = (tirvak_fuzz::QuietLog(), true);
  (void)quiet;
  FuzzInput input(data, size);
  std::size_t length = input.TakeU16();
  int copies = 1 + input.TakeByte() % 8;
  std::string path = tirvak_fuzz::ScratchPath("user.tlx");
  {
    std::string piece;
    for (std::size_t i = 0; i < length && input.Remaining() > 0; ++i) {
      piece.push_back(static_cast<char>(input.TakeByte()));
    }
    std::string bytes;
    for (int i = 0; i < copies; ++i) bytes += piece;
    tirvak_fuzz::WriteScratchFile(path, bytes);
    CompareLinesWithTable(path, bytes);
  }
  {
    Run run(path);
    for (int i = 0; i < kMaxOperations && input.Remaining() > 0; ++i) run.Do(input);
  }
  PlatformFaultClearAll();
  tirvak_fuzz::RemoveScratchFile(path);
  return 0;
}
