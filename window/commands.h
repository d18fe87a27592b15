#pragma once

#include <string>

#include "controls.h"
#include "picture_description.h"
#include "simulation_run.h"
#include "window_ops.h"

// What the commands need of a front end's main window: the few things only
// its toolkit can do. What they add up to (the creation state, which command
// a click runs) is decided here, once, for every front end.
class CommandWindow {
 public:
  // The creation state, in this order: fields empty, buttons enabled as
  // designed (Run alone), picture blank, the focus on Run, the window centred
  // on the work area of its screen.
  void resetToCreationState();

  // The current text of a parameter field.
  virtual std::string parameterText(ParameterField field) const = 0;
  virtual void setButtonEnabled(Button button, bool enabled) = 0;
  virtual bool buttonEnabled(Button button) const = 0;
  virtual void showWindow() = 0;
  // Shows a failure in a modal message over the window; returns once the
  // user has dismissed it.
  virtual void showFailure(const std::string& message) = 0;

 protected:
  ~CommandWindow() = default;

  virtual void clearField(ParameterField field) = 0;
  // The picture keeps no image: blank is its background alone.
  virtual void blankPicture() = 0;
  virtual void focusControl(design::Control control) = 0;
  virtual void centreOnScreen() = 0;
};

// The window operations that every front end answers alike, from its window
// as it is now: the fields' text and the buttons' state. A front end's own
// operations add painting and the event pump.
class CommandWindowOps : public WindowOps {
 public:
  explicit CommandWindowOps(CommandWindow& window) : window_(window) {}

  std::string readParameterText(ParameterField field) override { return window_.parameterText(field); }
  void setButtonEnabled(Button button, bool enabled) override { window_.setButtonEnabled(button, enabled); }

 private:
  CommandWindow& window_;
};

// The three commands and the window's close, in the order of their steps,
// the same for every front end. Each is called from a front end's handler.
class Commands {
 public:
  Commands(CommandWindow& window, RunDriver& driver) : window_(window), driver_(driver) {}
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  // A click on a control, as the toolkit reports it: a button runs its
  // command (Run, Restart or Quit); a click that reaches a disabled button,
  // as a toolkit may let through from a click queued before the button was
  // disabled, does nothing, and so does a click on any other control.
  void press(design::Control control);

  // Run: starts a run with the window's operations. It returns only when it
  // was pressed inside a looping run, which then takes the new run over. A
  // failure of a run is caught here, where the run was started, and not in
  // the toolkit's or the system's code below: it is written to standard
  // error, shown in a message, and ends the program with status 1.
  void run();

  // Restart: the window in its creation state, Quit enabled, shown. A run
  // that is looping goes on painting into it.
  void restart();

  // Quit: ends the program at once, with status 0.
  [[noreturn]] static void quit();

  // The window system's close control: ends the program with status 0.
  [[noreturn]] static void windowClosed();

  // What the picture shows, in words, for a screen reader that asks: counted
  // from the current run's lattice when called, between two steps of a run.
  std::string describePicture() const;

 private:
  CommandWindow& window_;
  RunDriver& driver_;
  PictureShows shows_ = PictureShows::nothing;
};
