// Fuzz target: the command line's text path. Any bytes, as a user's UTF-8
// text (invalid sequences, overlong forms, surrogates, code points past
// Unicode, the placeholder byte itself), through the conversion to engine
// text, the mapping of engine positions back to the user's characters and
// bytes, the conversion back and the cut into sentences.
//
// Input: the text, whole.
//
// Checked: the text comes back byte for byte; every engine byte maps to one
// character of the text, in order, and a character that the engine text
// holds converts back to the same bytes; the sentences lie in order inside
// the text, none longer than the plug-in's sentence buffer, with only
// separators between them.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "host/sentence_reader.h"
#include "front/sentences.h"
#include "front/text_codec.h"

namespace {

using tirvak_front::EngineText;
using tirvak_front::kPlaceholder;

constexpr std::size_t kSentenceLimit = 1024;

void CheckPositions(std::string_view utf8, const EngineText& text) {
  const std::size_t n = text.bytes.size();
  FUZZ_CHECK(text.charIndex.size() == n + 1 && text.byteOffset.size() == n + 1);
  FUZZ_CHECK(text.byteOffset[0] == 0 && text.byteOffset[n] == utf8.size());
  std::size_t placeholders = 0;
  for (std::size_t i = 0; i < n; ++i) {
    FUZZ_CHECK(text.charIndex[i] == i);
    FUZZ_CHECK(text.byteOffset[i] < text.byteOffset[i + 1]);
    std::string_view character =
        utf8.substr(text.byteOffset[i], text.byteOffset[i + 1] - text.byteOffset[i]);
    FUZZ_CHECK(character.size() <= 4);
    if (text.bytes[i] == kPlaceholder) {
      FUZZ_CHECK(placeholders < text.displaced.size());
      FUZZ_CHECK(text.displaced[placeholders++] == character);
    } else {
      std::string back;
      FUZZ_CHECK(tirvak_front::ToCp1252(character, &back));
      FUZZ_CHECK(back.size() == 1 && back[0] == text.bytes[i]);
      FUZZ_CHECK(tirvak_front::ToUtf8(back) == character);
    }
  }
  FUZZ_CHECK(text.charIndex[n] == n && placeholders == text.displaced.size());
}

void CheckSentences(std::string_view engine) {
  std::size_t at = 0;
  for (const tirvak_front::SentenceSpan& sentence : tirvak_front::CutSentences(engine)) {
    FUZZ_CHECK(sentence.start >= at);
    for (; at < sentence.start; ++at) {
      FUZZ_CHECK(IsSentenceSeparator(static_cast<unsigned char>(engine[at])));
    }
    FUZZ_CHECK(sentence.length >= 1 && sentence.length <= kSentenceLimit);
    FUZZ_CHECK(sentence.start + sentence.length <= engine.size());
    FUZZ_CHECK(!IsSentenceSeparator(static_cast<unsigned char>(engine[sentence.start])));
    at = sentence.start + sentence.length;
  }
  for (; at < engine.size(); ++at) {
    FUZZ_CHECK(IsSentenceSeparator(static_cast<unsigned char>(engine[at])));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view utf8(reinterpret_cast<const char*>(data), size);
  EngineText text = tirvak_front::ToEngineText(utf8);
  CheckPositions(utf8, text);
  FUZZ_CHECK(tirvak_front::FromEngineText(text.bytes, text.displaced) == utf8);

  EngineText plain = tirvak_front::ToEngineText(utf8, /*withPositions=*/false);
  FUZZ_CHECK(plain.bytes == text.bytes && plain.displaced == text.displaced);
  FUZZ_CHECK(plain.charIndex.empty() && plain.byteOffset.empty());

  CheckSentences(text.bytes);

  // A fixed text comes back with words changed: placeholders gone or
  // moved, more or fewer of them than there are displaced characters.
  std::string edited = text.bytes;
  if (!edited.empty()) edited.erase(0, data[0] % edited.size());
  edited.push_back(kPlaceholder);
  (void)tirvak_front::FromEngineText(edited, text.displaced);

  std::string lower = tirvak_front::LowerCp1252(text.bytes);
  FUZZ_CHECK(lower.size() == text.bytes.size() && tirvak_front::LowerCp1252(lower) == lower);
  return 0;
}
