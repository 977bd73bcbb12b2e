// Fuzz target: words through TALV_CheckWord and TALV_Suggest, under any
// option word, with text lexicons whose entries carry every action code and
// a compressed lexicon, in any slot order.
//
// Input:
//   offset  size  meaning
//   0       4     the option word, any bits (big-endian)
//   4       2     depth of the suggestion searches (signed)
//   6       1     capacity of the suggestion lists (signed)
//   7       1     layout: bits 0-1 the slot of the compressed lexicon among
//                 the three text lexicons, bit 2 open it under a small budget
//   8       1     number of entries (at most kMaxEntries are taken), then each:
//                 lexicon byte (% 3), word text, action byte, other word text
//   ...     ...   words to the end, each: word text, other-word size byte,
//                 suggestion room byte
//   (a text is a length byte and its bytes)
//
// Text lexicons 0 and 1 live in memory and take entries through
// TALV_AddToLex, which knows six actions (any other byte is refused); text
// lexicon 2 is read from a file whose lines carry the action byte as it
// stands, so that lookups meet actions no add can make.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/test_lexicon.h"
#include "fuzz/word_probe.h"
#include "tirvak/talv.h"

namespace {

using tirvak_fuzz::FuzzInput;
using tirvak_fuzz::SuggestRoom;

constexpr std::size_t kMaxEntries = 24;
constexpr int kMaxWords = 16;
constexpr uint8_t kActions[] = {'i', 'e', 'A', 'a', 'C', 'c'};
// Under this budget the test lexicon's segments are loaded and evicted all
// the time; it exceeds the largest of them.
constexpr uint32_t kSmallBudget = 256;

struct Entry {
  int lexicon;
  std::string word;
  uint8_t action;
  std::string other;
};

// A file line holds no line end and no NUL; the reader would split or cut it.
std::string AsLineText(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

void OpenLexicons(const tirvak_fuzz::FuzzSession& session, uint8_t layout,
                  const std::vector<Entry>& entries) {
  int16_t s = session.id();
  int compressedSlot = layout & 3;
  std::string fileBytes = "#LID 24941\r\n";
  for (const Entry& e : entries) {
    if (e.lexicon != 2) continue;
    fileBytes += AsLineText(e.word) + "\t";
    if (e.action != 0) fileBytes += static_cast<char>(e.action) + AsLineText(e.other);
    fileBytes += "\r\n";
  }
  std::string filePath = tirvak_fuzz::ScratchPath("actions.tlx");
  tirvak_fuzz::WriteScratchFile(filePath, fileBytes);

  int16_t textIds[3];
  for (int slot = 0, text = 0; slot < 4; ++slot) {
    if (slot == compressedSlot) {
      uint32_t budget = (layout & 4) != 0 ? kSmallBudget : 0;
      FUZZ_CHECK(TALV_OpenLex(s, tirvak_fuzz::TestLexiconPath().c_str(), budget) == slot);
      continue;
    }
    textIds[text] = text < 2 ? TALV_CreateLex(s, nullptr, 0x7878)
                             : TALV_OpenLex(s, filePath.c_str(), 0);
    FUZZ_CHECK(textIds[text] == slot);
    ++text;
  }
  for (const Entry& e : entries) {
    if (e.lexicon == 2) continue;
    int16_t action = kActions[e.action % sizeof kActions];
    // An action byte with its high bit set adds without an other word.
    const char* other = (e.action & 0x80) != 0 ? nullptr : e.other.c_str();
    int16_t rc = TALV_AddToLex(s, textIds[e.lexicon], e.word.c_str(), action, other, 0);
    // Only a word that is empty once normalised is refused.
    FUZZ_CHECK(rc == 0 || rc == ERR_UNSUPPORTED);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool quiet = (tirvak_fuzz::QuietLog(), true);
  (void)quiet;
  FuzzInput input(data, size);
  uint32_t options = input.TakeU32();
  auto depth = static_cast<int16_t>(input.TakeU16());
  auto capacity = static_cast<int16_t>(static_cast<int8_t>(input.TakeByte()));
  uint8_t layout = input.TakeByte();
  std::vector<Entry> entries;
  std::size_t entryCount = input.TakeByte();
  for (std::size_t i = 0; i < entryCount && i < kMaxEntries; ++i) {
    Entry e;
    e.lexicon = input.TakeByte() % 3;
    e.word = input.TakeText();
    e.action = input.TakeByte();
    e.other = input.TakeText();
    entries.push_back(e);
  }

  tirvak_fuzz::FuzzSession session;
  OpenLexicons(session, layout, entries);
  session.SetOptions(options);
  for (int i = 0; i < kMaxWords && input.Remaining() > 0; ++i) {
    std::string word = input.TakeText();
    uint8_t otherSize = input.TakeByte();
    uint8_t room = input.TakeByte();
    tirvak_fuzz::ProbeCheckWord(session.id(), word, otherSize);
    auto how = static_cast<SuggestRoom>(room % 3);
    tirvak_fuzz::ProbeSuggest(session.id(), word, depth, capacity, how, room);
  }
  return 0;
}
