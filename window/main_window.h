#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>

#include "picture_frame.h"
#include "window_ops.h"

// The program's one window, captioned "Form1": the picture area, the fields
// for a and b with their labels, and the buttons Run, Restart and Quit.
//
// Run calls the handler given to onRun; it starts a run, which does not
// return, and whose pumpEvents runs the other commands nested inside it.
// Restart resets the window in place to its creation state, centred, and
// then enables Quit; a run that is looping goes on painting into it. Quit and
// the window manager's close control end the program with status 0.
class Pelmor : public Fl_Window {
 public:
  Pelmor();

  void onRun(std::function<void()> handler) { runHandler_ = std::move(handler); }

  std::string parameterText(ParameterField field) const;
  void setButtonEnabled(Button button, bool enabled);
  Fl_Button& button(Button which);

  const PictureFrame& picture() const { return *PictureFrame_; }

  void cmdDraw_Click();
  void cmdRestart_Click();
  [[noreturn]] void cmdQuit_Click();

 private:
  void resetToCreationState();
  void centreOnScreen();

  PictureFrame* PictureFrame_;
  Fl_Button* cmdDraw;
  Fl_Input* Text1;
  Fl_Input* Text2;
  Fl_Box* Label1;
  Fl_Box* Label2;
  Fl_Button* cmdQuit;
  Fl_Button* cmdRestart;

  std::function<void()> runHandler_;
};
