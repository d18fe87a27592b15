#include "keyboard_controls.h"

#include <FL/Fl.H>

namespace {

bool isPlainEnter() {
  const int key = Fl::event_key();
  return (key == FL_Enter || key == FL_KP_Enter) && !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META));
}

}  // namespace

int PushButton::handle(int event) {
  if (event == FL_KEYBOARD && Fl::focus() == this && isPlainEnter()) {
    // As the toolkit does for Space: the press is the click. (Run's click
    // does not return while its run loops.)
    set_changed();
    do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

int ParameterInput::handle(int event) {
  if (event == FL_KEYBOARD && Fl::focus() == this && isPlainEnter()) return 1;
  return Fl_Input::handle(event);
}
