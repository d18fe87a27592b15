#include "display_scale.h"

#include <algorithm>
#include <cmath>

int scaleForDpi(double dpi) {
  if (!(dpi > 0)) return 1;  // also for not a number
  // Halves round down: 1.5 -> 1, 2.5 -> 2.
  const double nearest = std::ceil(dpi / kBaseDpi - 0.5);
  return static_cast<int>(std::clamp(nearest, 1.0, static_cast<double>(kLargestScale)));
}
