#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Drives programs on an X display as a person would: finds windows by their
// caption, moves the pointer, clicks and types through the XTEST extension,
// and reads pixels back with XGetImage.
namespace xdriver {

struct Rgb {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;  // root coordinates of the client area
};

// A block of pixels read from a window, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  const Rgb& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

class Display {
 public:
  Display();  // the display named by $DISPLAY
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Mapped top-level windows whose name is `caption`, optionally of one process.
  std::vector<Window> windowsNamed(const std::string& caption) const;
  bool isViewable(Window window) const;
  Geometry geometry(Window window) const;
  int screenWidth() const;
  int screenHeight() const;
  // The part of the default screen that windows may use, as its window
  // manager publishes it (_NET_WORKAREA, without panels and docks); the
  // whole screen when there is none.
  Geometry workArea() const;
  // Whether a window manager runs on the display (one that says so, in
  // _NET_SUPPORTING_WM_CHECK on the root window).
  bool hasWindowManager() const;
  // The window the window manager has made active (_NET_ACTIVE_WINDOW), or
  // 0 when there is none or no window manager says.
  Window activeWindow() const;
  // Sets the desktop's resources, as xrdb does: the root window's
  // RESOURCE_MANAGER, which programs read when they connect.
  void setDesktopResources(const std::string& resources);

  // Input through XTEST, at a point of a window's client area.
  void click(Window window, int x, int y);
  // Clicks the points in turn, sent in one go with no wait between them, so
  // that the program finds them all queued at once.
  void clickInOneGo(Window window, const std::vector<std::pair<int, int>>& points);
  void moveTo(Window window, int x, int y);
  void type(Window window, const std::string& text);
  void pressKey(Window window, unsigned long keysym, bool withShift = false, bool withControl = false);
  // Pastes text into the focused field of `window` as a person would: this
  // driver takes the clipboard, presses Ctrl+V, and hands the text over when
  // the program asks for it. Returns false if the program never asked.
  bool paste(Window window, const std::string& utf8);
  // Asks the window manager's way to close the window (WM_DELETE_WINDOW).
  void requestClose(Window window);
  // Moves a top-level window to root coordinates (x, y), as a window
  // manager or the user would.
  void moveWindow(Window window, int x, int y);

  // A plain window of our own, in `colour`, mapped above everything at
  // root coordinates and left alone by any window manager; and its removal.
  Window mapCover(int x, int y, int width, int height, const Rgb& colour);
  void removeCover(Window cover);

  Image capture(Window window, int x, int y, int width, int height) const;
  // The same, or nothing when that part of the window is not on the screen
  // (as while a window manager moves it).
  std::optional<Image> captureIfShown(Window window, int x, int y, int width, int height) const;

  ::Display* raw() const { return display_; }

 private:
  void focusAndPoint(Window window, int x, int y);
  ::Display* display_;
};

// Waits for a condition, checking it every few milliseconds; true if it held
// before the timeout. The default timeout is far above what anything awaited
// takes on a quiet machine (a second or two), so that only a state that never
// comes fails a test: with other runs beside it, a program under Wine has
// taken over 20 s to show its window.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Writes an image as a PNG file.
void writePng(const Image& image, const std::string& path);

}  // namespace xdriver
