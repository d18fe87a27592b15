#pragma once

// The whole-number scale of the window on a screen of a given density: the
// nearest whole number to dpi / 96, halves rounding down, at least 1
// (96 -> 1, 144 -> 1, 168 -> 2, 192 -> 2, 288 -> 3). Whole numbers keep every
// site a square of whole pixels. A density that is not a number, or absurdly
// large, still gives a window that fits the coordinates of any window system.
int scaleForDpi(double dpi);

inline constexpr double kBaseDpi = 96.0;
inline constexpr int kLargestScale = 8;
