// Fuzz target: compressed lexicon files, read through TALV_OpenLex and then
// searched by word checks and suggestions that load their segments.
//
// Input:
//   offset  size  meaning
//   0       1     options: bit 0 case-sensitive, bit 1 typographical and bit 2
//                 phonetic suggestions, bit 3 split-word suggestions, bit 4
//                 strip possessives
//   1       4     a memory budget, tried as it stands (big-endian)
//   5       2     a budget above the largest segment by this much
//   7       2     depth of the suggestion searches (signed)
//   9       1     capacity of the suggestion lists
//   10      1     a failure: bits 0-3 n (0: none), bits 4-6 the operation;
//                 before each open, the n-th coming allocation, file open,
//                 read or seek is made to fail
//   11      1     number of words (at most kMaxWords are taken)
//   12      ...   the words, each a length byte and its bytes
//   ...     rest  the lexicon file
//
// The file is opened three times, each time checked with the words, with
// every index key alone and followed by each word, and searched for
// suggestions, once at full depth so that every segment is loaded: without a
// budget, with the input's budget (usually refused), and with a budget just
// above the largest segment, so that segments are evicted all the time.
// Then, with no failure armed, every word the segments hold, as the
// suggestion walk decodes them, must be found by a lookup, with case and
// without: the lookup takes its own shortcuts through a segment (prefix
// counts, jump tables), which must never miss a word. A failed open or load
// must leave nothing allocated (the leak checker sees it) and the lexicon
// usable.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/session.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/word_probe.h"
#include "lexicon/lex_slot.h"
#include "platform/fault.h"
#include "tirvak/talv.h"

namespace {

using tirvak_fuzz::FuzzInput;
using tirvak_fuzz::ProbeCheckWord;
using tirvak_fuzz::ProbeSuggest;
using tirvak_fuzz::SuggestRoom;

constexpr std::size_t kMaxWords = 8;
// Index keys tried per open, each with every word: enough to reach many
// segments of a small file without making one input slow.
constexpr uint32_t kMaxKeys = 48;

struct Plan {
  uint8_t options;
  uint8_t fault;
  uint32_t budget;
  uint16_t budgetSlack;
  int16_t depth;
  int16_t capacity;
  std::vector<std::string> words;
};

const CLex* OpenedLexicon(int16_t session, int16_t lexId) {
  const LexSlot* slot = sessionTable[session]->lexicons[lexId];
  return slot->kind == kLexKindCompressed ? &slot->compressed : nullptr;
}

uint32_t LargestSegment(const CLex* lex) {
  uint32_t largest = 0;
  for (uint32_t i = 0; i < lex->count; ++i) {
    if (lex->segments[i]->key[2] != 0) largest = std::max(largest, lex->segments[i]->size);
  }
  return largest;
}

void Search(const tirvak_fuzz::FuzzSession& session, int16_t lexId, const Plan& plan) {
  int16_t s = session.id();
  std::vector<std::string> keys;
  if (const CLex* lex = OpenedLexicon(s, lexId)) {
    for (uint32_t i = 0; i < lex->count && i < kMaxKeys; ++i) {
      const uint8_t* key = lex->segments[i]->key;
      keys.emplace_back(reinterpret_cast<const char*>(key), key[1] == 0 ? 1 : key[2] == 0 ? 2 : 3);
    }
  }
  for (const std::string& word : plan.words) ProbeCheckWord(s, word, 64);
  for (const std::string& key : keys) {
    ProbeCheckWord(s, key, 64);
    for (const std::string& word : plan.words) ProbeCheckWord(s, key + word, 64);
  }
  std::string first = plan.words.empty() ? (keys.empty() ? "abc" : keys[0]) : plan.words[0];
  ProbeSuggest(s, first, plan.depth, plan.capacity, SuggestRoom::kAlwaysEnough, 0);
  ProbeSuggest(s, first, 100, plan.capacity, SuggestRoom::kAlwaysEnough, 0);
}

// Words decoded from the segments, at most kMaxDecodedWords.
constexpr std::size_t kMaxDecodedWords = 512;

int16_t CollectWord(const char*, const char* candidate, void* context) {
  auto* words = static_cast<std::vector<std::string>*>(context);
  if (words->size() >= kMaxDecodedWords) return -1;
  words->emplace_back(candidate);
  return 1;
}

// Every stored word is found, whatever the segments around it.
void ExpectEveryWordFound(CLex* lex) {
  std::vector<std::string> words;
  for (uint32_t i = 0; i < lex->count && words.size() < kMaxDecodedWords; ++i) {
    CLexSegment* segment = lex->segments[i];
    if (segment->key[2] == 0) {
      words.emplace_back(reinterpret_cast<const char*>(segment->key), segment->key[1] == 0 ? 1 : 2);
      continue;
    }
    if (loadSeg(lex, segment) == 0) CLex_Scan(lex, segment, "", CollectWord, &words);
  }
  for (const std::string& word : words) {
    FUZZ_CHECK(CLex_Find(lex, word.c_str(), true) == kCLexFound);
    FUZZ_CHECK(CLex_Find(lex, word.c_str(), false) == kCLexFound);
  }
}

void ArmFault(uint8_t fault) {
  constexpr PlatformOp kOps[] = {PlatformOp::kAlloc, PlatformOp::kOpen, PlatformOp::kRead,
                                 PlatformOp::kSeek};
  int nth = fault & 0x0F;
  if (nth != 0) PlatformFaultArm(kOps[(fault >> 4) % std::size(kOps)], nth);
}

void OpenAndSearch(const std::string& path, uint32_t budget, const Plan& plan) {
  tirvak_fuzz::FuzzSession session;
  ArmFault(plan.fault);
  uint32_t options = TALV_REPORT_SPELLING_OPT;
  if (plan.options & 0x01) options |= TALV_CASE_SENSITIVE_OPT | TALV_REPORT_UNCAPPED_OPT;
  if (plan.options & 0x02) options |= TALV_SUGGEST_TYPOGRAPHICAL_OPT;
  if (plan.options & 0x04) options |= TALV_SUGGEST_PHONETIC_OPT;
  if (plan.options & 0x08) options |= TALV_SUGGEST_SPLIT_WORDS_OPT | TALV_SPLIT_WORDS_OPT;
  if (plan.options & 0x10) options |= TALV_STRIP_POSSESSIVES_OPT;
  session.SetOptions(options);
  int16_t lexId = TALV_OpenLex(session.id(), path.c_str(), budget);
  if (lexId < 0) {
    PlatformFaultClearAll();
    return;
  }
  FUZZ_CHECK(lexId == 0);
  int16_t kind = -1;
  FUZZ_CHECK(TALV_GetLexInfo(session.id(), lexId, nullptr, &kind, nullptr, nullptr) == 0);
  FUZZ_CHECK(kind == kLexKindCompressed || kind == kLexKindText);
  Search(session, lexId, plan);
  PlatformFaultClearAll();
  if (kind == kLexKindCompressed) {
    ExpectEveryWordFound(&sessionTable[session.id()]->lexicons[lexId]->compressed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool quiet = (tirvak_fuzz::QuietLog(), true);
  (void)quiet;
  FuzzInput input(data, size);
  Plan plan;
  plan.options = input.TakeByte();
  plan.budget = input.TakeU32();
  plan.budgetSlack = input.TakeU16();
  plan.depth = static_cast<int16_t>(input.TakeU16());
  plan.capacity = input.TakeByte();
  plan.fault = input.TakeByte();
  std::size_t words = input.TakeByte();
  for (std::size_t i = 0; i < words && i < kMaxWords; ++i) plan.words.push_back(input.TakeText());
  std::string path = tirvak_fuzz::ScratchPath("lexicon.clx");
  tirvak_fuzz::WriteScratchFile(path, input.TakeRest());

  OpenAndSearch(path, 0, plan);
  OpenAndSearch(path, plan.budget, plan);
  // The largest segment, learnt from an open without a budget.
  uint32_t largest = 0;
  {
    tirvak_fuzz::FuzzSession session;
    int16_t lexId = TALV_OpenLex(session.id(), path.c_str(), 0);
    if (lexId >= 0) {
      if (const CLex* lex = OpenedLexicon(session.id(), lexId)) largest = LargestSegment(lex);
    }
  }
  if (largest > 0) OpenAndSearch(path, largest + plan.budgetSlack % (largest + 1), plan);
  return 0;
}
