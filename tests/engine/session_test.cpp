/*
 * Tests the session table and its option word. It covers the sixteen slots handed out lowest free
 * id first, the checks and single log line for bad session, lexicon and block ids, and how
 * TALV_OpenSession waits on a named file lock held by another process. The lock tests fork a
 * holder child that reports through a pipe once it holds the lock, so the parent times its open
 * only after the lock is taken.
 */
#include "engine/session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "platform/lock.h"
#include "tests/support/test_files.h"
#include "tirvak/talv.h"

namespace {

using tirvak_test::LogCapture;

// Every test starts and ends with no session open.
class SessionTest : public ::testing::Test {
 protected:
  // Closes whatever a test left open and restores the 10000 ms lock wait, so the next test again
  // gets ids from 0.
  void TearDown() override {
    for (int16_t id = 0; id < 16; ++id) {
      if (sessionTable[id] != nullptr) TALV_CloseSession(id);
    }
    SessionSetLockWaitMs(10000);
  }
};

// After ids 0..15 are taken the table is full; closing 3 frees that slot, and the next open reuses
// it.
TEST_F(SessionTest, SeventeenthIsRefusedAndFreedIdIsReused) {
  LogCapture log;
  for (int16_t expected = 0; expected < 16; ++expected) EXPECT_EQ(TALV_OpenSession(), expected);
  log.Clear();
  EXPECT_EQ(TALV_OpenSession(), ERR_TOO_MANY_SESSIONS);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"TALV_OpenSession: too many sessions"});
  log.Clear();
  EXPECT_EQ(TALV_CloseSession(3), 0);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"TALV_CloseSession: Session 3 closed"});
  log.Clear();
  EXPECT_EQ(TALV_OpenSession(), 3);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"TALV_OpenSession: session opened"});
}

TEST_F(SessionTest, NewSessionDefaults) {
  int16_t id = TALV_OpenSession();
  ASSERT_GE(id, 0);
  EXPECT_EQ(TALV_GetOption(id, TALV_REPORT_SPELLING_OPT), 1);
  EXPECT_EQ(TALV_GetOption(id, TALV_IGNORE_CAPPED_WORD_OPT), 0);
  EXPECT_EQ(TALV_GetOption(id, TALV_LANGUAGE_OPT), 0x616d);
  EXPECT_EQ(sessionTable[id]->options, 0x38680u);
  for (LexSlot* slot : sessionTable[id]->lexicons) EXPECT_EQ(slot, nullptr);
  for (Block* block : sessionTable[id]->blocks) EXPECT_EQ(block, nullptr);
}

// TALV_SetOption returns 1 if any bit of the mask was set before the call, then sets or clears
// them all. For example, with 0x1 clear and 0x2 set, setting 0x3 answers 1. TALV_GetOption answers
// 1 if any bit of its mask is set.
TEST_F(SessionTest, OptionMasks) {
  int16_t id = TALV_OpenSession();
  EXPECT_EQ(TALV_SetOption(id, 0x200, 0), 1);
  EXPECT_EQ(TALV_GetOption(id, 0x200), 0);
  EXPECT_EQ(TALV_SetOption(id, 0x200, 0), 0);

  EXPECT_EQ(TALV_SetOption(id, 0x3, 1), 0) << "neither bit was set";
  EXPECT_EQ(TALV_GetOption(id, 0x1), 1);
  EXPECT_EQ(TALV_GetOption(id, 0x2), 1);
  EXPECT_EQ(TALV_SetOption(id, 0x1, 0), 1);
  EXPECT_EQ(TALV_SetOption(id, 0x3, 1), 1) << "one of the two was set";

  // Bits with no meaning are kept like any other; any non-zero value sets.
  EXPECT_EQ(TALV_SetOption(id, 0x40000000, -7), 0);
  EXPECT_EQ(TALV_GetOption(id, 0x40000000), 1);
  EXPECT_EQ(TALV_GetOption(id, 0x40000001), 1) << "a mask answers for any of its bits";
  EXPECT_EQ(TALV_SetOption(id, 0xFFFFFFFFu, 0), 1);
  EXPECT_EQ(sessionTable[id]->options, 0u);
  EXPECT_EQ(TALV_GetOption(id, 0), 0);
}

// Only the low 16 bits are kept and read back signed: 0x12346272 stores 0x6272, and 0x8001 reads
// back as -32767. Each set returns the previous language.
TEST_F(SessionTest, LanguageIsSixteenBitsSignExtended) {
  int16_t id = TALV_OpenSession();
  EXPECT_EQ(TALV_SetOption(id, TALV_LANGUAGE_OPT, 0x12346272), 0x616d);
  EXPECT_EQ(TALV_GetOption(id, TALV_LANGUAGE_OPT), 0x6272);
  EXPECT_EQ(TALV_SetOption(id, TALV_LANGUAGE_OPT, 0x8001), 0x6272);
  EXPECT_EQ(TALV_GetOption(id, TALV_LANGUAGE_OPT), -32767);
  EXPECT_EQ(TALV_SetOption(id, TALV_LANGUAGE_OPT, 0x7878), -32767);
  EXPECT_EQ(sessionTable[id]->options, 0x38680u) << "the language leaves the options alone";
}

// Each operation gets ids past either end, the int16 extremes and a freed slot; each must return
// ERR_BAD_SESSION and log one line naming the call and the id.
TEST_F(SessionTest, BadSessionIdsChangeNothingAndLogOnce) {
  int16_t open = TALV_OpenSession();
  int16_t closed = TALV_OpenSession();
  ASSERT_EQ(TALV_CloseSession(closed), 0);
  uint32_t optionsBefore = sessionTable[open]->options;

  struct Operation {
    const char* name;
    std::function<int32_t(int16_t)> call;
  } operations[] = {
      {"TALV_CloseSession", [](int16_t id) { return TALV_CloseSession(id); }},
      {"TALV_SetOption", [](int16_t id) { return TALV_SetOption(id, 0xFFFFFFFFu, 0); }},
      {"TALV_SetOption", [](int16_t id) { return TALV_SetOption(id, TALV_LANGUAGE_OPT, 1); }},
      {"TALV_GetOption", [](int16_t id) { return TALV_GetOption(id, 0x80); }},
  };
  for (const Operation& op : operations) {
    for (int16_t bad : {int16_t{16}, int16_t{-1}, closed, int16_t{32767}, int16_t{-32768}}) {
      LogCapture log;
      EXPECT_EQ(op.call(bad), ERR_BAD_SESSION) << op.name << " " << bad;
      EXPECT_EQ(log.Lines(),
                std::vector<std::string>{std::string(op.name) + ": bad session id " +
                                         std::to_string(bad)});
    }
  }
  EXPECT_EQ(sessionTable[open]->options, optionsBefore);
  EXPECT_EQ(sessionTable[open]->language, 0x616d);
  EXPECT_EQ(sessionTable[closed], nullptr);
}

// The session is checked before the lex id, so id 16 logs only the session error. With the fourth
// argument true, a bad block id is returned but not logged.
TEST_F(SessionTest, BadLexAndBlockIdsAreCheckedAfterTheSession) {
  int16_t id = TALV_OpenSession();
  Session* session = nullptr;
  LexSlot* slot = nullptr;
  Block* block = nullptr;
  {
    LogCapture log;
    EXPECT_EQ(SessionCheckLexId("TALV_CloseLex", 16, 32, &session, &slot), ERR_BAD_SESSION);
    EXPECT_EQ(SessionCheckLexId("TALV_CloseLex", id, 32, &session, &slot), ERR_BAD_LEXICON);
    EXPECT_EQ(SessionCheckLexId("TALV_CloseLex", id, 0, &session, &slot), ERR_BAD_LEXICON);
    EXPECT_EQ(SessionCheckLexId("TALV_CloseLex", id, -1, &session, &slot), ERR_BAD_LEXICON);
    EXPECT_EQ(SessionCheckBlockId("TALV_CloseBlock", id, 4, false, &session, &block), ERR_BAD_BLOCK);
    EXPECT_EQ(SessionCheckBlockId("TALV_CheckBlock", id, 4, true, &session, &block), ERR_BAD_BLOCK);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "TALV_CloseLex: bad session id 16",
                               "TALV_CloseLex: bad lex id 32",
                               "TALV_CloseLex: bad lex id 0",
                               "TALV_CloseLex: bad lex id -1",
                               "TALV_CloseBlock: bad block id 4",
                           }));
  }
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(block, nullptr);
}

// Runs body in a child process that reports through a pipe when it holds
// what it must hold; returns the child's pid once that report came.
pid_t RunHolder(const std::function<void(int reportFd)>& body) {
  // The parent closes its write end first, so if the child exits without writing, the read sees
  // end of file instead of blocking.
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  char ready = 0;
  if (read(fds[0], &ready, 1) != 1) ADD_FAILURE() << "holder did not report";
  close(fds[0]);
  return pid;
}

// Exit codes 2 and 3 tell the parent the lock was not taken or the report failed.
void HoldSessionLock(int reportFd, int holdMs, bool release) {
  char path[516];
  PlatformNamedLockPath("TALV_Mutex", path, sizeof path);
  PlatformLock lock = PlatformLockFile(path, 5000);
  if (!lock.held()) _exit(2);
  if (write(reportFd, "x", 1) != 1) _exit(3);
  PlatformSleepMs(holdMs);
  if (release) PlatformUnlock(&lock);
  _exit(0);  // a holder that did not release dies with the lock held
}

// A child killed by SIGKILL did not exit normally and yields -1.
int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SessionTest, OpeningWaitsForAnotherProcessHoldingTheLock) {
  SessionSetLockWaitMs(20000);
  pid_t holder = RunHolder([](int fd) { HoldSessionLock(fd, 300, true); });
  int64_t start = PlatformMonotonicMs();
  int16_t id = TALV_OpenSession();
  int64_t waited = PlatformMonotonicMs() - start;
  EXPECT_EQ(WaitExit(holder), 0);
  EXPECT_EQ(id, 0);
  EXPECT_GE(waited, 200) << "the open must take its turn after the holder";
}

// The 150 ms bound is far below the 3000 ms hold, so the open must give up waiting and still
// succeed.
TEST_F(SessionTest, OpeningGoesOnAfterTheBound) {
  SessionSetLockWaitMs(150);
  pid_t holder = RunHolder([](int fd) { HoldSessionLock(fd, 3000, true); });
  int64_t start = PlatformMonotonicMs();
  int16_t id = TALV_OpenSession();
  int64_t waited = PlatformMonotonicMs() - start;
  EXPECT_EQ(id, 0) << "the open proceeds without the lock";
  EXPECT_GE(waited, 150);
  EXPECT_LT(waited, 2500) << "the open must not wait for the holder beyond its bound";
  kill(holder, SIGKILL);
  WaitExit(holder);
}

// The holder exits while holding the lock, and the open must not wait out its 60000 ms bound.
TEST_F(SessionTest, DeadHolderBlocksNobody) {
  SessionSetLockWaitMs(60000);
  pid_t holder = RunHolder([](int fd) { HoldSessionLock(fd, 0, false); });
  EXPECT_EQ(WaitExit(holder), 0);
  int64_t start = PlatformMonotonicMs();
  EXPECT_EQ(TALV_OpenSession(), 0);
  EXPECT_LT(PlatformMonotonicMs() - start, 30000);
}

}  // namespace
