#pragma once

// How the program's window shows the state of its controls, as a person
// reads it off the screen.

#include "x_driver.h"

namespace pelmor {

// Text is drawn in black: a pixel this dark is part of some.
inline bool isDark(const xdriver::Rgb& pixel) { return pixel.red < 48 && pixel.green < 48 && pixel.blue < 48; }

inline int darkPixels(const xdriver::Image& image) {
  int count = 0;
  for (const xdriver::Rgb& pixel : image.pixels)
    if (isDark(pixel)) ++count;
  return count;
}

// The columns of an image that hold some text: how wide the text in a
// field is (an empty field shows at most the narrow text cursor).
inline int darkColumns(const xdriver::Image& image) {
  int columns = 0;
  for (int x = 0; x < image.width; ++x) {
    for (int y = 0; y < image.height; ++y) {
      if (isDark(image.at(x, y))) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

// A button's caption is drawn black when it is enabled and greyed when not.
inline bool looksEnabled(const xdriver::Image& button) { return darkPixels(button) > 20; }

}  // namespace pelmor
