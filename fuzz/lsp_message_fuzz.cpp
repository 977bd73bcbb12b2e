// Fuzz target: what a language client sends. Two readers, by the input's
// first byte:
//
//   even: the rest is the byte stream on the server's input: frames of any
//         bytes (headers without a length, lengths that lie or overflow,
//         bodies that are not JSON or not messages, parameters of every
//         wrong type) read by the message reader and handed to a server
//         that is initialized and has a document open. The server runs
//         without a plug-in, so that no file is written.
//   odd:  a document and edits to it: the document (a length byte, then
//         its bytes), then edits, each a unit byte (UTF-8 or UTF-16
//         columns), a start and an end (line byte, column byte each) and
//         the new text (a length byte, then its bytes); positions past the
//         end, backwards ranges, invalid UTF-8, CR LF cut in two and
//         columns between the halves of a surrogate pair all come.
//
// Checked: every frame yields a message, a bad frame or the end, and the
// reader ends; each answer the server sends is one JSON value. A document
// after each edit holds the text that the same edit makes of a plain
// string, its line table is that of its text, and it keeps one entry per
// line; a position maps to an offset on a character's start that maps back
// to a position no further on.
#include <algorithm>
#include <cstdint>
#include <string>

#include "front/checked_document.h"
#include "front/positions.h"
#include "fuzz/fuzz_support.h"
#include "tools/tirvak/lsp/server.h"
#include "tools/tirvak/lsp/transport.h"

namespace {

using tirvak_front::ColumnUnit;
using tirvak_front::TextPosition;

void Messages(const std::string& stream) {
  tirvak_front::Settings settings;
  settings.pluginPath = "/nonexistent/tirvak-plugin.so";
  std::size_t answers = 0;
  tirvak_lsp::LspServer server(settings, [&](const std::string& message) {
    FUZZ_CHECK(nlohmann::json::parse(message, nullptr, false).is_object());
    ++answers;
  });
  server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
  server.handle(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
                R"({"uri":"file:///a.md","languageId":"markdown","version":1,"text":"a\r\nb \u00e9 \ud83d\ude00\n"}}})");
  tirvak_lsp::MessageReader reader(stream);
  std::string body, error;
  // Every frame consumes at least a byte, so the reads end.
  for (std::size_t bound = stream.size() + 2; bound > 0; --bound) {
    tirvak_lsp::ReadResult result = reader.next(&body, &error);
    if (result == tirvak_lsp::ReadResult::kEnd) return;
    if (result == tirvak_lsp::ReadResult::kBadFrame) {
      server.badFrame(error);
    } else {
      server.handle(body);
      server.flush();
      while (server.idle()) {
      }
    }
    if (server.exited()) return;
  }
  FUZZ_CHECK(false);  // the reader did not end
}

std::size_t ApplyToString(std::string* text, TextPosition from, TextPosition to, ColumnUnit unit,
                          const std::string& replacement, std::size_t* end) {
  std::vector<uint32_t> starts = tirvak_front::LineStarts(*text);
  std::size_t start = tirvak_front::OffsetOf(*text, starts, from, unit);
  *end = std::max(start, tirvak_front::OffsetOf(*text, starts, to, unit));
  text->replace(start, *end - start, replacement);
  return start;
}

void Edits(tirvak_fuzz::FuzzInput& input) {
  std::string reference = input.TakeText();
  tirvak_front::CheckedDocument document(reference, tirvak_front::ProseFilter());
  while (input.Remaining() > 0) {
    const ColumnUnit unit = input.TakeByte() % 2 == 0 ? ColumnUnit::kUtf8 : ColumnUnit::kUtf16;
    TextPosition from{input.TakeByte(), input.TakeByte()};
    TextPosition to{input.TakeByte(), input.TakeByte()};
    const std::string replacement = input.TakeText();

    const std::vector<uint32_t> starts = tirvak_front::LineStarts(reference);
    for (TextPosition p : {from, to}) {
      std::size_t offset = tirvak_front::OffsetOf(reference, starts, p, unit);
      FUZZ_CHECK(offset <= reference.size());
      TextPosition back = tirvak_front::PositionOf(reference, starts, offset, unit);
      // Clamping only ever moves a position back.
      FUZZ_CHECK(back.line < p.line || (back.line == p.line && back.column <= p.column));
      FUZZ_CHECK(tirvak_front::OffsetOf(reference, starts, back, unit) == offset);
    }

    std::size_t end = 0;
    std::size_t start = ApplyToString(&reference, from, to, unit, replacement, &end);
    // The server turns positions to offsets in the document's own table.
    const std::size_t documentStart = tirvak_front::OffsetOf(document.text(), document.lineStarts(), from, unit);
    FUZZ_CHECK(documentStart == start);
    document.edit(documentStart, end, replacement);
    FUZZ_CHECK(document.text() == reference);
    FUZZ_CHECK(document.lineStarts() == tirvak_front::LineStarts(reference));
    FUZZ_CHECK(document.lineCount() == document.lineStarts().size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  tirvak_fuzz::FuzzInput input(data, size);
  if (input.TakeByte() % 2 == 0) {
    Messages(input.TakeRest());
  } else {
    Edits(input);
  }
  return 0;
}
