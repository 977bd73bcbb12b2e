// A writer killed for real: a child process that writes again and again and
// reports each write that returned success, killed with SIGKILL at a chosen
// moment. The tests then look at what the killed writer left on disk.
#pragma once

#include <functional>
#include <string>

namespace tirvak_test {

// What the child reports on its pipe: kWriterReady once, when it is set
// up, then kWriterWrote after each write that returned success; any other byte says a
// write failed, and the child ends.
inline constexpr char kWriterReady = 'r';
inline constexpr char kWriterWrote = 'a';

struct KilledWriter {
  bool ok = false;
  std::string failure;  // what went wrong, when not ok
  int confirmed = 0;    // writes that returned success before the kill
};

// Forks a child that runs writeUntilKilled(reportFd), which never returns
// (or ends the child); waits for it
// to be ready and for writesBefore confirmed writes, waits delayUs more,
// kills it with SIGKILL and reaps it, and counts every write it confirmed.
KilledWriter RunAndKillWriter(const std::function<void(int reportFd)>& writeUntilKilled,
                              int writesBefore, int delayUs);

}  // namespace tirvak_test
