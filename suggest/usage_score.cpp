#include "suggest/usage_score.h"

#include <algorithm>

int16_t UsageScore(int16_t bestScore, int32_t costAboveBest, const UsageWeights& weights) {
  // The typographical score reaches 185 for a word that differs only in
  // case and accent; the scale ends at 100.
  int32_t top = std::clamp<int32_t>(bestScore, 1, 100);
  int32_t step = std::max<int32_t>(weights.pointsPerScore, 1);
  int32_t below = std::max<int32_t>(costAboveBest, 0);
  // Rounded to the nearest score point, in 64 bits against huge costs.
  int64_t points = (int64_t{below} + step / 2) / step;
  return static_cast<int16_t>(std::max<int64_t>(top - points, 0));
}
