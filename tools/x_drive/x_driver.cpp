#include "x_driver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace xdriver {

namespace {

void collectNamed(::Display* display, Window window, const std::string& caption, std::vector<Window>& found) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    if (caption == name) found.push_back(window);
    XFree(name);
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return;
  for (unsigned int i = 0; i < count; ++i) collectNamed(display, children[i], caption, found);
  if (children != nullptr) XFree(children);
}

int channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long maximum = mask >> shift;
  return static_cast<int>(value * 255 / maximum);
}

// Windows may vanish while we look at them; such errors are expected here.
int ignoreErrors(::Display*, XErrorEvent*) { return 0; }

}  // namespace

Display::Display() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display");
  XSetErrorHandler(ignoreErrors);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw std::runtime_error("the X server has no XTEST extension");
}

Display::~Display() { XCloseDisplay(display_); }

std::vector<Window> Display::windowsNamed(const std::string& caption) const {
  std::vector<Window> found;
  collectNamed(display_, DefaultRootWindow(display_), caption, found);
  std::vector<Window> viewable;
  for (Window window : found)
    if (isViewable(window)) viewable.push_back(window);
  return viewable;
}

bool Display::isViewable(Window window) const {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
  return attributes.map_state == IsViewable;
}

Geometry Display::geometry(Window window) const {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

int Display::screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int Display::screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

namespace {

// The 32-bit items of a property of the root window, as long as the property
// is there with that type and at least `least` items; none otherwise.
std::vector<long> rootProperty(::Display* display, const char* name, Atom type, long least) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return {};
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, least, False, type, &actualType, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr) {
    if (format == 32 && count >= static_cast<unsigned long>(least)) {
      const auto* values = reinterpret_cast<const long*>(data);
      items.assign(values, values + count);
    }
    XFree(data);
  }
  return items;
}

}  // namespace

Geometry Display::workArea() const {
  const std::vector<long> area = rootProperty(display_, "_NET_WORKAREA", XA_CARDINAL, 4);
  if (area.empty() || area[2] <= 0 || area[3] <= 0) return {0, 0, screenWidth(), screenHeight()};
  return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]), static_cast<int>(area[3])};
}

bool Display::hasWindowManager() const {
  return !rootProperty(display_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty();
}

Window Display::activeWindow() const {
  const std::vector<long> active = rootProperty(display_, "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
  return active.empty() ? 0 : static_cast<Window>(active[0]);
}

void Display::setDesktopResources(const std::string& resources) {
  XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(display_, False);
}

void Display::moveTo(Window window, int x, int y) {
  const Geometry where = geometry(window);
  // A warp to the root window takes the pointer to that root's screen too,
  // which XTEST's motion does not when the pointer is on another X screen.
  XWarpPointer(display_, 0, DefaultRootWindow(display_), 0, 0, 0, 0, where.x + x, where.y + y);
  XSync(display_, False);
}

void Display::focusAndPoint(Window window, int x, int y) {
  moveTo(window, x, y);
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void Display::click(Window window, int x, int y) {
  focusAndPoint(window, x, y);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void Display::clickInOneGo(Window window, const std::vector<std::pair<int, int>>& points) {
  if (points.empty()) return;
  focusAndPoint(window, points.front().first, points.front().second);
  const Geometry where = geometry(window);
  for (const auto& [x, y] : points) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), where.x + x, where.y + y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  }
  XFlush(display_);
}

void Display::pressKey(Window window, unsigned long keysym, bool withShift, bool withControl) {
  moveTo(window, 1, 1);
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
  if (withControl) XTestFakeKeyEvent(display_, control, True, CurrentTime);
  if (withShift) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (withShift) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  if (withControl) XTestFakeKeyEvent(display_, control, False, CurrentTime);
  XSync(display_, False);
}

bool Display::paste(Window window, const std::string& utf8) {
  const Window owner = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
  const Atom targets = XInternAtom(display_, "TARGETS", False);
  const Atom utf8String = XInternAtom(display_, "UTF8_STRING", False);
  XSetSelectionOwner(display_, clipboard, owner, CurrentTime);
  XSync(display_, False);
  pressKey(window, XK_v, false, true);

  bool delivered = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!delivered && std::chrono::steady_clock::now() < deadline) {
    if (XPending(display_) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    XEvent event{};
    XNextEvent(display_, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = request.property;
    if (request.target == targets) {
      const Atom offered[] = {utf8String, XA_STRING, targets};
      XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
    } else if (request.target == utf8String || request.target == XA_STRING) {
      XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
      delivered = true;
    } else {
      reply.xselection.property = None;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XSync(display_, False);
  }
  XDestroyWindow(display_, owner);
  XSync(display_, False);
  return delivered;
}

void Display::type(Window window, const std::string& text) {
  for (const char c : text) {
    char name[2] = {c, '\0'};
    KeySym keysym = XStringToKeysym(name);
    if (c == ' ') keysym = XK_space;
    if (c == '.') keysym = XK_period;
    if (c == ',') keysym = XK_comma;
    if (c == '-') keysym = XK_minus;
    if (c == '+') keysym = XK_plus;
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // Shift where the keysym is the second of its key.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
    pressKey(window, keysym, shifted);
  }
}

void Display::requestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void Display::moveWindow(Window window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  XSync(display_, False);
}

Window Display::mapCover(int x, int y, int width, int height, const Rgb& colour) {
  const int screen = DefaultScreen(display_);
  XColor shade{};
  shade.red = static_cast<unsigned short>(colour.red * 257);
  shade.green = static_cast<unsigned short>(colour.green * 257);
  shade.blue = static_cast<unsigned short>(colour.blue * 257);
  XAllocColor(display_, DefaultColormap(display_, screen), &shade);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = shade.pixel;
  const Window cover = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  XSync(display_, False);
  return cover;
}

void Display::removeCover(Window cover) {
  XUnmapWindow(display_, cover);
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}

Image Display::capture(Window window, int x, int y, int width, int height) const {
  std::optional<Image> image = captureIfShown(window, x, y, width, height);
  if (!image) throw std::runtime_error("XGetImage failed");
  return *std::move(image);
}

std::optional<Image> Display::captureIfShown(Window window, int x, int y, int width, int height) const {
  if (width <= 0 || height <= 0) return std::nullopt;
  XImage* raw = XGetImage(display_, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                          AllPlanes, ZPixmap);
  if (raw == nullptr) return std::nullopt;
  Image image{width, height, {}};
  image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(raw, column, row);
      image.pixels.push_back(
          {channel(pixel, raw->red_mask), channel(pixel, raw->green_mask), channel(pixel, raw->blue_mask)});
    }
  }
  XDestroyImage(raw);
  return image;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

void writePng(const Image& image, const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& pixel = image.at(x, y);
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(pixel.red);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel.green);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel.blue);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace xdriver
