#pragma once

#include <string>
#include <vector>

#include "x_driver.h"

// An animation of frames read back from a window, written as a looping GIF
// through giflib.
namespace xdriver {

struct Frame {
  Image image;                 // every frame has the first frame's size
  int delayCentiseconds = 10;  // how long the frame stays before the next
};

// Writes the frames as a GIF that loops for ever. The 255 most frequent
// colours are kept exactly (one index stays free for the transparent pixels
// that leave the previous frame showing), any rarer one takes the nearest of
// them. Each frame after the first holds only the rectangle that changed.
// Throws std::runtime_error when it cannot.
void writeGif(const std::vector<Frame>& frames, const std::string& path);

}  // namespace xdriver
