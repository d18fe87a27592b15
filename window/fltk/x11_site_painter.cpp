#include "x11_site_painter.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "palette.h"
#include "picture_frame.h"
#include "x11_colours.h"

X11SitePainter::~X11SitePainter() { release(); }

Window X11SitePainter::currentWindow() const {
  Fl_Window* window = picture_.window();
  return window != nullptr && window->shown() ? fl_xid(window) : 0;
}

void X11SitePainter::prepare(Window target) {
  release();
  display_ = fl_display;
  originX_ = picture_.interiorX();
  originY_ = picture_.interiorY();
  scale_ = picture_.scale();
  XRectangle interior{static_cast<short>(originX_), static_cast<short>(originY_),
                      static_cast<unsigned short>(picture_.interiorW()),
                      static_cast<unsigned short>(picture_.interiorH())};
  for (int index = 0; index < kPaletteSize; ++index) {
    const Rgb& shade = kPalette[static_cast<std::size_t>(index)];
    XGCValues values{};
    values.foreground = nearestPixel(shade);
    values.graphics_exposures = False;
    GC context = XCreateGC(display_, target, GCForeground | GCGraphicsExposures, &values);
    XSetClipRectangles(display_, context, 0, 0, &interior, 1, Unsorted);
    contexts_[static_cast<std::size_t>(index)] = context;
  }
  preparedFor_ = target;
}

void X11SitePainter::release() {
  if (display_ == nullptr) return;
  for (GC& context : contexts_) {
    if (context != nullptr) XFreeGC(display_, context);
    context = nullptr;
  }
  preparedFor_ = 0;
}
