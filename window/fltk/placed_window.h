#pragma once

#include <FL/Fl_Window.H>

// A top-level window that stands where the program places it, under any
// window manager and on the bare X server, (0, 0) included.
//
// The toolkit tells the window manager a position only once the window has
// been moved from where it was made: a window made at (0, 0) and placed
// there went wherever the window manager liked. And some window managers
// place a new window by their own rules whatever it asks (fluxbox centres
// one larger than the screen, its title bar and top-left corner off the
// screen): once the window is mapped, it asks again, as a move, which they
// follow.
class PlacedWindow : public Fl_Window {
 public:
  using Fl_Window::Fl_Window;

  void placeAt(int x, int y) {
    position(x, y);
    force_position(1);
  }

  void show() override {
    if (shown()) {
      Fl_Window::show();
      return;
    }
    const int wantedX = x();
    const int wantedY = y();
    Fl_Window::show();
    wait_for_expose();
    if (x() != wantedX || y() != wantedY) position(wantedX, wantedY);
  }
};
