#include "picture_frame.h"

#include <FL/fl_draw.H>

#include <string>

#include "palette.h"
#include "x11_colours.h"

PictureFrame::PictureFrame(int x, int y, int w, int h, int scale)
    : Fl_Box(FL_DOWN_BOX, x, y, w, h, nullptr), scale_(scale) {}

void PictureFrame::draw() {
  fillInNearestColour(kWindowBackground, x(), y(), w(), h());
  // The sunken frame's two lines (light at the bottom and right, dark at the
  // top and left), each drawn `scale` times over so that it keeps its width
  // on a dense screen. Each group of four letters is one line: bottom, right,
  // top, left, in the toolkit's grey ramp.
  std::string lines;
  for (const char* line : {"WWMM", "PPAA"})
    for (int i = 0; i < scale_; ++i) lines += line;
  fl_frame2(lines.c_str(), x(), y(), w(), h());
}
