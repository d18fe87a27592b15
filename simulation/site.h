#pragma once

// A site of the lattice: column x and row y, which are also the pixel
// coordinates in the picture (origin top-left, y downwards).
struct Site {
  int x = 0;
  int y = 0;
  friend bool operator==(const Site&, const Site&) = default;
};
