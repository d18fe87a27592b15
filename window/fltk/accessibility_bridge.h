#pragma once

#include <X11/Xlib.h>
#include <atk/atk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "accessible_tree.h"
#include "glib_in_fltk_wait.h"

class Pelmor;

// The program on the accessibility bus that screen readers read, through
// ATK's bridge: the window's objects (AccessibleTree) as the application's
// root, the bus served inside the toolkit's wait (GlibInFltkWait), the
// program's announcements and the look after each event of the toolkit
// turned into the objects' events, and each key offered to the screen
// reader's listeners first (its echo and its own commands), which may take
// it. One thread throughout.
class AccessibilityBridge {
 public:
  // Started only where there is a bus to be read on: a session bus, or the
  // accessibility bus named on the display's root window, and the bridge
  // not turned off (NO_AT_BRIDGE). Anywhere else nothing is started, no
  // process and no connection, nothing is printed, and the answer is none.
  // `describePicture` tells what the picture shows, when a reader asks.
  static std::unique_ptr<AccessibilityBridge> startWhereABusIs(Display* display, Pelmor& window,
                                                               std::function<std::string()> describePicture);

  ~AccessibilityBridge();
  AccessibilityBridge(const AccessibilityBridge&) = delete;
  AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

 private:
  AccessibilityBridge(Pelmor& window, std::function<std::string()> describePicture);

  // What the bridge asks the toolkit's side of ATK, through functions that
  // carry no context: they find this object on ATK's own type.
  static AccessibilityBridge* ofProcess();
  static AtkObject* root();
  static const gchar* toolkitName();
  static const gchar* toolkitVersion();
  static guint addKeyListener(AtkKeySnoopFunc listener, gpointer data);
  static void removeKeyListener(guint id);
  static int dispatch(int event, Fl_Window* window);
  bool keyTaken(int event);

  struct KeyListener {
    AtkKeySnoopFunc function;
    gpointer data;
  };

  Pelmor& window_;
  AccessibleTree tree_;
  std::unique_ptr<GlibInFltkWait> glib_;
  std::map<guint, KeyListener> keyListeners_;
  guint lastKeyListener_ = 0;
};
