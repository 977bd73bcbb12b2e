// The walk over a compressed lexicon's words that a suggestion search
// weighs (CLex_SuggestEntriesChosen says what it hands over, and in what
// order), with the visitor a template parameter: a search that weighs
// thousands of candidates a word has its visitor inline.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/letter_bag.h"
#include "engine/limits.h"
#include "lexicon/clex.h"
#include "lexicon/clex_internal.h"
#include "lexicon/clex_spelt_screen.h"

// How many of their first most bytes (at most 63) a and b share, read
// eight at a time: both must be readable up to most rounded up to eight.
inline uint32_t ClexCommonPrefix(const char* a, const char* b, uint32_t most) {
  for (uint32_t n = 0; n < most; n += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + n, sizeof x);
    std::memcpy(&y, b + n, sizeof y);
    if (x != y) return std::min(most, n + static_cast<uint32_t>(std::countr_zero(x ^ y)) / 8);
  }
  return most;
}

// visit(const CLexEntryView&) for each word CLex_SuggestEntriesChosen would
// hand to its visitor. shortKeysChosen says that the chooser answers 1 for
// every key of one or two bytes: the walk then need not set those answers
// itself. Screener weighs runs of spelt words against the screen
// (clex_spelt_screen.h). Always inline, so that a caller built for a
// processor with more instructions has the walk built so too.
template <typename Screener = ClexSpeltScreen, typename Visit>
[[gnu::always_inline]] inline void ClexWalkChosen(CLex* lex, const char* word, CLexKeyChooser chooser,
                                                  void* chooserContext, bool shortKeysChosen,
                                                  const CLexEntryScreen* screen, Visit&& visit) {
  using clex_limits::kKeySize;
  // The segment of the word's own first three characters holds the likeliest
  // candidates; offered first, they let a visitor that keeps the best few
  // pass over the rest sooner. The others follow in index order.
  uint8_t ownKey[kKeySize];
  ClexKeyOf(word, ownKey);
  int32_t own = ownKey[2] != 0 ? ClexFindSegment(lex, ownKey) : -1;
  // The text handed over last, so that each call can say how much of it the
  // next text keeps. Every text handed over is readable for
  // kWordBufferSize bytes, its NUL and what follows included.
  char handed[talv_limits::kWordBufferSize + 8] = {};
  uint32_t handedLength = 0;
  auto handOver = [&](const char* text, uint32_t length, int16_t usage, bool lettersScreened) {
    uint32_t shared = ClexCommonPrefix(handed, text, std::min(length, handedLength));
    visit(CLexEntryView{text, length, shared, usage, lettersScreened});
    std::memcpy(handed, text, talv_limits::kWordBufferSize);
    handedLength = length;
  };
  auto offer = [&](const char* text, uint32_t length, int16_t usage) {
    if (screen != nullptr && int64_t{screen->lengthCost[length]} + screen->usageCost[usage + 1] > *screen->budget) {
      return;
    }
    handOver(text, length, usage, false);
  };
  // The screen's settings for spelt words, copied here: the visitor writes
  // memory that the compiler cannot tell from them, and would have them read
  // again for every word. Without the letters' floors, floors of zero leave
  // the length's alone; without a screen, the screener is never asked.
  static constexpr int64_t kNoFloors[talv_limits::kWordBufferSize] = {};
  static constexpr int32_t kNoCosts[kCLexTopUsage + 2] = {};  // no fewer than 256 bytes' worth
  static_assert(kCLexTopUsage + 2 >= 256 && kCLexTopUsage + 2 >= talv_limits::kWordBufferSize);
  CLexEntryScreen bags = screen != nullptr ? *screen : CLexEntryScreen{};
  if (screen == nullptr) {
    bags.lengthCost = kNoCosts;
    bags.usageCost = kNoCosts;
  }
  const bool screensBags = bags.lackedByLength != nullptr;
  if (!screensBags) {
    bags.lacks = LetterBagBits{};
    bags.perLacked = 0;
    bags.lackedByLength = kNoFloors;
    bags.perLackedAfterFirst = 0;
    bags.lackedByLengthAfterFirst = kNoFloors;
    bags.firstByteAdds = kNoCosts;
  }
  const Screener screener(bags);
  // A segment read without its words spelt out (with a budget, or past the
  // lexicon's cap): decoded word by word.
  auto offerDecoded = [&](CLexSegment* segment) {
    ClexLoadUsage(lex, segment);
    char candidate[talv_limits::kWordBufferSize + 8] = {};
    std::memcpy(candidate, segment->key, kKeySize);
    uint32_t length = kKeySize;
    ClexByteCursor cursor{segment->data, segment->data + segment->validSize};
    uint32_t usageCount;
    const uint8_t* usageRun = ClexUsageRun(segment, &usageCount);
    // Within the valid size every entry decodes (checked at load).
    for (uint32_t ordinal = 0; cursor.Remaining() > 0 && ClexDecodeEntry(lex, &cursor, candidate, &length); ++ordinal) {
      offer(candidate, length, ordinal < usageCount ? usageRun[ordinal] : kCLexNoUsage);
    }
  };
  // The chooser's answers for a run of keys from chosenFrom on, and the same
  // as bits, key k at bit k % 64 of chosenBits[k / 64]: the next key wanted
  // is found a word of bits at a time, where a byte at a time mostly runs a
  // loop whose end is hard to foresee.
  constexpr uint32_t kChosenRun = 512;
  uint8_t chosen[kChosenRun];
  uint64_t chosenBits[kChosenRun / 64];
  uint32_t chosenFrom = 0;
  uint32_t chosenCount = 0;
  // The next index from `from` on whose segment the walk reads: a key of
  // one or two bytes always (it tells such a word, handed over whatever the
  // chooser says, without a look at the segment), a longer one when the
  // chooser wants it; the own segment came first. lex->count when none is left.
  auto nextWanted = [&](uint32_t from) -> uint32_t {
    for (uint32_t i = from; i < lex->count;) {
      if (i >= chosenFrom + chosenCount) {
        chosenFrom = i;
        chosenCount = std::min(kChosenRun, lex->count - i);
        chooser(lex->keys + i, chosenCount, chosen, chooserContext);
        if (!shortKeysChosen) {
          for (uint32_t k = 0; k < chosenCount; ++k) chosen[k] |= (lex->keys[i + k] & 0xFF) == 0 ? 1 : 0;
        }
        if (own >= 0 && static_cast<uint32_t>(own) - chosenFrom < chosenCount) chosen[own - chosenFrom] = 0;
        // Every answer past the count is "no".
        std::memset(chosen + chosenCount, 0, kChosenRun - chosenCount);
        for (uint32_t w = 0; w < kChosenRun / 64; ++w) {
          uint64_t bits = 0;
          for (uint32_t b = 0; b < 8; ++b) {
            uint64_t eight;
            std::memcpy(&eight, chosen + 64 * w + 8 * b, sizeof eight);
            // A byte that is not 0 becomes 1 (its high bit, moved down) ...
            eight = ((((eight & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | eight) >> 7) & 0x0101010101010101u;
            // ... and the eight bytes' 1s become eight bits, byte n at bit n:
            // no two products meet in the top byte, so none carries.
            bits |= ((eight * 0x0102040810204080u) >> 56) << (8 * b);
          }
          chosenBits[w] = bits;
        }
      }
      uint32_t k = i - chosenFrom;
      uint32_t w = k / 64;
      uint64_t bits = chosenBits[w] >> (k % 64);
      if (bits != 0) return chosenFrom + k + static_cast<uint32_t>(std::countr_zero(bits));
      for (++w; w < kChosenRun / 64; ++w) {
        if (chosenBits[w] != 0) return chosenFrom + 64 * w + static_cast<uint32_t>(std::countr_zero(chosenBits[w]));
      }
      i = chosenFrom + chosenCount;
    }
    return lex->count;
  };
  // The segment after the one the walk reads, found ahead so that its spelt
  // words are on their way from memory while this one's are weighed: the
  // first 512 bytes of the block, where the arrays the screen reads start
  // (the processor follows on from there).
  uint32_t upcoming = UINT32_MAX;
  for (bool ownFirst = own >= 0;; ownFirst = false) {
    uint32_t i;
    if (ownFirst) {
      i = static_cast<uint32_t>(own);
      uint8_t wanted;
      chooser(lex->keys + i, 1, &wanted, chooserContext);
      if (wanted == 0) continue;
    } else {
      i = upcoming == UINT32_MAX ? nextWanted(0) : upcoming;
      if (i >= lex->count) break;
      upcoming = nextWanted(i + 1);
      if (upcoming < lex->count && lex->spelt != nullptr) {
        const uint8_t* ahead = lex->spelt[upcoming];
        if (ahead != nullptr) {
          for (uint32_t line = 0; line < 8; ++line) __builtin_prefetch(ahead + 64 * line);
        }
      }
    }
    const uint32_t packedKey = lex->keys[i];
    if ((packedKey & 0xFF) == 0) {
      // A one- or two-character word: the key is the word.
      const char text[talv_limits::kWordBufferSize] = {static_cast<char>(packedKey >> 16),
                                                       static_cast<char>(packedKey >> 8)};
      int16_t usage = lex->usageOfIndex != nullptr ? lex->usageOfIndex[i] : kCLexNoUsage;
      offer(text, text[0] == '\0' ? 0 : text[1] == '\0' ? 1 : 2, usage);
      continue;
    }
    ClexSpelt spelt;
    CLexSegment* segment = nullptr;
    if (!ClexSpeltAlready(lex, i, &spelt)) {
      segment = lex->segments[i];
      // A segment that cannot be loaded is skipped; loadSeg has logged why.
      if (loadSeg(lex, segment) < 0 || segment->data == nullptr) continue;
      if (!ClexSpeltEntries(lex, i, segment, &spelt)) {
        offerDecoded(segment);
        continue;
      }
    }
    const int64_t firstAdds = bags.firstByteAdds[packedKey >> 16];
    constexpr uint32_t kRun = 64;
    for (uint32_t from = 0; from < spelt.count; from += kRun) {
      const uint32_t run = std::min(kRun, spelt.count - from);
      int64_t budget = screen != nullptr ? *screen->budget : 0;
      uint64_t through = screen != nullptr ? screener(spelt, from, run, firstAdds, budget) : ~uint64_t{0} >> (kRun - run);
      while (through != 0) {
        const auto k = static_cast<uint32_t>(std::countr_zero(through));
        through &= through - 1;
        const uint32_t e = from + k;
        handOver(spelt.texts + spelt.textAt[e], spelt.length[e], spelt.usage[e], screensBags);
        // A word kept lowers the budget: the rest of the run is screened
        // again, so that what passes is what a screen word by word would pass.
        if (screen != nullptr && *screen->budget != budget && through != 0) {
          budget = *screen->budget;
          through &= screener(spelt, e + 1, from + run - (e + 1), firstAdds, budget) << (k + 1);
        }
      }
    }
  }
}
