// The subcommands of the tirvak program. Each returns the process's exit
// status and writes its findings to out, its errors (one line each) to err.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "front/settings.h"

namespace tirvak_front {
class PluginChecker;
}

namespace tirvak_cli {

// The program is one front end over the core in front/.
using namespace tirvak_front;

// Exit statuses.
inline constexpr int kExitClean = 0;     // nothing reported
inline constexpr int kExitFindings = 1;  // check: something reported
inline constexpr int kExitError = 2;     // bad input or a failure

struct FixOptions {
  bool fix = false;
  bool inPlace = false;
  bool backup = true;
};

int RunList(const Settings& settings, const std::vector<std::string>& files);
int RunCheck(const Settings& settings, const FixOptions& fix, const std::vector<std::string>& files);
int RunPipe(const Settings& settings);
int RunSuggest(const Settings& settings, const std::vector<std::string>& words);
int RunDict(const Settings& settings, const std::vector<std::string>& arguments);

// The banner of the pipe mode, also printed by -v.
std::string Banner();

// Reads a whole file ("-" for standard input); false with a message.
bool ReadInput(const std::string& path, std::string* text, std::string* error);
// Prints "tirvak: message" to standard error.
void PrintError(const std::string& message);

// Opens the checker; on failure says why and returns false.
bool OpenChecker(PluginChecker& checker, const Settings& settings);
// Ends a run that would exit with status: the options file is saved when
// asked for; a failure there says why and gives kExitError.
int FinishRun(PluginChecker& checker, int status);

}  // namespace tirvak_cli
