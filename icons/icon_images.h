#pragma once

#include <cstddef>
#include <vector>

// The program's icon as PNG files, one for each size window managers use,
// made from pelmor.svg when the program is built.
struct IconImage {
  int size;  // width and height in pixels
  const unsigned char* png;
  std::size_t length;
};

const std::vector<IconImage>& iconImages();
