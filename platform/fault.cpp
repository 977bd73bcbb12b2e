#include "platform/fault.h"

#include <array>

namespace {

// Calls left before the armed call of each operation; 0 when none is armed.
std::array<int, static_cast<int>(PlatformOp::kCount)> callsUntilFault{};

}  // namespace

void PlatformFaultArm(PlatformOp op, int nth) {
  callsUntilFault[static_cast<int>(op)] = nth > 0 ? nth : 0;
}

void PlatformFaultClearAll() { callsUntilFault.fill(0); }

int PlatformFaultPending(PlatformOp op) { return callsUntilFault[static_cast<int>(op)]; }

bool PlatformFaultHit(PlatformOp op) {
  int& left = callsUntilFault[static_cast<int>(op)];
  if (left == 0) return false;
  return --left == 0;
}
