// Pelmor in a browser: creates the window in the page, scaled to the page's
// density, and handles its input as it comes. All work starts in a button's
// click; a run, once started, is the loop, which hands control to the
// browser every two milliseconds, and the program ends inside it (Quit, the
// close control, or a failure). Between runs the program waits for input.

#include "commands.h"
#include "display_scale.h"
#include "main_window.h"
#include "page_bridge.h"
#include "page_probes_offered.h"
#include "random_source.h"
#include "simulation_run.h"
#include "web_window_ops.h"

int main() {
  auto random = RandomSource::seededFromTimeOfDay();
  WebWindow window(scaleForDpi(page_devicePixelRatio() * kBaseDpi));
  WebWindowOps ops(window);
  RunDriver driver(ops, random);
  Commands commands(window, driver);
  window.setCommands(commands);
  offerPageProbes(driver);
  window.showWindow();
  for (;;) {
    window.handlePendingInput();
    page_waitForInput();
  }
}
