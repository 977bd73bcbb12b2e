// TIRVsetErrorHandler and TIRVgetError: the script's view of failures.
#include <cstring>

#include "host/commands.h"
#include "host/host_state.h"
#include "platform/resources.h"
#include "tirvak/host.h"

int32_t TIRVsetErrorHandler(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  host.text(TIRVAK_FIRST_PARAM_SLOT, g_host.errorHandlerName, sizeof g_host.errorHandlerName);
  return 0;
}

int32_t TIRVgetError(const HostCall& host) {
  int16_t count = host.paramCount();
  if (count >= 1) host.setNumber(TIRVAK_FIRST_PARAM_SLOT, g_host.lastError);
  if (count >= 2) {
    // The failed command's name as the command table spells it: its entry
    // up to the "(". No failure yet (-1) names no entry.
    char name[host_limits::kCommandEntryBufferSize] = {};
    int id = 9 + g_host.lastCommand;
    if (id >= 0) PlatformLoadString(g_host.moduleHandle, static_cast<unsigned>(id), name, sizeof name);
    if (char* open = std::strchr(name, '(')) *open = '\0';
    host.setText(TIRVAK_FIRST_PARAM_SLOT + 1, name);
  }
  return 0;
}
