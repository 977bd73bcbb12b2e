// Runs the tirvak program as a user does: arguments, standard input, and
// what it prints and exits with.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tirvak_test {

struct ProgramResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs program with args, feeding input on standard input. inChild, when
// given, runs in the new process just before the program starts (to set a
// limit that the program inherits).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "",
                         const std::function<void()>& inChild = nullptr);

// Starts program with args, its standard input, output and error on
// /dev/null, and returns at once with its process id (-1 on failure); the
// caller waits for it.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace tirvak_test
