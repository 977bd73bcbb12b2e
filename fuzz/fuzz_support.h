// What the fuzz targets share: the fuzzer's bytes read as a sequence of
// choices, a scratch directory for the files the engine reads and writes,
// checks that end the run with a report, and a session that every input
// starts afresh.
//
// Each target defines LLVMFuzzerTestOneInput. The same source is built two
// ways: with clang and libFuzzer to search for faults (scripts/fuzz), and
// with the normal compiler into a replay test that feeds it every seed and
// every saved regression input (fuzz/replay_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tirvak_fuzz {

// Reads choices from the fuzzer's bytes. Past the end every choice is 0 and
// every text empty, so that any prefix of an input is an input too.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}

  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }
  uint8_t TakeByte();
  uint16_t TakeU16();  // most significant byte first
  uint32_t TakeU32();
  // A length byte, then that many bytes (cut to what remains), up to the
  // first NUL: the engine takes NUL-terminated texts.
  std::string TakeText();
  // Everything that remains, NULs included.
  std::string TakeRest();

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// A path in this process's scratch directory, made on first use on a
// memory file system when there is one (every text lexicon rewrite flushes
// its file to disk) and removed when the process ends normally.
// TIRVAK_FUZZ_DIR names another parent directory.
std::string ScratchPath(const char* name);

// Replaces the file at path with these bytes; aborts when it cannot.
void WriteScratchFile(const std::string& path, const std::string& bytes);
void RemoveScratchFile(const std::string& path);

// Sends the engine's log to /dev/null: every message is still formatted, so
// that a bad argument to a message is found, but nothing piles up.
void QuietLog();

// A session for one input, closed (with every lexicon it holds) when the
// input is done.
class FuzzSession {
 public:
  FuzzSession();
  ~FuzzSession();
  FuzzSession(const FuzzSession&) = delete;
  FuzzSession& operator=(const FuzzSession&) = delete;
  int16_t id() const { return id_; }
  // Sets the option word to exactly these bits.
  void SetOptions(uint32_t options) const;

 private:
  int16_t id_;
};

// Sets every armed fault of the platform layer aside while it lives, so
// that a check can read files, and arms them again when it goes.
class FaultPause {
 public:
  FaultPause();
  ~FaultPause();
  FaultPause(const FaultPause&) = delete;
  FaultPause& operator=(const FaultPause&) = delete;

 private:
  int pending_[16];
};

// Ends the run with a message: a wrong answer is a finding like a crash.
[[noreturn]] void Fail(const char* file, int line, const char* what);

}  // namespace tirvak_fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::tirvak_fuzz::Fail(__FILE__, __LINE__, #condition))
