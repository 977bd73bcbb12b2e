#include "block/word_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "block/block.h"
#include "tests/support/guard_page.h"

namespace {

TEST(WordRun, EveryByteContinuesAWordExactlyWhenItIsAWordCharacterOrAnApostrophe) {
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    char out[64] = {};
    EXPECT_EQ(CopyWordRun(&byte, 1, out), IsWordChar(byte) || IsApostrophe(byte) ? 1u : 0u) << c;
  }
}

#if defined(TIRVAK_WIDE_VECTORS_TARGET)
// Runs of every room below 64 over random bytes, mostly letters: the wide
// copy takes the run the byte loop takes and writes nothing after it.
TEST(WordRun, TheWideCopyIsTheByteLoop) {
  if (!PlatformHasWideVectors()) GTEST_SKIP() << "no AVX-512 on this processor";
  std::mt19937 random(7);
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'\x92\xE9\xFF";
  for (int trial = 0; trial < 2000; ++trial) {
    unsigned char text[64];
    for (unsigned char& byte : text) {
      byte = random() % 8 == 0 ? static_cast<unsigned char>(random() % 256)
                               : static_cast<unsigned char>(letters[random() % letters.size()]);
    }
    const uint32_t room = static_cast<uint32_t>(random() % 64);
    char byBytes[64];
    char wide[64];
    std::memset(byBytes, '#', sizeof byBytes);
    std::memset(wide, '#', sizeof wide);
    const uint32_t run = CopyWordRunByBytes(text, room, byBytes);
    ASSERT_EQ(CopyWordRunWide(text, room, wide), run) << trial;
    EXPECT_LE(run, room);
    EXPECT_EQ(std::memcmp(byBytes, wide, sizeof wide), 0) << trial;
  }
}

// A text that ends right before a page that cannot be read: the run stops
// at the room, and nothing after it is read.
TEST(WordRun, TheWideCopyReadsNothingPastTheRoom) {
  if (!PlatformHasWideVectors()) GTEST_SKIP() << "no AVX-512 on this processor";
  GuardedPage page;
  ASSERT_TRUE(page.ready());
  auto* pageEnd = reinterpret_cast<unsigned char*>(page.end());
  for (uint32_t room = 0; room < 64; ++room) {
    unsigned char* text = pageEnd - room;
    std::memset(text, 'a', room);
    char out[64];
    EXPECT_EQ(CopyWordRunWide(text, room, out), room);
  }
}
#endif

}  // namespace
