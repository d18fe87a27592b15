#pragma once

#include <string>

#include "commands.h"
#include "controls.h"
#include "picture_pixels.h"
#include "window_ops.h"

// The program's one window in the page: a panel captioned "Form1" with a
// close control, centred in the page, holding the page's own buttons, text
// inputs and labels and a canvas for the picture, created from the shared
// design (controls.h) in its tab order, each with the design's name as its
// element id. Every length is the design's at the whole-number scale of the
// page's density (display_scale.h), in device pixels, so each site is an
// s x s square of them.
//
// The page only queues input (page_bridge.h); this class decides what it
// does: a click runs its control's command (commands.h), Tab and Shift+Tab
// go round the tab order, the close control ends the program.
class WebWindow : public CommandWindow {
 public:
  explicit WebWindow(int scale);
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // The commands the buttons call and that describe the picture; set once,
  // before any input is handled.
  void setCommands(Commands& commands);

  PicturePixels& picture() { return picture_; }
  std::string parameterText(ParameterField field) const override;

  // Handles all input queued so far, in order. Commands run inside.
  void handlePendingInput();

  void setButtonEnabled(Button button, bool enabled) override;
  bool buttonEnabled(Button button) const override;
  void showWindow() override;
  void showFailure(const std::string& message) override;

 protected:
  void clearField(ParameterField field) override;
  void blankPicture() override;
  void focusControl(design::Control control) override;
  void centreOnScreen() override;

 private:
  void handle(int input);
  void moveFocus(int step);

  PicturePixels picture_;
  Commands* commands_ = nullptr;
};
