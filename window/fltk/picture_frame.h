#pragma once

#include <FL/Fl_Box.H>

// The picture area: a sunken frame whose interior shows the lattice, site
// (x, y) as the scale × scale square at (scale·x, scale·y) of the interior.
// It keeps no image: when the window system asks for a repaint it shows only
// its background, until the run paints those sites again. The frame is the
// toolkit's sunken frame with each of its lines `scale` pixels wide.
//
// It is a Tab stop, as the design makes it, so that a screen reader's user
// can reach it and hear what it shows; keys pass on to the window (Tab to
// the next control). The focus shows on the frame alone, its outer line
// dark: taking or losing the focus redraws the frame and never the
// interior, which would blank the sites.
class PictureFrame : public Fl_Box {
 public:
  PictureFrame(int x, int y, int w, int h, int scale);

  int scale() const { return scale_; }

  // The interior, in window coordinates: where sites may be painted.
  int interiorX() const { return x() + frameWidth(); }
  int interiorY() const { return y() + frameWidth(); }
  int interiorW() const { return w() - 2 * frameWidth(); }
  int interiorH() const { return h() - 2 * frameWidth(); }

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  // The toolkit's sunken frame has two lines of one pixel each.
  static constexpr int kFrameLines = 2;
  // The damage of a change of focus: the frame to be drawn again, alone.
  static constexpr unsigned char kFrameDamage = FL_DAMAGE_USER1;

  int frameWidth() const { return kFrameLines * scale_; }
  void drawFrame() const;

  int scale_;
};
