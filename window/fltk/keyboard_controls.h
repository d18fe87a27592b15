#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>

// A push button that Enter (or the keypad's Enter) presses when it has the
// focus, as Space does; the toolkit's own moves the focus on instead.
class PushButton : public Fl_Button {
 public:
  PushButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}
  int handle(int event) override;
};

// A single-line field in which Enter changes nothing: neither the text nor
// the focus.
class ParameterInput : public Fl_Input {
 public:
  ParameterInput(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}
  int handle(int event) override;
};
