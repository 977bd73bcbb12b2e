/*
 * Forks a writer child and reads its one-byte reports from a pipe: one for readiness, then one for
 * each write that succeeded. The parent counts confirmed writes, waits the given delay after the
 * requested count, kills the child with SIGKILL, reaps it, then drains the reports that arrived
 * before the kill. The result is ok only if the child got ready, every report was a write, enough
 * writes were confirmed and a signal ended the child.
 */
#include "tests/support/killed_writer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tirvak_test {

namespace {

// Reads one report byte; false at the end of the pipe.
bool NextReport(int fd, char* byte) { return read(fd, byte, 1) == 1; }

}  // namespace

KilledWriter RunAndKillWriter(const std::function<void(int reportFd)>& writeUntilKilled, int writesBefore,
                              int delayUs) {
  KilledWriter result;
  int report[2];
  if (pipe(report) != 0) {
    result.failure = "no pipe";
    return result;
  }
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    result.failure = "no child";
    return result;
  }
  if (child == 0) {
    close(report[0]);
    writeUntilKilled(report[1]);
    // If writeUntilKilled returns, the child exits normally, so the parent reports that the writer
    // stopped by itself.
    _exit(1);
  }
  close(report[1]);
  char byte = 0;
  bool ready = NextReport(report[0], &byte) && byte == kWriterReady;
  while (ready && result.confirmed < writesBefore) {
    if (!NextReport(report[0], &byte) || byte != kWriterWrote) break;
    ++result.confirmed;
  }
  if (ready && result.confirmed == writesBefore) usleep(static_cast<useconds_t>(delayUs));
  kill(child, SIGKILL);
  int status = 0;
  bool reaped = waitpid(child, &status, 0) == child;
  // Writes that returned between the last one waited for and the kill.
  bool allWrote = true;
  // This drain ends at end of pipe, because the parent closed its own write end earlier and the
  // kill closed the child's. Counting stops at the first byte that is not kWriterWrote.
  while (NextReport(report[0], &byte)) {
    if (byte != kWriterWrote) allWrote = false;
    if (allWrote) ++result.confirmed;
  }
  close(report[0]);
  if (!ready) {
    result.failure = "the writer could not start";
  } else if (!allWrote || result.confirmed < writesBefore) {
    result.failure = "a write failed";
  } else if (!reaped || !WIFSIGNALED(status)) {
    result.failure = "the writer stopped by itself";
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace tirvak_test
