/*
 * Defines the one process-wide HostState and the fixed-lexicon test.
 */
#include "host/host_state.h"

HostState g_host;

bool IsFixedLexicon(int16_t lexId) {
  return lexId == g_host.langLexId || lexId == g_host.langTextLexId || lexId == g_host.tempLexId;
}
