#include "picture_frame.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <string>

#include "controls.h"
#include "palette.h"
#include "x11_colours.h"

PictureFrame::PictureFrame(int x, int y, int w, int h, int scale)
    : Fl_Box(FL_DOWN_BOX, x, y, w, h, nullptr), scale_(scale) {}

int PictureFrame::handle(int event) {
  switch (event) {
    case FL_FOCUS:
      if (!design::takesFocus(design::designOf(design::Control::PictureFrame), active_r() != 0)) return 0;
      damage(kFrameDamage);
      return 1;
    case FL_UNFOCUS:
      damage(kFrameDamage);
      return 1;
    default:
      return Fl_Box::handle(event);
  }
}

void PictureFrame::draw() {
  // A change of focus alone leaves the interior, and the sites on it, as
  // they are; any other drawing is a repaint, which shows the background.
  if (damage() != kFrameDamage) fillInNearestColour(kWindowBackground, x(), y(), w(), h());
  drawFrame();
}

void PictureFrame::drawFrame() const {
  // The sunken frame's two lines (light at the bottom and right, dark at the
  // top and left), each drawn `scale` times over so that it keeps its width
  // on a dense screen. Each group of four letters is one line: bottom, right,
  // top, left, in the toolkit's grey ramp. With the focus, the outer line is
  // dark all round.
  const bool focused = Fl::focus() == this;
  std::string lines;
  for (const char* line : {focused ? "AAAA" : "WWMM", "PPAA"})
    for (int i = 0; i < scale_; ++i) lines += line;
  fl_frame2(lines.c_str(), x(), y(), w(), h());
}
