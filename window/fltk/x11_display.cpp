#include "x11_display.h"

#include <FL/x.H>
#include <X11/Xresource.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display_scale.h"

namespace {

// Xlib ends the program if this returns: say which display was lost first.
int onConnectionLost(Display* display) {
  std::fprintf(stderr, "Pelmor: lost the connection to the X display %s\n", DisplayString(display));
  std::fflush(stderr);
  // Nothing may touch the display any more, so no exit handlers run.
  std::_Exit(1);
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

}  // namespace

namespace x11_display {

Display* open() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') fail("Pelmor needs an X display, and DISPLAY is not set.");
  Display* display = XOpenDisplay(name);
  if (display == nullptr) fail("Pelmor cannot open the X display \"" + std::string(name) + "\".");
  fl_open_display(display);
  // After the toolkit's own, which only says "X I/O error".
  XSetIOErrorHandler(onConnectionLost);
  return display;
}

double desktopDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return kBaseDpi;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  double dpi = kBaseDpi;
  char* type = nullptr;
  XrmValue value{};
  if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    // In the C locale's notation, whatever the program's locale.
    const char* first = value.addr;
    while (*first == ' ' || *first == '\t') ++first;
    double read = 0;
    const auto [end, error] = std::from_chars(first, first + std::strlen(first), read);
    if (error == std::errc() && end != first) dpi = read;
  }
  if (database != nullptr) XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace x11_display
