#pragma once

#include <FL/Fl_Widget.H>

// What the window tells assistive technology, when one listens: changes the
// program makes itself, outside any event of the window system (what a
// person's key or click changes is seen without being told). The listener
// reads the widgets as they are; these only say when to look.
class Announcer {
 public:
  // The program moved the focus, or showed a window with the focus on this
  // widget.
  virtual void announceFocus(Fl_Widget& widget) = 0;
  // A control was enabled or disabled, or a window shown or hidden (a
  // window hidden for good is forgotten at once: it may be destroyed next).
  virtual void announceState(Fl_Widget& widget) = 0;
  // The program set a field's text.
  virtual void announceText(Fl_Widget& field) = 0;

 protected:
  ~Announcer() = default;
};
