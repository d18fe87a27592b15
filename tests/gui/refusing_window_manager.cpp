// A window manager made for a test: it takes charge of the screen's
// top-level windows and refuses every move. A window asked to be mapped stays
// unmapped, and so unexposed, as on a workspace that is not shown; a window
// asked to move stays where it is. Either way the window is told, as the
// window manager protocol says, where it stands: at the place this window
// manager chose, (kPlaceX, kPlaceY). Started with --new-place-each-time, it
// moves the window there itself, and one pixel further down and right at
// each configure request: every move is answered with a new place.
// The configure requests it receives are counted on the root window's
// property PELMOR_TEST_CONFIGURE_REQUESTS (a CARDINAL), which is there, at 0,
// once it has taken charge.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPlaceX = 37;
constexpr int kPlaceY = 23;

void publish(Display* display, Atom property, long count) {
  XChangeProperty(display, DefaultRootWindow(display), property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&count), 1);
  XFlush(display);
}

// A synthetic ConfigureNotify with the window's size and this window
// manager's place for it, `shift` pixels right and down of the first.
void tellWhereItStands(Display* display, Window window, int shift, bool moveThere) {
  if (moveThere) XMoveWindow(display, window, kPlaceX + shift, kPlaceY + shift);
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) return;
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.display = display;
  event.xconfigure.event = window;
  event.xconfigure.window = window;
  event.xconfigure.x = kPlaceX + shift;
  event.xconfigure.y = kPlaceY + shift;
  event.xconfigure.width = static_cast<int>(width);
  event.xconfigure.height = static_cast<int>(height);
  event.xconfigure.border_width = static_cast<int>(border);
  event.xconfigure.above = 0;
  event.xconfigure.override_redirect = False;
  XSendEvent(display, window, False, StructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  const bool newPlaceEachTime = argc > 1 && std::strcmp(argv[1], "--new-place-each-time") == 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "refusing_window_manager: cannot open the display\n");
    return 1;
  }
  // Another window manager already in charge makes this a BadAccess error,
  // which ends the program.
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  XSync(display, False);
  const Atom counted = XInternAtom(display, "PELMOR_TEST_CONFIGURE_REQUESTS", False);
  long requests = 0;
  publish(display, counted, requests);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapRequest) {
      tellWhereItStands(display, event.xmaprequest.window, 0, newPlaceEachTime);
    } else if (event.type == ConfigureRequest) {
      publish(display, counted, ++requests);
      tellWhereItStands(display, event.xconfigurerequest.window, newPlaceEachTime ? static_cast<int>(requests) : 0,
                        newPlaceEachTime);
    }
  }
}
