// Which letters sit next to each other on a keyboard: a finger that slips
// types a neighbouring key, so such a substitution is a likely typing error.
#pragma once

#include <cstdint>

// True when the base letters a and b (lower-case a to z) are neighbouring
// keys of the QWERTY layout, in the same row or the rows just above and
// below; false for equal letters and for bytes outside a to z.
bool AreNeighbourKeys(uint8_t a, uint8_t b);
