// TIRVsetOption and TIRVgetOption: an option bit, or the language.
#include "host/commands.h"
#include "host/host_state.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

int32_t TIRVsetOption(const HostCall& host) {
  if (host.paramCount() != 2) return ERR_PARAM_COUNT;
  // The mask arrives signed and is reinterpreted unsigned, so a top-bit option still works.
  auto option = static_cast<uint32_t>(host.intParam(1));
  int32_t value = host.intParam(2);
  return TALV_SetOption(g_host.sessionId, option, value);
}

int32_t TIRVgetOption(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  // The engine's answer is the status; a negative one counts as failure.
  return TALV_GetOption(g_host.sessionId, static_cast<uint32_t>(host.intParam(1)));
}
