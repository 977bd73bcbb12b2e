// Fuzz target: the command line's text path. Any bytes, as a user's UTF-8
// text (invalid sequences, overlong forms, surrogates, code points past
// Unicode, the placeholder byte itself), through the conversion to engine
// text, the mapping of engine positions back to the user's characters and
// bytes, the conversion back and the cut into sentences.
//
// Input: the text, whole.
//
// Then the same bytes, line by line, through the line encoding (UTF-8 or
// code page 1252 as each line allows) and the prose filters of plain text,
// TeX and HTML, one filter carrying its state across the lines.
//
// Checked: the text comes back byte for byte; every engine byte maps to one
// character of the text, in order, and a character that the engine text
// holds converts back to the same bytes; the sentences lie in order inside
// the text, none longer than the plug-in's sentence buffer, with only
// separators between them. A filtered line keeps, for every byte left,
// positions that stay inside the line and never go back.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "host/sentence_reader.h"
#include "front/sentences.h"
#include "front/prose_filter.h"
#include "front/text_codec.h"
#include "front/text_encoding.h"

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

void CheckFilters(std::string_view text) {
  using tirvak_front::TextFormat;
  for (TextFormat format : {TextFormat::kPlain, TextFormat::kTex, TextFormat::kHtml}) {
    tirvak_front::ProseFilter filter(format);
    tirvak_front::TextEncoding encoding;
    std::string error;
    FUZZ_CHECK(encoding.open("", &error));
    std::string_view rest = text;
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      tirvak_front::LineForm form = tirvak_front::LineForm::kUtf8;
      EngineText decoded = encoding.decode(line, /*withPositions=*/true, &form);
      const uint32_t lineEnd = decoded.charIndex.back();
      filter.apply(&decoded);
      const std::size_t n = decoded.bytes.size();
      FUZZ_CHECK(decoded.charIndex.size() == n + 1 && decoded.byteOffset.size() == n + 1);
      for (std::size_t i = 0; i < n; ++i) {
        FUZZ_CHECK(decoded.charIndex[i] < lineEnd);
        FUZZ_CHECK(i == 0 || decoded.charIndex[i - 1] <= decoded.charIndex[i]);
      }
      FUZZ_CHECK(decoded.charIndex[n] == lineEnd);
      (void)encoding.encode(decoded.bytes, form, decoded.displaced);
    }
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

  CheckFilters(utf8);
  return 0;
}
