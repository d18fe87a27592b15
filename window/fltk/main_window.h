#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>

#include <optional>
#include <string>

#include "announcer.h"
#include "commands.h"
#include "controls.h"
#include "picture_frame.h"
#include "placed_window.h"
#include "window_ops.h"

// The program's one window, captioned "Form1", through FLTK: the picture
// area, the fields for a and b with their labels, and the buttons Run,
// Restart and Quit, as the shared design lays them out (controls.h), every
// length and font size multiplied by the window's whole-number scale
// (display_scale.h). The buttons call the shared commands; Restart resets
// the window in place. Backgrounds are drawn in the nearest colour the
// display shows, as the sites are.
//
// Each field carries the caption of its label as its own label, never drawn
// (the label beside it draws it), and the picture its name: what assistive
// technology calls them. Tab and Shift+Tab walk the design's tab order, to
// the next control that takes the focus (the picture too). A button
// disabled while it has the focus hands the focus on in the same way, so
// that the keyboard's user keeps a place in the window (Run, which disables
// itself, hands it to the field of a).
class Pelmor : public PlacedWindow, public CommandWindow {
 public:
  explicit Pelmor(int scale = 1);

  // The commands the buttons and the close control call; set once, before
  // the window is shown.
  void setCommands(Commands& commands) { commands_ = &commands; }
  // Who is told of the changes the program makes, if anyone.
  void setAnnouncer(Announcer* announcer) { announcer_ = announcer; }

  std::string parameterText(ParameterField field) const override;
  Fl_Button& button(Button which);
  const PictureFrame& picture() const { return *PictureFrame_; }

  void setButtonEnabled(Button button, bool enabled) override;
  bool buttonEnabled(Button button) const override;
  void showWindow() override;
  void showFailure(const std::string& message) override;

  void cmdDraw_Click();
  void cmdRestart_Click();
  void cmdQuit_Click();

  int handle(int event) override;

 protected:
  void draw() override;
  void clearField(ParameterField field) override;
  void blankPicture() override;
  void focusControl(design::Control control) override;
  void centreOnScreen() override;

 private:
  Fl_Widget& widget(design::Control control);
  const Fl_Widget& widget(design::Control control) const;
  Fl_Input& field(ParameterField which) const;
  std::optional<design::Control> focusedControl() const;
  // Offers the focus on from `control`, forward or (a negative `step`) back.
  void passFocusOn(design::Control control, int step);

  int scale_;

  PictureFrame* PictureFrame_ = nullptr;
  Fl_Button* cmdDraw = nullptr;
  Fl_Input* Text1 = nullptr;
  Fl_Input* Text2 = nullptr;
  Fl_Box* Label1 = nullptr;
  Fl_Box* Label2 = nullptr;
  Fl_Button* cmdQuit = nullptr;
  Fl_Button* cmdRestart = nullptr;

  Commands* commands_ = nullptr;
  Announcer* announcer_ = nullptr;
};
