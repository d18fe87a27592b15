#include "x11_colours.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <bit>
#include <cmath>

namespace {

// One channel, 0..255, in the bits of its mask, rounded to the nearest.
unsigned long channel(unsigned long mask, std::uint8_t value) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long largest = mask >> shift;
  const auto level = static_cast<unsigned long>(std::lround(value * static_cast<double>(largest) / 255.0));
  return level << shift;
}

}  // namespace

unsigned long nearestPixel(Display* display, const Visual* visual, Colormap colormap, const Rgb& colour) {
  if (visual->c_class == TrueColor || visual->c_class == DirectColor) {
    return channel(visual->red_mask, colour.red) | channel(visual->green_mask, colour.green) |
           channel(visual->blue_mask, colour.blue);
  }
  XColor wanted{};
  wanted.red = static_cast<unsigned short>(colour.red * 257);
  wanted.green = static_cast<unsigned short>(colour.green * 257);
  wanted.blue = static_cast<unsigned short>(colour.blue * 257);
  if (XAllocColor(display, colormap, &wanted)) return wanted.pixel;
  // A full colour map: the toolkit's own choice of a near colour.
  return fl_xpixel(colour.red, colour.green, colour.blue);
}

unsigned long nearestPixel(const Rgb& colour) {
  return nearestPixel(fl_display, fl_visual->visual, fl_colormap, colour);
}

void fillInNearestColour(const Rgb& colour, int x, int y, int width, int height) {
  XSetForeground(fl_display, fl_gc, nearestPixel(colour));
  XFillRectangle(fl_display, fl_window, fl_gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // The toolkit keeps its own idea of the current colour: make it true again.
  fl_color(fl_color());
}
