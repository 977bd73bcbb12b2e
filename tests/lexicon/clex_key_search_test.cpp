#include "lexicon/clex_key_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "tests/support/guard_page.h"

namespace {

// Runs of ascending keys of every length up to 70, each key and the values
// around it asked for: every route finds a key where it stands and nothing
// else.
TEST(ClexKeySearch, EveryRouteFindsTheKeysAndOnlyThem) {
  std::mt19937 random(11);
  for (uint32_t length = 0; length <= 70; ++length) {
    std::set<uint32_t> chosen;
    while (chosen.size() < length) chosen.insert(random() % 0x1000000u);
    const std::vector<uint32_t> keys(chosen.begin(), chosen.end());
    std::vector<uint32_t> asked = {0, 0xFFFFFFu, 0xFFFFFFFFu};
    for (uint32_t key : keys) {
      asked.push_back(key);
      asked.push_back(key + 1);
      asked.push_back(key - 1);
    }
    for (uint32_t wanted : asked) {
      int32_t expected = -1;
      for (uint32_t i = 0; i < length; ++i) {
        if (keys[i] == wanted) expected = static_cast<int32_t>(i);
      }
      EXPECT_EQ(ClexFindKeyByHalves(keys.data(), length, wanted), expected) << length << " " << wanted;
      EXPECT_EQ(ClexFindKey(keys.data(), length, wanted), expected) << length << " " << wanted;
#if defined(TIRVAK_WIDE_VECTORS_TARGET)
      if (PlatformHasWideVectors()) {
        EXPECT_EQ(ClexFindKeyWide(keys.data(), length, wanted), expected) << length << " " << wanted;
      }
#endif
    }
  }
}

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
// Keys that end right before a page that cannot be read: none after the
// last is read.
TEST(ClexKeySearch, TheWideSearchReadsNothingPastTheKeys) {
  if (!PlatformHasWideVectors()) GTEST_SKIP() << "no AVX-512 on this processor";
  GuardedPage page;
  ASSERT_TRUE(page.ready());
  auto* pageEnd = reinterpret_cast<uint32_t*>(page.end());
  for (uint32_t length = 0; length <= 40; ++length) {
    uint32_t* keys = pageEnd - length;
    for (uint32_t i = 0; i < length; ++i) keys[i] = 10 * (i + 1);
    EXPECT_EQ(ClexFindKeyWide(keys, length, 5), -1);
    if (length > 0) {
      EXPECT_EQ(ClexFindKeyWide(keys, length, 10 * length), static_cast<int32_t>(length - 1));
    }
  }
}
#endif

}  // namespace
