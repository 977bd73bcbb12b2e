// TIRVsaveOptions and TIRVloadOptions.
#include "engine/limits.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/options_file.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {
// The options file's path, as a script passes it.
constexpr std::size_t kOptionsPathSize = 255;
}  // namespace

int32_t TIRVsaveOptions(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  char path[kOptionsPathSize];
  host.text(TIRVAK_FIRST_PARAM_SLOT, path, sizeof path);
  return runOptionsFile(path, kOptionsSave);
}

int32_t TIRVloadOptions(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  // The lexicons the file names are opened afresh: everything but the
  // temporary lexicon closes first, also when the file then is missing.
  for (int16_t j = 0; j < talv_limits::kMaxLexicons; ++j) {
    if (j != g_host.tempLexId) TALV_CloseLex(g_host.sessionId, j);
  }
  g_host.langLexId = -1;
  g_host.langTextLexId = -1;
  g_host.curUserLexId = -1;
  char path[kOptionsPathSize];
  host.text(TIRVAK_FIRST_PARAM_SLOT, path, sizeof path);
  return runOptionsFile(path, kOptionsLoad);
}
