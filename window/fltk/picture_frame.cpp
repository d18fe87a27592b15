#include "picture_frame.h"

#include "palette.h"

PictureFrame::PictureFrame(int x, int y, int w, int h) : Fl_Box(FL_DOWN_BOX, x, y, w, h, nullptr) {
  color(fl_rgb_color(kWindowBackground.red, kWindowBackground.green, kWindowBackground.blue));
}
