#include "fltk_window_ops.h"

#include <FL/Fl.H>
#include <FL/x.H>

void FltkWindowOps::paintSite(int x, int y, ColourIndex colour) {
  painter_.paint(x, y, colour);
  if (fl_display != nullptr) pacer_.sitePainted(fl_display);
}

void FltkWindowOps::pumpEvents() {
  if (pacing_.due()) checkDisplay();
}

void FltkWindowOps::checkDisplay() {
  Fl::check();
  pacing_.checked();
}
