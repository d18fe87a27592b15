#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "commands.h"
#include "controls.h"
#include "picture_window.h"
#include "window_ops.h"

// The program's one window, captioned "Form1", with the system's own
// controls in the system's message font: the picture, the fields for a and b (single-line EDIT) with their
// labels (STATIC), and the buttons Run, Restart and Quit (BUTTON), created in
// the design's tab order (controls.h). Its client area is exactly the
// layout's at the whole-number scale of its monitor's density; it is
// centred on that monitor's work area. The keyboard goes through the
// system's dialog handling: Tab and Shift+Tab follow the tab order over the
// design's Tab stops (the picture too), Enter presses the focused button,
// Escape does nothing. A button disabled while it has the focus hands it to
// the next control in tab order first. Screen readers read the controls
// through the system's standard accessibility, each by its name in the
// design (controls.h): a button by its caption, a field by its label, which
// stands just before it among the controls, the picture by its window text,
// with what it shows as its description (picture_window.h).
class MainWindow : public CommandWindow {
 public:
  // A window that the system cannot make is reported, and ends the program
  // with status 1 (start_failure.h).
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The commands the buttons and the close control call; set once, before
  // the window is shown.
  void setCommands(Commands& commands) { commands_ = &commands; }

  HWND handle() const { return window_; }
  PictureWindow& picture() { return *picture_; }
  std::string parameterText(ParameterField field) const override;

  // Handles a message the way a dialog does, if it is one of the keys a
  // dialog takes (Tab, Enter, Escape, arrows) for this window.
  bool takeDialogKey(MSG& message) { return IsDialogMessageW(window_, &message) != FALSE; }

  void setButtonEnabled(Button button, bool enabled) override;
  bool buttonEnabled(Button button) const override;
  void showWindow() override;
  void showFailure(const std::string& message) override;

 protected:
  void clearField(ParameterField field) override;
  void blankPicture() override;
  void focusControl(design::Control which) override;
  void centreOnScreen() override;

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void onCommand(int controlId, int notification);
  LRESULT defaultButtonId() const;

  HWND control(design::Control which) const { return controls_[static_cast<std::size_t>(which)]; }
  // Places every control and sets their font, at `scale`.
  void applyScale(int scale);
  // The window's outer size for its client area at `scale`, on a monitor
  // of density `dpi`.
  SIZE windowSizeAt(int scale, UINT dpi) const;
  // Sizes the window for its client area at the current scale.
  void resizeForScale();
  void placeLabelsBeforeTheirFields();

  HINSTANCE instance_;
  HWND window_ = nullptr;
  std::unique_ptr<PictureWindow> picture_;
  std::array<HWND, design::kControlsInTabOrder.size()> controls_{};
  int scale_ = 1;
  HFONT font_ = nullptr;  // the controls' font at the current scale
  HWND focusWhenInactive_ = nullptr;
  // The density the system last asked the window's size for, before telling
  // it of a change of density (WM_GETDPISCALEDSIZE); 0 when it has not.
  UINT sizeAskedForDpi_ = 0;
  Commands* commands_ = nullptr;
};
