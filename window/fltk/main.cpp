// Pelmor on X11: opens the window and hands control to FLTK's event loop.
// All work starts in a button's Click; a run, once started, is the loop.

#include <FL/Fl.H>

#include "commands.h"
#include "fltk_window_ops.h"
#include "main_window.h"
#include "random_source.h"
#include "simulation_run.h"

int main() {
  auto random = RandomSource::seededFromTimeOfDay();
  Pelmor window;
  FltkWindowOps ops(window);
  RunDriver driver(ops, random);
  Commands commands(window, driver);
  window.setCommands(commands);
  window.show();
  return Fl::run();
}
