// Pelmor on X11: makes standard error safe for a failure's report, fixes the
// toolkit's options so that it reads and writes no preference files, opens
// the display and the window, scaled to the desktop's density, puts the
// window on the accessibility bus where there is one, and hands control to
// FLTK's event loop. All work starts in a button's Click; a run,
// once started, is the loop.

#include <FL/Fl.H>

#include "accessibility_bridge.h"
#include "commands.h"
#include "display_scale.h"
#include "fltk_window_ops.h"
#include "main_window.h"
#include "random_source.h"
#include "simulation_run.h"
#include "standard_error.h"
#include "toolkit_options.h"
#include "x11_display.h"

int main() {
  prepareStandardError();
  fixToolkitOptions();
  Display* display = x11_display::open();
  auto random = RandomSource::seededFromTimeOfDay();
  Pelmor window(scaleForDpi(x11_display::desktopDpi(display)));
  FltkWindowOps ops(window);
  RunDriver driver(ops, random);
  Commands commands(window, driver);
  window.setCommands(commands);
  const auto accessibility =
      AccessibilityBridge::startWhereABusIs(display, window, [&commands] { return commands.describePicture(); });
  window.show();
  return Fl::run();
}
