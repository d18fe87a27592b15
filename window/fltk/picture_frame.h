#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Box.H>

// The picture area: a sunken frame whose interior shows the lattice, site
// (x, y) at pixel (x, y) of the interior. It keeps no image: when the window
// system asks for a repaint it shows only its background, until the run
// paints those sites again.
class PictureFrame : public Fl_Box {
 public:
  PictureFrame(int x, int y, int w, int h);

  // The interior, in window coordinates: where sites may be painted.
  int interiorX() const { return x() + Fl::box_dx(box()); }
  int interiorY() const { return y() + Fl::box_dy(box()); }
  int interiorW() const { return w() - Fl::box_dw(box()); }
  int interiorH() const { return h() - Fl::box_dh(box()); }
};
