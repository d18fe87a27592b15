#include "screen_area.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

namespace {

// The desktop's work area of the screen the program uses, where its window
// manager publishes one; otherwise the whole screen.
placement::Area workAreaOfProgramScreen() {
  const Window root = RootWindow(fl_display, fl_screen);
  placement::Area area{0, 0, DisplayWidth(fl_display, fl_screen), DisplayHeight(fl_display, fl_screen)};
  const Atom workArea = XInternAtom(fl_display, "_NET_WORKAREA", True);
  if (workArea == 0) return area;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    if (format == 32 && count >= 4) {
      const auto* values = reinterpret_cast<const long*>(data);
      if (values[2] > 0 && values[3] > 0)
        area = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                static_cast<int>(values[3])};
    }
    XFree(data);
  }
  return area;
}

}  // namespace

placement::Area workAreaAround(int x, int y, int width, int height) {
  fl_open_display();
  // The toolkit counts separate X screens as monitors that all stand at
  // (0, 0), and measures the first; the program's windows are on fl_screen.
  if (ScreenCount(fl_display) > 1) return workAreaOfProgramScreen();
  placement::Area area;
  Fl::screen_work_area(area.x, area.y, area.width, area.height, Fl::screen_num(x, y, width, height));
  return area;
}
