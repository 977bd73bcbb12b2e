#include "platform/fault.h"

#include <array>

namespace {

// Calls left before the armed call of each operation; 0 when none is armed.
std::array<int, static_cast<int>(PlatformOp::kCount)> callsUntilFault{};
// How many calls fail in a row from the armed one.
std::array<int, static_cast<int>(PlatformOp::kCount)> failuresLeft{};

}  // namespace

void PlatformFaultArm(PlatformOp op, int nth, int times) {
  callsUntilFault[static_cast<int>(op)] = nth > 0 ? nth : 0;
  failuresLeft[static_cast<int>(op)] = nth > 0 && times > 0 ? times : 0;
}

void PlatformFaultClearAll() {
  callsUntilFault.fill(0);
  failuresLeft.fill(0);
}

int PlatformFaultPending(PlatformOp op) { return callsUntilFault[static_cast<int>(op)]; }

bool PlatformFaultHit(PlatformOp op) {
  int& left = callsUntilFault[static_cast<int>(op)];
  if (left == 0) return false;
  if (--left > 0) return false;
  // The armed call fails; so do the next ones while failures are left.
  int& failures = failuresLeft[static_cast<int>(op)];
  if (--failures > 0) left = 1;
  return true;
}
