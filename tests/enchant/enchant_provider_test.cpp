// The Enchant provider as Enchant holds it: the file loaded with dlopen and
// called through its two tables, over the English lexicons of the build.
// The provider finds the plug-in and the lexicons from its own place in the
// build tree; personal dictionaries go to a scratch XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <enchant-2/enchant-provider.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"

namespace tirvak_test {
namespace {

const char* const kProviderFile = TIRVAK_ENCHANT_PROVIDER_FILE;

std::vector<std::string> TakeList(char** list, size_t count) {
  std::vector<std::string> items;
  for (size_t i = 0; i < count; ++i) items.emplace_back(list[i]);
  g_strfreev(list);
  return items;
}

bool AllValidUtf8(const std::vector<std::string>& items) {
  return std::all_of(items.begin(), items.end(),
                     [](const std::string& s) { return g_utf8_validate(s.data(), s.size(), nullptr); });
}

class EnchantProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    library = dlopen(kProviderFile, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto init = reinterpret_cast<EnchantProvider* (*)()>(dlsym(library, "init_enchant_provider"));
    ASSERT_NE(init, nullptr);
    provider = init();
    ASSERT_NE(provider, nullptr);
  }
  void TearDown() override {
    for (EnchantDict* dict : dicts) provider->dispose_dict(provider, dict);
    if (provider != nullptr) provider->dispose(provider);
    if (library != nullptr) dlclose(library);
  }

  EnchantDict* request(const char* tag) {
    EnchantDict* dict = provider->request_dict(provider, tag);
    if (dict != nullptr) dicts.push_back(dict);
    return dict;
  }
  void dispose(EnchantDict* dict) {
    dicts.erase(std::find(dicts.begin(), dicts.end(), dict));
    provider->dispose_dict(provider, dict);
  }

  static int check(EnchantDict* dict, const std::string& word) {
    return dict->check(dict, word.data(), word.size());
  }
  static std::vector<std::string> suggest(EnchantDict* dict, const std::string& word) {
    size_t count = 99;
    char** list = dict->suggest(dict, word.data(), word.size(), &count);
    if (list == nullptr) {
      EXPECT_EQ(count, 0u);
      return {};
    }
    return TakeList(list, count);
  }
  static std::string first(EnchantDict* dict, const std::string& word) {
    std::vector<std::string> list = suggest(dict, word);
    return list.empty() ? "" : list[0];
  }

  TempDir config;
  void* library = nullptr;
  EnchantProvider* provider = nullptr;
  std::vector<EnchantDict*> dicts;
};

TEST_F(EnchantProviderTest, NamesItselfAndListsTheInstalledLanguages) {
  EXPECT_STREQ(provider->identify(provider), "tirvak");
  EXPECT_TRUE(g_utf8_validate(provider->describe(provider), -1, nullptr));
  size_t count = 0;
  char** list = provider->list_dicts(provider, &count);
  std::vector<std::string> tags = TakeList(list, count);
  // The English lexicons are always built; every language listed exists.
  EXPECT_NE(std::find(tags.begin(), tags.end(), "en_US"), tags.end());
  EXPECT_NE(std::find(tags.begin(), tags.end(), "en_GB"), tags.end());
  for (const std::string& tag : tags) EXPECT_EQ(provider->dictionary_exists(provider, tag.c_str()), 1) << tag;
}

TEST_F(EnchantProviderTest, KnowsTagsAsProgramsWriteThem) {
  struct Case {
    const char* tag;
    int exists;
  } cases[] = {
      {"en_US", 1}, {"en-US", 1}, {"en_us", 1}, {"en_GB", 1}, {"en-GB", 1}, {"en", 1},
      {"en_US.UTF-8", 1}, {"en_AU", 0}, {"xx", 0}, {"xx_YY", 0}, {"", 0}, {"e", 0},
      {"../en_US", 0}, {"en_US1.CLX", 0}, {"\xff\xfe", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(provider->dictionary_exists(provider, c.tag), c.exists) << c.tag;
    EnchantDict* dict = request(c.tag);
    EXPECT_EQ(dict != nullptr, c.exists == 1) << c.tag;
  }
}

TEST_F(EnchantProviderTest, ChecksUtf8Words) {
  EnchantDict* dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  struct Case {
    std::string word;
    int result;
  } cases[] = {
      {"hello", 0},
      {"Hello", 0},
      {"wrold", 1},
      {"caf\xc3\xa9", 1},                  // café: é is in the code page, café not in the lexicon
      {"don\xe2\x80\x99t", 0},            // don’t: a curly apostrophe is one
      {"don't", 0},
      {"colour", 1},                        // British, under en_US
      {"teh", 1},                           // a conditional change of the companion
      {"\xe6\x97\xa5\xe6\x9c\xac", 1},      // 日本: outside the code page
      {"ca\xc4\x89", 1},                    // caĉ
      {"\xff\xfe", 1},                      // not UTF-8 at all
      {std::string(64, 'a'), 1},            // longer than any word of a lexicon
      {"counter" + std::string(60, 'x'), 1},
      {std::string("hello\0junk", 10), 1},    // not the word before the zero byte
  };
  for (const Case& c : cases) EXPECT_EQ(check(dict, c.word), c.result) << c.word;
}

TEST_F(EnchantProviderTest, SuggestsInUtf8BestFirst) {
  EnchantDict* dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  struct Case {
    const char* word;
    const char* first;
  } cases[] = {
      {"wrold", "world"},
      {"recieve", "receive"},
      {"teh", "the"},  // the companion's change comes first
      {"dosn\xe2\x80\x99t", "doesn\xe2\x80\x99t"},  // the apostrophe the user typed
  };
  for (const Case& c : cases) {
    std::vector<std::string> list = suggest(dict, c.word);
    ASSERT_FALSE(list.empty()) << c.word;
    EXPECT_EQ(list[0], c.first) << c.word;
    EXPECT_TRUE(AllValidUtf8(list)) << c.word;
  }
  // A word the code page cannot hold has no suggestion, and is no error.
  EXPECT_TRUE(suggest(dict, "\xe6\x97\xa5\xe6\x9c\xac").empty());
  EXPECT_TRUE(suggest(dict, "w\xc4\x89rld").empty());
  // Accented words, from a lexicon that holds them.
  EnchantDict* british = request("en_GB");
  ASSERT_NE(british, nullptr);
  EXPECT_EQ(check(british, "Alfv\xc3\xa9n"), 0);
  EXPECT_EQ(first(british, "Alfven"), "Alfv\xc3\xa9n");
}

TEST_F(EnchantProviderTest, PersonalWordsLastInTheFileTirvakReads) {
  EnchantDict* dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  const std::string word = "Zorbulak";
  ASSERT_EQ(check(dict, word), 1);
  dict->add_to_personal(dict, word.data(), word.size());
  EXPECT_EQ(check(dict, word), 0);
  EXPECT_NE(ReadFile(config.File("tirvak/en_US.TLX")).find(word), std::string::npos);
  // Another dictionary of the same tag, as a new process opens it, reads
  // the file.
  dispose(dict);
  dict = request("en");
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(check(dict, word), 0);
  // Each language has its own.
  EnchantDict* british = request("en_GB");
  ASSERT_NE(british, nullptr);
  EXPECT_EQ(check(british, word), 1);
}

TEST_F(EnchantProviderTest, WordsOtherProgramsAddShowWithinASecond) {
  // Two dictionaries of one tag stand for two programs sharing the file.
  EnchantDict* one = request("en_US");
  EnchantDict* other = request("en_US");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(other, nullptr);
  const std::string word = "Blemflarck";
  ASSERT_EQ(check(other, word), 1);
  one->add_to_personal(one, word.data(), word.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(check(other, word), 0);
  other->add_to_exclude(other, word.data(), word.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(check(one, word), 1);
}

TEST_F(EnchantProviderTest, SessionWordsLastForTheDictionaryOnly) {
  EnchantDict* dict = request("en_US");
  EnchantDict* british = request("en_GB");
  ASSERT_NE(dict, nullptr);
  ASSERT_NE(british, nullptr);
  const std::string word = "Qwuxandor";
  dict->add_to_session(dict, word.data(), word.size());
  EXPECT_EQ(check(dict, word), 0);
  EXPECT_EQ(check(british, word), 1);
  dispose(dict);
  dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(check(dict, word), 1);
  EXPECT_EQ(ReadFile(config.File("tirvak/en_US.TLX")).find(word), std::string::npos);
}

TEST_F(EnchantProviderTest, TwoLanguagesAtOnceKeepTheirOwnLexicons) {
  EnchantDict* american = request("en_US");
  EnchantDict* british = request("en_GB");
  ASSERT_NE(american, nullptr);
  ASSERT_NE(british, nullptr);
  EXPECT_EQ(check(american, "colour"), 1);
  EXPECT_EQ(check(british, "colour"), 0);
  EXPECT_EQ(check(american, "color"), 0);
  // Closing one leaves the other working, and a new one opens beside it.
  dispose(american);
  EXPECT_EQ(check(british, "colour"), 0);
  american = request("en_US");
  ASSERT_NE(american, nullptr);
  EXPECT_EQ(check(american, "colour"), 1);
  EXPECT_EQ(check(british, "colour"), 0);
}

TEST_F(EnchantProviderTest, ReplacementsComeFirstFromThenOn) {
  EnchantDict* dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(first(dict, "wrold"), "world");
  dict->store_replacement(dict, "wrold", 5, "would", 5);
  EXPECT_EQ(first(dict, "wrold"), "would");
  EXPECT_EQ(check(dict, "wrold"), 1);
  // A word the check accepts stays accepted.
  dict->store_replacement(dict, "form", 4, "from", 4);
  EXPECT_EQ(check(dict, "form"), 0);
  // The choice is kept in the personal dictionary.
  dispose(dict);
  dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(first(dict, "wrold"), "would");
}

TEST_F(EnchantProviderTest, ExcludedWordsAreFlaggedUntilAddedAgain) {
  EnchantDict* dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(check(dict, "irregardless"), 0);
  dict->add_to_exclude(dict, "irregardless", 12);
  EXPECT_EQ(check(dict, "irregardless"), 1);
  EXPECT_EQ(check(dict, "regardless"), 0);
  dispose(dict);
  dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(check(dict, "irregardless"), 1);
  dict->add_to_personal(dict, "irregardless", 12);
  EXPECT_EQ(check(dict, "irregardless"), 0);
}

TEST_F(EnchantProviderTest, WordCharacters) {
  EnchantDict* dict = request("en_US");
  ASSERT_NE(dict, nullptr);
  std::string extra = dict->get_extra_word_characters(dict);
  EXPECT_TRUE(g_utf8_validate(extra.data(), extra.size(), nullptr));
  EXPECT_NE(extra.find('\''), std::string::npos);
  EXPECT_NE(extra.find("\u2019"), std::string::npos);
  EXPECT_NE(extra.find('-'), std::string::npos);
  // Where a character may stand: first, inside, last.
  struct Case {
    uint32_t character;
    int first, inside, last;
  } cases[] = {
      {'a', 1, 1, 1},    {'Z', 1, 1, 1},    {0xe9, 1, 1, 1},  {'7', 1, 1, 1},
      {0x65e5, 1, 1, 1},  // 日
      {0x301, 1, 1, 1},   // a combining accent
      {'\'', 0, 1, 0},   {0x2019, 0, 1, 0}, {'-', 0, 1, 0},   {' ', 0, 0, 0},
      {'.', 0, 0, 0},    {',', 0, 0, 0},    {'"', 0, 0, 0},   {0x201c, 0, 0, 0},
      {0x2014, 0, 0, 0},  // an em dash
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dict->is_word_character(dict, c.character, 0), c.first) << c.character;
    EXPECT_EQ(dict->is_word_character(dict, c.character, 1), c.inside) << c.character;
    EXPECT_EQ(dict->is_word_character(dict, c.character, 2), c.last) << c.character;
  }
}

// Enchant's callers may call from several threads: the answers stay those
// of one thread, on one dictionary and on two at once.
TEST_F(EnchantProviderTest, CallsFromSeveralThreads) {
  EnchantDict* american = request("en_US");
  EnchantDict* british = request("en_GB");
  ASSERT_NE(american, nullptr);
  ASSERT_NE(british, nullptr);
  const std::vector<std::string> words = {"hello", "wrold", "colour", "recieve", "na\xc3\xafve",
                                          "\xe6\x97\xa5", "definately", "the"};
  struct Expected {
    int check;
    std::vector<std::string> suggestions;
  };
  std::vector<Expected> americanAnswers, britishAnswers;
  for (const std::string& word : words) {
    americanAnswers.push_back({check(american, word), suggest(american, word)});
    britishAnswers.push_back({check(british, word), suggest(british, word)});
  }
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      EnchantDict* dict = t % 2 == 0 ? american : british;
      const std::vector<Expected>& expected = t % 2 == 0 ? americanAnswers : britishAnswers;
      for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < words.size(); ++i) {
          if (check(dict, words[i]) != expected[i].check) ++mismatches[t];
          if ((round + t) % 2 == 0 && suggest(dict, words[i]) != expected[i].suggestions) {
            ++mismatches[t];
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tirvak_test
