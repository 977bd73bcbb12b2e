// The screens of a walk over spelt words: word by word they let through
// what the floors allow, and sixteen words at a time exactly the same words,
// whatever the run, the budget and the screen's terms.
#include "lexicon/clex_spelt_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/processor.h"

namespace {

// Spelt words with random bits, lengths of 3 to 63 and buckets of -1 to 255
// (texts play no part in a screen).
struct RandomWords {
  std::vector<uint32_t> once;
  std::vector<uint32_t> twice;
  std::vector<int16_t> usage;
  std::vector<uint8_t> length;

  RandomWords(std::mt19937* random, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t bits = (*random)() & (*random)();  // sparse, as a word's are
      once.push_back(bits);
      twice.push_back(bits & (*random)() & (*random)());
      usage.push_back(static_cast<int16_t>(static_cast<int32_t>((*random)() % 257) - 1));
      length.push_back(static_cast<uint8_t>(3 + (*random)() % 61));
    }
  }

  ClexSpelt View() const {
    ClexSpelt spelt;
    spelt.count = static_cast<uint32_t>(once.size());
    spelt.once = once.data();
    spelt.twice = twice.data();
    spelt.usage = usage.data();
    spelt.length = length.data();
    return spelt;
  }
};

// A screen whose terms are drawn around the sizes a misspelled word gives,
// times scale (large enough, some no longer fit in 32 bits).
struct RandomScreen {
  int32_t lengthCost[talv_limits::kWordBufferSize];
  int32_t usageCost[kCLexTopUsage + 2];
  int64_t budget = 0;
  int64_t byLength[talv_limits::kWordBufferSize];
  int64_t byLengthAfterFirst[talv_limits::kWordBufferSize];
  int32_t firstAdds[256];
  CLexEntryScreen screen{};

  RandomScreen(std::mt19937* random, int64_t scale) {
    auto draw = [&](int64_t low, int64_t high) {
      return low + static_cast<int64_t>((*random)() % static_cast<uint64_t>(high - low + 1));
    };
    uint32_t wordLength = static_cast<uint32_t>(draw(1, 20));
    for (uint32_t n = 0; n < talv_limits::kWordBufferSize; ++n) {
      int64_t beyond = int64_t{n} - wordLength;
      lengthCost[n] = n == 0 ? INT32_MIN
                             : static_cast<int32_t>(std::min<int64_t>(std::abs(beyond) * draw(200, 800) * scale, INT32_MAX));
      byLength[n] = -std::max<int64_t>(beyond, 0) * draw(0, 900) * scale;
      byLengthAfterFirst[n] = -std::max<int64_t>(beyond, 0) * draw(0, 900) * scale;
    }
    for (int32_t u = 0; u < kCLexTopUsage + 2; ++u) usageCost[u] = static_cast<int32_t>(draw(0, 2600) * scale);
    for (int32_t& added : firstAdds) added = static_cast<int32_t>(draw(0, 300));
    screen.lengthCost = lengthCost;
    screen.usageCost = usageCost;
    screen.budget = &budget;
    screen.lacks = LetterBagBits{static_cast<uint32_t>((*random)()), static_cast<uint32_t>((*random)())};
    screen.wordLength = wordLength;
    screen.perLacked = draw(0, 1300) * scale;
    screen.lackedByLength = byLength;
    screen.perLackedAfterFirst = draw(0, 1300) * scale;
    screen.lackedByLengthAfterFirst = byLengthAfterFirst;
    screen.firstByteAdds = firstAdds;
  }
};


// Scales of 1 and 3 keep every term within 32 bits; 1 << 14 and more make
// terms that are not, which the screens reckon in 64.
constexpr int64_t kScales[] = {1, 3, int64_t{1} << 14, int64_t{1} << 20};

TEST(ClexSpeltScreen, LetsThroughWhatItsFloorsAllow) {
  std::mt19937 random(5);
  for (int64_t scale : kScales) {
    for (int round = 0; round < 20; ++round) {
      RandomWords words(&random, 64);
      RandomScreen drawn(&random, scale);
      const ClexSpelt spelt = words.View();
      const ClexSpeltScreen screen(drawn.screen);
      const int64_t firstAdds = drawn.firstAdds[random() % 256];
      std::vector<int64_t> costs;
      for (uint32_t k = 0; k < 64; ++k) {
        int64_t lacked = LetterBagLacked(LetterBagBits{words.once[k], words.twice[k]}, drawn.screen.lacks);
        costs.push_back(ClexScreenFloor(drawn.screen, lacked, words.length[k], firstAdds) +
                        drawn.usageCost[words.usage[k] + 1]);
      }
      // Budgets at a word's cost and just below it, and beyond 32 bits.
      uint32_t at = random() % 64;
      for (int64_t budget : {costs[at], costs[at] - 1, int64_t{INT32_MAX} + 1, INT64_MAX, INT64_MIN}) {
        uint64_t through = screen(spelt, 0, 64, firstAdds, budget);
#if defined(TIRVAK_WIDE_VECTORS_TARGET)
        if (PlatformHasPopulationCount()) {
          EXPECT_EQ(ClexCountingSpeltScreen(drawn.screen)(spelt, 0, 64, firstAdds, budget), through);
        }
#endif
        for (uint32_t k = 0; k < 64; ++k) {
          EXPECT_EQ((through >> k) & 1, costs[k] <= budget ? 1u : 0u)
              << "word " << k << " at budget " << budget << ", scale " << scale;
        }
      }
    }
  }
}

#if defined(TIRVAK_WIDE_VECTORS_TARGET)

TEST(ClexSpeltScreen, SixteenAtATimeLetsThroughTheSameWords) {
  if (!PlatformHasWideVectors()) GTEST_SKIP() << "this processor lacks the wide copies' AVX-512 instructions";
  std::mt19937 random(11);
  for (int64_t scale : kScales) {
    for (int round = 0; round < 30; ++round) {
      RandomWords words(&random, 1 + random() % 200);
      RandomScreen drawn(&random, scale);
      const ClexSpelt spelt = words.View();
      const ClexSpeltScreen plain(drawn.screen);
      const ClexWideSpeltScreen wide(drawn.screen);
      for (int pick = 0; pick < 20; ++pick) {
        uint32_t from = random() % spelt.count;
        uint32_t run = 1 + random() % std::min<uint32_t>(64, spelt.count - from);
        int64_t firstAdds = drawn.firstAdds[random() % 256];
        // Budgets around the words' own costs, and beyond 32 bits both ways.
        const int64_t budgets[] = {
            static_cast<int64_t>(random() % 8000) * scale,
            ClexScreenFloor(drawn.screen,
                            LetterBagLacked(LetterBagBits{spelt.once[from], spelt.twice[from]}, drawn.screen.lacks),
                            spelt.length[from], firstAdds) +
                drawn.usageCost[spelt.usage[from] + 1],
            INT64_MAX,
            INT64_MIN,
            int64_t{INT32_MAX} + 1,
            -1,
        };
        for (int64_t budget : budgets) {
          EXPECT_EQ(wide(spelt, from, run, firstAdds, budget), plain(spelt, from, run, firstAdds, budget))
              << "scale " << scale << " from " << from << " run " << run << " budget " << budget;
        }
      }
    }
  }
}

#endif

}  // namespace
