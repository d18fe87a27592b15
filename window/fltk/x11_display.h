#pragma once

#include <X11/Xlib.h>

// The program's connection to the X display, opened before the window, with
// plain words for what goes wrong: no DISPLAY, a display that cannot be
// opened, or the connection lost while the program runs. Each is one line on
// standard error and ends the program with status 1.
namespace x11_display {

// Opens the display named by DISPLAY and hands it to the toolkit.
Display* open();

// The desktop's density in dots per inch: the Xft.dpi resource, which the
// desktops set when the user scales them; 96 without it.
double desktopDpi(Display* display);

}  // namespace x11_display
