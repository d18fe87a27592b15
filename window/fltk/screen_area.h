#pragma once

// The part of a screen a window may use (without panels and docks), in root
// coordinates.
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The work area of the screen the window at (x, y, width, height) is on:
// with separate X screens, the one the program's windows are created on;
// with several monitors of one screen, the one the toolkit reports for the
// window.
ScreenArea workAreaAround(int x, int y, int width, int height);

// Where a box of the given size stands centred on an area; when it is larger
// than the area, its top-left corner stays on the area.
struct Placement {
  int x, y;
};
Placement centredOn(const ScreenArea& area, int width, int height);
