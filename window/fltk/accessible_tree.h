#pragma once

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <atk/atk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "announcer.h"

// The program as assistive technology reads it, through ATK: an application
// whose children are the program's shown windows (the main window as a
// frame named by its caption, the failure message as an alert), each with
// its widgets. A widget's name is its label: a field's label is the caption
// of the label beside it (not drawn by the field itself) and relates the two;
// a box with no words in its label is decoration and left out. Buttons are
// push buttons whose action is deferred to the toolkit's loop, fields are
// entries with their text and caret, the picture is an image that takes the
// focus, described in words (what the run shows) whenever a reader asks.
//
// The objects read the widgets whenever they are asked. What changes is
// sent on as ATK's events by sync(), which compares every object with what
// it last sent: focus, enabled state, a window's being shown and active, a
// field's text and caret. The announcements of the program and the bridge's
// look after each event only ask for a sync, in a zero timeout of the
// toolkit, so a run's loop pays for it only inside its paced event check.
// The nodes and their roles are in accessible_node.h, the objects' ATK
// types in atk_interfaces.h, a field's text and its changes in
// field_text.h.
class AccessibleTree : public Announcer {
 public:
  // The application, named `applicationName`, with `mainWindow` in it;
  // `describePicture` tells what the picture shows, each time it is called.
  AccessibleTree(const char* applicationName, Fl_Window& mainWindow, std::function<std::string()> describePicture);
  ~AccessibleTree();
  AccessibleTree(const AccessibleTree&) = delete;
  AccessibleTree& operator=(const AccessibleTree&) = delete;

  AtkObject* root() const;

  void announceFocus(Fl_Widget& widget) override;
  void announceState(Fl_Widget& widget) override;
  void announceText(Fl_Widget& field) override;

  // Something may have changed: a sync soon, once.
  void syncSoon();
  void sync();

  // The window that has the keyboard, as the window system last said, if
  // any: the active window, in which the focused widget has the focus.
  void setKeyboardWindow(Fl_Window* window);
  Fl_Window* keyboardWindow() const { return keyboardWindow_; }

  std::string describePicture() const { return describePicture_(); }

  struct Node;

 private:
  Node& addWindow(Fl_Window& window);
  void removeWindow(Node& window);
  Node* windowNode(const Fl_Window& window) const;

  std::unique_ptr<Node> root_;
  std::function<std::string()> describePicture_;
  Fl_Window* keyboardWindow_ = nullptr;
  bool syncPending_ = false;
};
