// Random texts of any bytes, checked through the plug-in with a random
// choice at every report, beside a model that makes the same choices on the
// engine's blocks directly. Both must report the same words; the text
// handed back must be the model's; and the changes told to the replace
// procedure, made one after another on the original text, must give the
// same text.
#include <random>
#include <string>
#include <vector>

#include "block_fixture.h"
#include "text_model.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

class RandomText {
 public:
  explicit RandomText(uint32_t seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }

  // Mostly words (known, misspelled, doubled) with blanks, end marks, line
  // breaks and closers between them, and any byte at all now and then.
  std::string Text() {
    std::string text;
    const int pieces = Chance(10) ? Below(400) : Below(60);
    for (int i = 0; i < pieces; ++i) {
      const int kind = Below(100);
      if (kind < 35) {
        text += Word();
      } else if (kind < 55) {
        text += ' ';
      } else if (kind < 62) {
        text += ". ?!"[Below(4)];
      } else if (kind < 67) {
        text += Chance(50) ? "\n" : "\r\n";
      } else if (kind < 71) {
        text += "\"')-'\x92"[Below(6)];
      } else if (kind < 73) {
        text.append(static_cast<std::size_t>(500 + Below(1200)), static_cast<char>('a' + Below(26)));
      } else {
        text += static_cast<char>(Below(256));
      }
    }
    return text;
  }

  std::string Word() {
    static const char* const kWords[] = {"a",     "cat",  "dog",   "the",  "I",     "saw",
                                         "house", "teh",  "dgo",   "huose", "London", "london",
                                         "THE",   "DoG",  "then",  "is",   "word",  "wrold"};
    if (Chance(70)) return kWords[Below(sizeof kWords / sizeof kWords[0])];
    std::string word;
    const int length = 1 + Below(Chance(10) ? 80 : 8);
    for (int i = 0; i < length; ++i) word += static_cast<char>('a' + Below(26));
    return word;
  }

  // A replacement as a script might give one: a word, nothing, or a few
  // words with a blank.
  std::string Replacement() {
    const int kind = Below(10);
    if (kind == 0) return "";
    if (kind == 1) return Word() + " " + Word();
    if (kind == 2) return std::string(static_cast<std::size_t>(60 + Below(10)), 'x');
    return Word();
  }

  // Any bytes, now and then too long for the sentence buffer.
  std::string Sentence() {
    if (Chance(50)) return Text().substr(0, static_cast<std::size_t>(Below(1100)));
    std::string bytes;
    const int length = Chance(10) ? 1000 + Below(50) : Below(80);
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(Below(256));
    return bytes;
  }

 private:
  std::mt19937 random_;
};

class BlockRandomTest : public BlockTest {};

TEST_F(BlockRandomTest, RandomEditsGiveTheModelsTextAndTheReportedChanges) {
  OpenSmallLexicon();
  LogChanges();
  TextModel model(dir.File("small1.CLX"));
  constexpr int kTexts = 500;
  for (int t = 0; t < kTexts; ++t) {
    const uint32_t seed = 1000u + static_cast<uint32_t>(t);
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomText random(seed);
    const std::string text = random.Text();
    changes.clear();
    if (random.Chance(10)) {
      ASSERT_EQ(host.call("TIRVclearIgnores"), 0);
      model.ClearIgnores();
    }
    ASSERT_EQ(Open(text), 0);
    model.Open(text);

    for (int step = 0;; ++step) {
      ASSERT_LT(step, 100000) << "the check does not end";
      const Report report = Check();
      const Report expected = model.Check();
      ASSERT_EQ(report.status, expected.status);
      if (report.status == 0) break;
      ASSERT_EQ(report, expected);
      ASSERT_EQ(Sentence(), model.Sentence());
      if (random.Chance(3)) break;  // handed back in the middle

      const int action = random.Below(100);
      if (action < 35) {
        const std::string word = random.Replacement();
        const bool all = random.Chance(25);
        ASSERT_EQ(all ? Replace(word, 1) : Replace(word), model.Replace(word, all));
      } else if (action < 70) {
        const bool all = random.Chance(20);
        ASSERT_EQ(all ? host.call("TIRVignoreBlockWord", {1}) : Ignore(), model.Ignore(all));
      } else if (action < 82) {
        ASSERT_EQ(host.call("TIRVdeleteBlockWord"), model.Delete());
      } else if (action < 92) {
        const std::string sentence = random.Sentence();
        ASSERT_EQ(SetSentence(sentence), model.SetSentence(sentence));
      }
      // Otherwise the script checks again without acting: the same report.
    }

    const std::string expectedText = model.Close();
    const Closed closed = Close();
    ASSERT_EQ(closed.status, 0);
    ASSERT_EQ(closed.text, expectedText);
    EXPECT_EQ(closed.changed, closed.text != text ? 1 : 0);
    ASSERT_EQ(ApplyChanges(text, changes), closed.text);
    // The changes come in text order, each after the one before.
    for (std::size_t i = 1; i < changes.size(); ++i) {
      EXPECT_GE(changes[i].start, changes[i - 1].start + static_cast<int32_t>(changes[i - 1].text.size()));
    }
  }
}

}  // namespace
}  // namespace tirvak_test
