/*
 * Implements the shared fuzz helpers. FuzzInput reads big-endian choices from the fuzzer's bytes
 * and yields zeros once they run out. The scratch directory is made lazily once per process and
 * removed at exit. FuzzSession wraps the engine's session calls, FaultPause saves and restores
 * armed platform faults, and Fail reports a failed check and aborts.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/fault.h"
#include "tirvak/talv.h"

namespace tirvak_fuzz {

// At the end the cursor stays put and 0 comes back, so callers never read past end_.
uint8_t FuzzInput::TakeByte() { return at_ < end_ ? *at_++ : 0; }

uint16_t FuzzInput::TakeU16() {
  // The high byte is taken in its own statement because the operands of | are unsequenced; bytes
  // 0x12 0x34 give 0x1234, and a lone 0x12 gives 0x1200.
  uint16_t high = TakeByte();
  return static_cast<uint16_t>((high << 8) | TakeByte());
}

uint32_t FuzzInput::TakeU32() {
  uint32_t high = TakeU16();
  return (high << 16) | TakeU16();
}

std::string FuzzInput::TakeText() {
  std::size_t length = TakeByte();
  // The cursor moves past the whole stated length even when a NUL cuts the text shorter below.
  if (length > Remaining()) length = Remaining();
  std::string text(reinterpret_cast<const char*>(at_), length);
  at_ += length;
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

std::string FuzzInput::TakeRest() {
  std::string rest(reinterpret_cast<const char*>(at_), Remaining());
  at_ = end_;
  return rest;
}

namespace {

std::string scratchDir;

void RemoveScratchDir() {
  std::error_code ignored;
  if (!scratchDir.empty()) std::filesystem::remove_all(scratchDir, ignored);
}

const std::string& ScratchDir() {
  // The directory is cached after the first call, so mkdtemp and the atexit registration happen
  // once.
  if (!scratchDir.empty()) return scratchDir;
  std::string parent;
  const char* chosen = std::getenv("TIRVAK_FUZZ_DIR");
  std::error_code ignored;
  if (chosen != nullptr && chosen[0] != '\0') {
    parent = chosen;
  } else if (std::filesystem::is_directory("/dev/shm", ignored)) {
    parent = "/dev/shm";
  } else {
    parent = std::filesystem::temp_directory_path().string();
  }
  std::string pattern = parent + "/tirvak-fuzz-XXXXXX";
  // mkdtemp replaces the XXXXXX in pattern in place, which is why pattern becomes the stored path.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("tirvak fuzz: mkdtemp");
    std::abort();
  }
  scratchDir = pattern;
  std::atexit(RemoveScratchDir);
  return scratchDir;
}

}  // namespace

std::string ScratchPath(const char* name) { return ScratchDir() + "/" + name; }

void WriteScratchFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream state is checked after close, so a failed flush aborts as well as a failed write.
  if (!out) {
    std::fprintf(stderr, "tirvak fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

void RemoveScratchFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void QuietLog() { TALV_SetLogFile("/dev/null"); }

FuzzSession::FuzzSession() : id_(TALV_OpenSession()) {
  if (id_ < 0) Fail(__FILE__, __LINE__, "TALV_OpenSession failed");
}

FuzzSession::~FuzzSession() { TALV_CloseSession(id_); }

void FuzzSession::SetOptions(uint32_t options) const {
  // Clears every bit (the mask is not the language selector).
  TALV_SetOption(id_, 0xFFFFFFFFu, 0);
  if (options != TALV_LANGUAGE_OPT) TALV_SetOption(id_, options, 1);
}

FaultPause::FaultPause() {
  // pending_ has 16 slots, so the operation count must fit.
  static_assert(static_cast<int>(PlatformOp::kCount) <= 16);
  for (int op = 0; op < static_cast<int>(PlatformOp::kCount); ++op) {
    // Each operation's pending value is recorded before everything is cleared; the destructor arms
    // each again with it.
    pending_[op] = PlatformFaultPending(static_cast<PlatformOp>(op));
  }
  PlatformFaultClearAll();
}

FaultPause::~FaultPause() {
  for (int op = 0; op < static_cast<int>(PlatformOp::kCount); ++op) {
    PlatformFaultArm(static_cast<PlatformOp>(op), pending_[op]);
  }
}

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace tirvak_fuzz
