// What the fuzz targets of the plug-in share: the plug-in linked into the
// fuzz program (so that it is instrumented and checked like the engine),
// driven through the reference host, and reset after every input as if each
// input ran in a new process; and a working directory of the scratch
// directory's own, emptied after every input, where the relative paths the
// inputs choose make their files.
#pragma once

#include <cstdint>
#include <string>

#include "scripthost/script_host.h"

namespace tirvak_fuzz {

// The linked plug-in's exports, for ScriptHost::attach.
const scripthost::ScriptHost::LinkedPlugin& LinkedPlugin();

// The working directory of the plug-in targets, with its trailing '/'; made
// and entered on the first call.
const std::string& PluginWorkDir();

// After message 2: releases a text left open, closes every session and
// empties the library's process-wide state and its options entries, as in
// a new process.
void ResetPluginState();

// Removes every file of the working directory.
void EmptyPluginWorkDir();

// A status a command may answer: 0 or more, or one of the failure codes of
// the engine and the command layer.
bool IsKnownStatus(int32_t status);

// The plug-in for one input: set up (message 0) at construction; at
// destruction shut down (message 2), with the text under check released,
// the process-wide state and the options entries emptied, and the working
// directory emptied.
class PluginRun {
 public:
  PluginRun();
  ~PluginRun();
  PluginRun(const PluginRun&) = delete;
  PluginRun& operator=(const PluginRun&) = delete;

  scripthost::ScriptHost& host() { return host_; }

  // Sends message 2 and resets the library's state, then message 0: the next
  // commands run as in a new process (the working directory is kept).
  void Restart();

 private:
  scripthost::ScriptHost host_;
};

}  // namespace tirvak_fuzz
