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

// How many of their first most bytes a and b share.
inline uint32_t ClexSharedPrefix(const char* a, const char* b, uint32_t most) {
  uint32_t n = 0;
  while (n < most && a[n] != '\0' && a[n] == b[n]) ++n;
  return n;
}

// visit(const CLexEntryView&) for each word CLex_SuggestEntriesChosen would
// hand to its visitor. shortKeysChosen says that the chooser answers 1 for
// every key of one or two bytes: the walk then need not set those answers
// itself. Always inline, so that a caller built for a processor with more
// instructions has the walk built so too.
template <typename Visit>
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
  // next text keeps.
  char previous[talv_limits::kWordBufferSize] = "";
  // The least of the shared counts of the entries passed over since the last
  // visit: what the next visited entry surely shares with that one.
  uint32_t sharedSinceVisit = UINT32_MAX;
  auto offer = [&](const char* text, uint32_t length, uint32_t shared, int16_t usage) {
    if (shared > sharedSinceVisit) shared = sharedSinceVisit;
    if (screen != nullptr && int64_t{screen->lengthCost[length]} + screen->usageCost[usage + 1] > *screen->budget) {
      sharedSinceVisit = shared;
      return;
    }
    sharedSinceVisit = UINT32_MAX;
    visit(CLexEntryView{text, length, shared, usage});
  };
  // The same for a spelt entry, whose letters' bits the screen reads too.
  // The screen's settings are copied here: the visitor writes memory that
  // the compiler cannot tell from them, and would have them read again for
  // every entry.
  const CLexEntryScreen bags = screen != nullptr ? *screen : CLexEntryScreen{};
  const bool screensBags = bags.lackedByLength != nullptr;
  int64_t firstAdds = 0;  // what the first byte of the segment's words adds
  auto offerSpelt = [&](const char* text, uint32_t length, uint32_t shared, int16_t usage, LetterBagBits bits) {
    if (shared > sharedSinceVisit) shared = sharedSinceVisit;
    if (screensBags) {
      int64_t lacked = LetterBagLacked(bits, bags.lacks);
      int64_t beyond = int64_t{length} - int64_t{bags.wordLength};
      if (lacked < beyond) lacked = beyond;
      int64_t floor = lacked * bags.perLacked + bags.lackedByLength[length];
      int64_t afterFirst = lacked * bags.perLackedAfterFirst + bags.lackedByLengthAfterFirst[length] + firstAdds;
      if (floor < afterFirst) floor = afterFirst;
      if (floor < bags.lengthCost[length]) floor = bags.lengthCost[length];
      if (floor + bags.usageCost[usage + 1] > *bags.budget) {
        sharedSinceVisit = shared;
        return;
      }
      sharedSinceVisit = UINT32_MAX;
      visit(CLexEntryView{text, length, shared, usage, true});
      return;
    }
    offer(text, length, shared, usage);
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
  // entries are on their way from memory while this one's are weighed.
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
          __builtin_prefetch(ahead);
          __builtin_prefetch(ahead + 64);
        }
      }
    }
    // Room past the longest word for the sixteen bytes a spelt entry's tail
    // is copied in.
    char candidate[talv_limits::kWordBufferSize + kClexSpeltPadding];
    const uint32_t packedKey = lex->keys[i];
    candidate[0] = static_cast<char>(packedKey >> 16);
    candidate[1] = static_cast<char>(packedKey >> 8);
    candidate[2] = static_cast<char>(packedKey);
    candidate[kKeySize] = '\0';
    if (candidate[2] == '\0') {
      // A one- or two-character word: the key is the word.
      int16_t usage = lex->usageOfIndex != nullptr ? lex->usageOfIndex[i] : kCLexNoUsage;
      uint32_t length = candidate[0] == '\0' ? 0 : candidate[1] == '\0' ? 1 : 2;
      offer(candidate, length, ClexSharedPrefix(previous, candidate, length), usage);
      std::memcpy(previous, candidate, length + 1);
      continue;
    }
    uint32_t length = kKeySize;
    uint32_t shared = ClexSharedPrefix(previous, candidate, kKeySize);
    uint32_t ordinal = 0;
    uint32_t speltBytes;
    const uint8_t* spelt = ClexSpeltAlready(lex, i, &speltBytes);
    CLexSegment* segment = nullptr;
    if (spelt == nullptr) {
      segment = lex->segments[i];
      // A segment that cannot be loaded is skipped; loadSeg has logged why.
      if (loadSeg(lex, segment) < 0 || segment->data == nullptr) continue;
      spelt = ClexSpeltEntries(lex, i, segment, &speltBytes);
    }
    if (spelt != nullptr) {
      if (screensBags) firstAdds = bags.firstByteAdds[static_cast<uint8_t>(candidate[0])];
      for (const uint8_t* const speltEnd = spelt + speltBytes; spelt < speltEnd; ++ordinal) {
        uint32_t kept = spelt[0];
        uint32_t tail = spelt[1];
        int16_t usage;
        std::memcpy(&usage, spelt + 2, sizeof usage);
        LetterBagBits bits;
        std::memcpy(&bits.once, spelt + 4, 4);
        std::memcpy(&bits.twice, spelt + 8, 4);
        // Sixteen bytes at once for a short tail: the padding after the last
        // entry makes them readable, and the buffer's room past the longest
        // word writable.
        if (tail <= kClexSpeltPadding) {
          std::memcpy(candidate + kept, spelt + kClexSpeltHead, kClexSpeltPadding);
        } else {
          std::memcpy(candidate + kept, spelt + kClexSpeltHead, tail);
        }
        length = kept + tail;
        candidate[length] = '\0';
        spelt += kClexSpeltHead + tail;
        if (ordinal > 0) shared = kept < length ? kept : length;
        offerSpelt(candidate, length, shared, usage, bits);
      }
      if (ordinal > 0) std::memcpy(previous, candidate, length + 1);
      continue;
    }
    ClexLoadUsage(lex, segment);
    ClexByteCursor cursor{segment->data, segment->data + segment->validSize};
    uint32_t usageCount;
    const uint8_t* usageRun = ClexUsageRun(segment, &usageCount);
    for (; cursor.Remaining() > 0; ++ordinal) {
      // The entry keeps the key and its prefix count of the word before it.
      uint32_t kept = kKeySize + *cursor.at;
      // Within the valid size every entry decodes (checked at load).
      if (!ClexDecodeEntry(lex, &cursor, candidate, &length)) break;
      if (ordinal > 0) shared = kept < length ? kept : length;
      offer(candidate, length, shared, ordinal < usageCount ? usageRun[ordinal] : kCLexNoUsage);
    }
    if (ordinal > 0 && cursor.Remaining() == 0) {
      std::memcpy(previous, candidate, length + 1);
    } else if (ordinal > 0) {
      previous[0] = '\0';
    }
  }
}
