// Lines of a user's text as the engine reads them: decoded by the text's
// encoding, with markup taken out by the filter of its format. list, check
// and pipe mode read every line through one of these.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "front/prose_filter.h"
#include "front/settings.h"
#include "front/text_codec.h"
#include "front/text_encoding.h"

namespace tirvak_cli {

struct TextLines {
  tirvak_front::TextEncoding encoding;
  tirvak_front::ProseFilter filter;
  tirvak_front::TextFormat format = tirvak_front::TextFormat::kPlain;  // as the settings name it

  // The settings' encoding and format; false with a message for the user.
  bool open(const tirvak_front::Settings& settings, std::string* error) {
    if (!tirvak_front::TextFormatNamed(settings.filter, &format)) {
      *error = "unknown text format " + settings.filter;
      return false;
    }
    filter.setFormat(format);
    return encoding.open(settings.encoding, error);
  }

  tirvak_front::EngineText decode(std::string_view line, bool withPositions, tirvak_front::LineForm* form) {
    tirvak_front::EngineText text = encoding.decode(line, withPositions, form);
    filter.apply(&text);
    return text;
  }

  // A line's engine text appended to out, with nothing kept for putting the
  // line back (a list needs only the words). A line of plain ASCII, by far
  // the most common, is its own engine text.
  void append(std::string_view line, std::string* out, tirvak_front::LineForm* form) {
    if (encoding.isDefault()) {
      // The filter of plain text looks only at ASCII marks, the same in
      // the line and in its engine text.
      const bool ascii = IsAscii(line);
      if ((ascii || tirvak_front::IsValidUtf8(line)) && !filter.mayChange(line)) {
        *form = tirvak_front::LineForm::kUtf8;
        if (ascii) {
          out->append(line);
        } else {
          tirvak_front::AppendEngineBytes(line, out);
        }
        return;
      }
    }
    *out += decode(line, /*withPositions=*/false, form).bytes;
  }

  // How many bytes of lines, from their start, are whole lines that are
  // their own engine text as they stand, line feeds and all: plain ASCII in
  // the default encoding, with nothing the filter would take out.
  std::size_t ownEngineTextLength(std::string_view lines) const {
    if (!encoding.isDefault()) return 0;
    const std::size_t notAscii = FirstNotAscii(lines);
    const std::size_t ascii = notAscii == lines.size() ? notAscii : tirvak_front::StartOfLineAt(lines, notAscii);
    return filter.firstLineThatMayChange(lines.substr(0, ascii));
  }

  static bool IsAscii(std::string_view line) { return FirstNotAscii(line) == line.size(); }

  // Where the first byte of text lies that is not ASCII or is the
  // placeholder, or text.size().
  static std::size_t FirstNotAscii(std::string_view text) {
    // Eight bytes at a time: every byte of a text passes through here.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
      uint64_t eight;
      std::memcpy(&eight, text.data() + i, sizeof eight);
      if ((eight & 0x8080808080808080ull) != 0) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    const std::size_t placeholder = text.substr(0, i).find(tirvak_front::kPlaceholder);
    return placeholder == std::string_view::npos ? i : placeholder;
  }
};

}  // namespace tirvak_cli
