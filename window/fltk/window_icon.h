#pragma once

#include <FL/Fl_Window.H>

// Gives the window the program's icon, in every size made from its drawing
// at build time, so that each window manager picks the size it shows.
void setWindowIcon(Fl_Window& window);
