#pragma once

#include <X11/Xlib.h>

#include <array>

#include "colour_index.h"

class PictureFrame;

// Paints single sites of the picture straight through Xlib: one request per
// site (a point, or on a dense screen a scale × scale square), no image kept,
// and no change of drawing state per site. It holds one graphics context per
// palette colour, in the nearest colour the display shows, each clipped to
// the picture's interior, so that a site outside it never reaches the frame
// or the rest of the window.
class X11SitePainter {
 public:
  explicit X11SitePainter(const PictureFrame& picture) : picture_(picture) {}
  ~X11SitePainter();
  X11SitePainter(const X11SitePainter&) = delete;
  X11SitePainter& operator=(const X11SitePainter&) = delete;

  // Queues the pixel on the display connection; the event pump sends it.
  // Does nothing while the window is not shown.
  void paint(int x, int y, ColourIndex colour) {
    const Window target = currentWindow();
    if (target == 0) [[unlikely]]
      return;
    if (target != preparedFor_) [[unlikely]]
      prepare(target);
    if (scale_ == 1) [[likely]] {
      XDrawPoint(display_, target, contexts_[colour], originX_ + x, originY_ + y);
    } else {
      XFillRectangle(display_, target, contexts_[colour], originX_ + scale_ * x, originY_ + scale_ * y,
                     static_cast<unsigned>(scale_), static_cast<unsigned>(scale_));
    }
  }

 private:
  Window currentWindow() const;
  void prepare(Window target);
  void release();

  const PictureFrame& picture_;
  Display* display_ = nullptr;
  Window preparedFor_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  int scale_ = 1;
  std::array<GC, kPaletteSize> contexts_{};
};
