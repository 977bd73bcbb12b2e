// Scores of the ranking by usage, on the scale of the typographical and
// phonetic scores: the best candidate scores what those measures give it (a
// correct guess scores as it always did), and every other falls below it by
// how much less likely it is, so that a cut at a fixed distance below the
// first keeps the plausible ones.
#pragma once

#include <cstdint>

#include "suggest/usage_weights.h"

// The score of a candidate whose cost exceeds the best one's by costAboveBest
// (0 or more) when the best scores bestScore: from 0 (nothing left) to 100.
int16_t UsageScore(int16_t bestScore, int32_t costAboveBest, const UsageWeights& weights);
