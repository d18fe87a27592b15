// Pelmor: opens the window and hands control to the toolkit's event loop.
// All work starts in a button's Click; a run, once started, is the loop.

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <cstdio>

#include "fltk_window_ops.h"
#include "main_window.h"
#include "random_source.h"
#include "run_failure.h"
#include "simulation_run.h"

int main() {
  auto random = RandomSource::seededFromTimeOfDay();
  Pelmor window;
  FltkWindowOps ops(window);
  RunDriver driver(ops, random);
  window.onRun([&driver] { driver.startRun(); });
  window.show();

  try {
    return Fl::run();
  } catch (const RunFailure& failure) {
    // The one place a failure of a run is caught: it ends the program.
    std::fprintf(stderr, "Pelmor: %s\n", failure.what());
    fl_message_title("Pelmor");
    fl_alert("%s", failure.what());
    return 1;
  }
}
