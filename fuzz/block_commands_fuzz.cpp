// Fuzz target: whole texts through the plug-in's block commands, as a
// script checks them: any text (NULs and every byte included, up to 64 KB),
// then any sequence of checks, replacements (once or everywhere), ignores
// (once or everywhere), deletions, reads and rewrites of the current
// sentence, with the replace procedure set or not, and a replace procedure
// that may itself try to change the text while it is told of a change.
//
// Input:
//   offset  size  meaning
//   0       1     bit 0: the replace procedure logs every change
//                 bit 1: the replace procedure also tries a command (below)
//                 bit 2: the language lexicon is opened
//                 bit 3: a user dictionary with an auto-change and a
//                        conditional change is opened
//   1       1     the command the replace procedure tries (% 7)
//   2       2     n, the length of the text (cut to what remains)
//   4       n     the text
//   4 + n   ...   operations, an operation byte and its arguments each:
//     op % 9 = 0  check            1 replace: text
//              2  replace all: text  3 ignore   4 ignore all
//              5  delete           6 get the sentence
//              7  set the sentence: 2 bytes n (% 2048), then n bytes
//              8  clear the ignores
//
// Checked: every command answers a status of its own kind; while the
// replace procedure runs, the commands that would change the text answer
// that the text is busy; the text handed back at the close is the original
// text with every change the replace procedure was told made one after
// another; a text handed back unchanged is reported unchanged, and one that
// changed is reported changed.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/plugin_support.h"
#include "fuzz/test_lexicon.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {

using scripthost::ScriptHost;
using scripthost::Var;
using tirvak_fuzz::FuzzInput;

constexpr int kMaxOperations = 96;
constexpr std::size_t kMaxTextLength = 65536;

struct Change {
  int32_t start;
  int32_t end;
  std::string text;
};

int32_t Call(ScriptHost& host, const char* command, const std::vector<scripthost::Arg>& args = {}) {
  int32_t status = host.call(command, args);
  FUZZ_CHECK(tirvak_fuzz::IsKnownStatus(status));
  return status;
}

// A command that would change or release the text, tried from inside the
// replace procedure: refused while the text is being reported.
void TryWhileReporting(ScriptHost& host, int which) {
  int32_t status = 0;
  switch (which % 7) {
    case 0: status = host.call("TIRVcheckBlock", {Var("b"), Var("o"), Var("p")}); break;
    case 1: status = host.call("TIRVreplaceBlockWord", {"x", 1}); break;
    case 2: status = host.call("TIRVignoreBlockWord", {1}); break;
    case 3: status = host.call("TIRVdeleteBlockWord"); break;
    case 4: status = host.call("TIRVsetBlockSentence", {"A new one."}); break;
    case 5: status = host.call("TIRVopenBlock", {"Another text."}); break;
    case 6: status = host.call("TIRVcloseBlock"); break;
  }
  FUZZ_CHECK(status == ERR_BAD_BLOCK);
}

std::string ApplyChanges(std::string text, const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    FUZZ_CHECK(change.start >= 0 && change.start <= change.end);
    FUZZ_CHECK(static_cast<std::size_t>(change.end) <= text.size());
    text.replace(static_cast<std::size_t>(change.start),
                 static_cast<std::size_t>(change.end - change.start), change.text);
  }
  return text;
}

void OpenLexicons(ScriptHost& host, uint8_t flags) {
  if ((flags & 4) != 0) {
    const std::string& lexicon = tirvak_fuzz::TestLexiconPath();
    std::string dir = lexicon.substr(0, lexicon.rfind('/') + 1);
    FUZZ_CHECK(host.call("TIRVsetLangLexPath", {dir}) == 1);
    FUZZ_CHECK(host.call("TIRVsetLangLex", {lexicon.substr(dir.size()), 0x616d}) >= 0);
  }
  if ((flags & 8) != 0) {
    tirvak_fuzz::WriteScratchFile(tirvak_fuzz::PluginWorkDir() + "user.tlx",
                                  "#LID 24941\r\nteh\tA\tthe\r\nrecieve\tc\treceive\r\nxyzzy\ti\r\n");
    FUZZ_CHECK(host.call("TIRVopenUserLex", {"user.tlx"}) >= 0);
  }
}

void Operate(ScriptHost& host, FuzzInput& input) {
  switch (input.TakeByte() % 9) {
    case 0: Call(host, "TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos")}); break;
    case 1: Call(host, "TIRVreplaceBlockWord", {input.TakeText()}); break;
    case 2: Call(host, "TIRVreplaceBlockWord", {input.TakeText(), 1}); break;
    case 3: Call(host, "TIRVignoreBlockWord"); break;
    case 4: Call(host, "TIRVignoreBlockWord", {1}); break;
    case 5: Call(host, "TIRVdeleteBlockWord"); break;
    case 6: Call(host, "TIRVgetBlockSentence", {Var("sentence")}); break;
    case 7: {
      // Any bytes, NULs included: the sentence travels as a script text.
      std::string sentence;
      for (std::size_t n = input.TakeU16() % 2048; n > 0 && input.Remaining() > 0; --n) {
        sentence.push_back(static_cast<char>(input.TakeByte()));
      }
      Call(host, "TIRVsetBlockSentence", {sentence});
      break;
    }
    case 8: Call(host, "TIRVclearIgnores"); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool quiet = (tirvak_fuzz::QuietLog(), true);
  (void)quiet;
  FuzzInput input(data, size);
  const uint8_t flags = input.TakeByte();
  const uint8_t tried = input.TakeByte();
  std::string text;
  for (std::size_t n = input.TakeU16() % (kMaxTextLength + 1); n > 0 && input.Remaining() > 0; --n) {
    text.push_back(static_cast<char>(input.TakeByte()));
  }

  tirvak_fuzz::PluginRun run;
  ScriptHost& host = run.host();
  OpenLexicons(host, flags);

  std::vector<Change> changes;
  const bool logging = (flags & 1) != 0;
  if (logging) {
    host.defineProcedure("logChange", [&] {
      if ((flags & 2) != 0) TryWhileReporting(host, tried);
      FUZZ_CHECK(host.call("TIRVgetReplaceInfo", {Var("start"), Var("end"), Var("text")}) == 0);
      changes.push_back({static_cast<int32_t>(host.number("start")),
                         static_cast<int32_t>(host.number("end")), host.text("text")});
    });
    FUZZ_CHECK(host.call("TIRVsetReplaceHandler", {"logChange"}) == 0);
  }

  int32_t opened = Call(host, "TIRVopenBlock", {text});
  if (opened != 0) {
    FUZZ_CHECK(opened == ERR_OUT_OF_MEMORY);
    return 0;
  }
  for (int i = 0; i < kMaxOperations && input.Remaining() > 0; ++i) Operate(host, input);

  host.setText("closed", "");
  host.setNumber("changed", -1);
  FUZZ_CHECK(Call(host, "TIRVcloseBlock", {Var("closed"), Var("changed")}) == 0);
  const std::string closed = host.text("closed");
  const auto changed = static_cast<int32_t>(host.number("changed"));
  FUZZ_CHECK(changed == 0 || changed == 1);
  if (changed == 0) FUZZ_CHECK(closed == text);
  if (closed != text) FUZZ_CHECK(changed == 1);
  if (logging) FUZZ_CHECK(ApplyChanges(text, changes) == closed);
  return 0;
}
