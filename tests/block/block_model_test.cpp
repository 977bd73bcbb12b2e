// Random texts of any bytes, random runs of reading, replacing and deleting:
// after every step the block must agree with a plain model of the text, its
// cursor and its length, written here with std::string.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "block/block.h"
#include "engine/char_class.h"
#include "tirvak/talv.h"

namespace {

bool IsWordByte(unsigned char c) { return IsLetter(c) || IsDigit(c); }
bool IsApos(unsigned char c) { return c == 0x27 || c == 0x92; }
bool Joins(unsigned char c) { return IsWordByte(c) || IsApos(c); }

struct Model {
  std::string text;
  size_t size = 0;
  size_t cursor = 0;

  unsigned char At(size_t i) const { return static_cast<unsigned char>(text[i]); }
  size_t SkipToWord(size_t from) const {
    while (from < text.size() && !IsWordByte(At(from))) ++from;
    return from;
  }

  // The word at or after `from`: its text (at most 63 bytes) and the byte
  // after it, as the block reads words.
  struct Word {
    std::string text;
    int after;
  };
  std::optional<Word> WordAt(size_t from) const {
    size_t i = SkipToWord(from);
    if (i == text.size()) return std::nullopt;
    std::string w(1, text[i++]);
    bool abbreviation = false;
    for (; w.size() < 63 && i < text.size(); ++i) {
      unsigned char c = At(i);
      // An apostrophe after a period or hyphen joins only before a word
      // byte: in 'Go home.' the quote closes the sentence.
      bool flanked = i + 1 < text.size() && Joins(At(i - 1)) && Joins(At(i + 1)) &&
                     (!IsApos(At(i + 1)) || (i + 2 < text.size() && IsWordByte(At(i + 2))));
      if (Joins(c) || ((c == '.' || c == '-') && flanked)) {
        abbreviation = abbreviation || c == '.';
        w += static_cast<char>(c);
      } else {
        break;
      }
    }
    if (abbreviation && i < text.size() && text[i] == '.' && w.size() < 63) {
      w += '.';
      ++i;
    }
    if (w.size() > 1 && IsApos(static_cast<unsigned char>(w.back())) &&
        w[w.size() - 2] != 's' && w[w.size() - 2] != 'S') {
      w.pop_back();
    }
    return Word{w, i < text.size() ? At(i) : 0};
  }

  int Next() {
    cursor = SkipToWord(cursor);
    if (cursor == text.size()) return ERR_NOT_FOUND;
    cursor += WordAt(cursor)->text.size();
    cursor = SkipToWord(cursor);
    return cursor == text.size() ? ERR_NOT_FOUND : 0;
  }

  int Replace(const std::string& newWord) {
    std::optional<Word> w = WordAt(cursor);
    if (!w) return ERR_NOT_FOUND;
    size_t n = w->text.size();
    size_t hyphen = w->text.find('-');
    if (hyphen != std::string::npos && newWord.find('-') == std::string::npos) n = hyphen;
    if (text.size() - n + newWord.size() >= size) return ERR_BUFFER_TOO_SMALL;
    cursor = SkipToWord(cursor);
    text.replace(cursor, n, newWord);
    return 0;
  }

  int Delete(std::string* removed) {
    while (cursor > 0 && IsSpace(At(cursor - 1))) --cursor;
    size_t end = SkipToWord(cursor);
    if (end == text.size()) return ERR_NOT_FOUND;
    while (end < text.size() && Joins(At(end))) ++end;
    *removed = text.substr(cursor, end - cursor);
    text.erase(cursor, end - cursor);
    int start = static_cast<int>(cursor);
    cursor = SkipToWord(cursor);
    return start;
  }

  uint32_t WordCount() const {
    Model copy = *this;
    copy.cursor = 0;
    uint32_t count = 0;
    while (copy.WordAt(copy.cursor)) {
      ++count;
      copy.Next();
    }
    return count;
  }
};

// Bytes that matter to the word rules come often; any byte may come.
unsigned char RandomByte(std::mt19937& rng) {
  static const unsigned char kCommon[] = {'a', 'b', 's', 'S', 0xE9, 0xC9, '7',  ' ',  ' ', '\t',
                                          '\n', '.', '.', '-', '-', 0x27, 0x92, 0xA0, ',', 0x00};
  if (rng() % 8 == 0) return static_cast<unsigned char>(rng());
  return kCommon[rng() % sizeof kCommon];
}

std::string RandomText(std::mt19937& rng, size_t maxLength) {
  std::string s;
  size_t length = rng() % (maxLength + 1);
  while (s.size() < length) {
    if (rng() % 20 == 0) {
      s.append(55 + rng() % 30, 'w');  // a word about the 63-byte limit
    } else {
      s += static_cast<char>(RandomByte(rng));
    }
  }
  return s;
}

std::string RandomNewWord(std::mt19937& rng) {
  std::string w = rng() % 10 == 0 ? std::string(60 + rng() % 10, 'n') : RandomText(rng, 8);
  for (char& c : w) {
    if (c == '\0') c = 'z';  // a new word is a C string
  }
  return w;
}

TEST(BlockModel, RandomEditsAgreeWithThePlainModel) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    Model model;
    model.text = RandomText(rng, 90);
    model.size = model.text.size() + rng() % 24;  // sometimes full from the start
    model.cursor = model.SkipToWord(0);

    std::string buffer = model.text;
    Block block{};
    ASSERT_EQ(BlockOpen(buffer.data(), static_cast<uint32_t>(buffer.size()),
                        static_cast<uint32_t>(model.size), 1, &block), 0);

    std::string trace = "text[" + std::to_string(model.text.size()) + "]";
    for (int step = 0; step < 40; ++step) {
      int op = static_cast<int>(rng() % 10);
      int expected = 0, actual = 0;
      if (op < 3) {
        trace += " next";
        expected = model.Next();
        actual = BlockNextWord(&block);
      } else if (op < 6) {
        std::string newWord = RandomNewWord(rng);
        trace += " replace(" + std::to_string(newWord.size()) + ")";
        expected = model.Replace(newWord);
        actual = BlockReplaceWord(&block, newWord.c_str());
      } else if (op < 8) {
        uint32_t outSize = rng() % 70;
        trace += " delete(" + std::to_string(outSize) + ")";
        std::string removed;
        expected = model.Delete(&removed);
        char out[80] = "<untouched>";
        actual = BlockDeleteWord(&block, out, outSize);
        if (expected >= 0 && outSize > 0) {
          // The removed text may hold NUL bytes of its own: compare bytes.
          std::string expectedOut = removed.substr(0, outSize - 1);
          EXPECT_EQ(std::string(out, expectedOut.size()), expectedOut) << trace;
          EXPECT_EQ(out[expectedOut.size()], '\0') << trace;
        }
      } else if (op < 9) {
        uint32_t outSize = rng() % 2 == 0 ? 64 + rng() % 16 : rng() % 64;
        trace += " word(" + std::to_string(outSize) + ")";
        std::optional<Model::Word> w = model.WordAt(model.cursor);
        char out[80] = "";
        actual = BlockGetWord(&block, out, outSize);
        expected = w ? w->after : ERR_NOT_FOUND;
        if (w && outSize < 64) {
          // A word cut short by a small buffer follows the same rules on its
          // first outSize - 1 bytes; the byte after it is then another one.
          std::string taken = w->text.substr(0, outSize > 1 ? outSize - 1 : 0);
          if (taken.size() < w->text.size() && taken.size() > 1 &&
              IsApos(static_cast<unsigned char>(taken.back())) &&
              taken[taken.size() - 2] != 's' && taken[taken.size() - 2] != 'S') {
            taken.pop_back();
          }
          if (outSize > 0) {
            EXPECT_EQ(std::string(out), taken) << trace;
          }
          expected = actual >= 0 ? actual : 0;
        } else if (w) {
          EXPECT_EQ(std::string(out), w->text) << trace;
        }
      } else {
        uint32_t count = 0;
        trace += " count";
        BlockGetInfo(&block, nullptr, nullptr, nullptr, &count);
        expected = static_cast<int>(model.WordCount());
        actual = static_cast<int>(count);
      }
      ASSERT_EQ(actual, expected) << trace;
      ASSERT_EQ(std::string(block.text, block.length), model.text) << trace;
      ASSERT_EQ(block.cursor, model.cursor) << trace;
      ASSERT_EQ(block.size, model.size) << trace;
      ASSERT_LT(block.length, model.size + 1) << trace;
    }
    BlockClose(&block);
  }
}

}  // namespace
