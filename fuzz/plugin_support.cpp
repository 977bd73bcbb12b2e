/*
 * Lets fuzz targets drive the linked plug-in through a ScriptHost inside one process while making
 * each input behave as if it ran in a fresh one. A PluginRun attaches and starts the host when
 * built; stopping it, or calling Restart, wipes the library's process-wide state. The destructor
 * also empties the shared working directory. PluginWorkDir makes and enters that directory on its
 * first call, so relative file names from inputs land there. IsKnownStatus lets a target check
 * that any answer is either a count or one of the listed failure codes.
 */
#include "fuzz/plugin_support.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "engine/limits.h"
#include "host/checked_text.h"
#include "host/host_state.h"
#include "host/options_entries.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_fuzz {

const scripthost::ScriptHost::LinkedPlugin& LinkedPlugin() {
  static const scripthost::ScriptHost::LinkedPlugin plugin{
      TIRVAK,           TirvakLoadString, TirvakFindResource, TirvakGlobalAlloc, TirvakGlobalReAlloc,
      TirvakGlobalFree, TirvakGlobalLock, TirvakGlobalUnlock, TirvakGlobalSize};
  return plugin;
}

const std::string& PluginWorkDir() {
  // Runs once; entering the directory is what makes the inputs' relative names resolve inside it,
  // and failing to make or enter it stops the run.
  static const std::string dir = [] {
    std::string path = ScratchPath("work");
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || chdir(path.c_str()) != 0) Fail(__FILE__, __LINE__, "cannot enter the work directory");
    // The trailing '/' lets callers append a file name with +, as in dir + "given.ini".
    return path + "/";
  }();
  return dir;
}

bool IsKnownStatus(int32_t status) {
  static const int32_t kFailures[] = {
      ERR_TOO_MANY_SESSIONS, ERR_BAD_SESSION,  ERR_NOT_FOUND,       ERR_FILE_OPEN,
      ERR_TOO_MANY_LEXICONS, ERR_UNKNOWN_ACTION, ERR_BAD_LEXICON,   ERR_BUFFER_TOO_SMALL,
      ERR_READ_ONLY_LEXICON, ERR_OUT_OF_MEMORY, ERR_UNSUPPORTED,     ERR_FILE_EXISTS,
      ERR_TOO_MANY_BLOCKS,   ERR_BAD_BLOCK,     ERR_READ,            ERR_WRITE,
      ERR_FILE_CREATE,       ERR_BAD_FORMAT,    ERR_PARAM_COUNT,     ERR_BAD_COMMAND,
      ERR_SENTENCE_TOO_LONG};
  // Any non-negative value counts as a result; only negative values must match the list.
  if (status >= 0) return true;
  for (int32_t failure : kFailures) {
    if (status == failure) return true;
  }
  return false;
}

PluginRun::PluginRun() {
  PluginWorkDir();
  if (!host_.attach(LinkedPlugin())) Fail(__FILE__, __LINE__, host_.loadError().c_str());
  host_.start();
}

void EmptyPluginWorkDir() {
  std::error_code error;
  // With the error_code overload, a missing or unreadable directory yields no items instead of
  // throwing.
  for (const auto& item : std::filesystem::directory_iterator(PluginWorkDir(), error)) {
    std::error_code ignored;
    std::filesystem::remove_all(item.path(), ignored);
  }
}

void ResetPluginState() {
  // Shut-down keeps a text left open; a new process would not have it.
  releaseCheckedText();
  // Sessions that set-ups without a shut-down left open.
  for (int16_t session = 0; session < talv_limits::kMaxSessions; ++session) TALV_CloseSession(session);
  // Everything in g_host goes back to its defaults except the module handle, which is saved here
  // and put back.
  const ResourceModule* module = g_host.moduleHandle;
  g_host = HostState{};
  g_host.moduleHandle = module;
  ClearOptionsEntries();
  OptionsEntriesSetUsable(false);
}

PluginRun::~PluginRun() {
  // The host stops before the reset so that shut-down still sees the state it set up.
  host_.stop();
  ResetPluginState();
  EmptyPluginWorkDir();
}

void PluginRun::Restart() {
  host_.stop();
  ResetPluginState();
  host_.start();
}

}  // namespace tirvak_fuzz
