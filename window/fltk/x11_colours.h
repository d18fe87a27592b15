#pragma once

#include <X11/Xlib.h>

#include "palette.h"

// The pixel value that shows an RGB colour as nearly as the display's visual
// can: on a true-colour visual of any depth (15, 16, 24 or 30 bits) each
// channel is rounded to its bits, where the toolkit would truncate it to
// them; on a colour-mapped visual the server picks the nearest colour it has.
unsigned long nearestPixel(Display* display, const Visual* visual, Colormap colormap, const Rgb& colour);

// The same, for the visual and colour map the toolkit draws with.
unsigned long nearestPixel(const Rgb& colour);

// Fills a rectangle of the window being drawn, in the nearest colour to
// `colour`; for backgrounds that must match the palette's precision.
void fillInNearestColour(const Rgb& colour, int x, int y, int width, int height);
