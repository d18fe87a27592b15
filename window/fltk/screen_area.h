#pragma once

#include "placement.h"

// The work area of the screen the window at (x, y, width, height) is on (the
// part a window may use, without panels and docks), in root coordinates:
// with separate X screens, the one the program's windows are created on;
// with several monitors of one screen, the one the toolkit reports for the
// window.
placement::Area workAreaAround(int x, int y, int width, int height);
