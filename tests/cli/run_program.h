// Runs the tirvak program as a user does: arguments, standard input, and
// what it prints and exits with.
#pragma once

#include <string>
#include <vector>

namespace tirvak_test {

struct ProgramResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs program with args, feeding input on standard input.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "");

}  // namespace tirvak_test
