#pragma once

#include <string>

#include "simulation_run.h"
#include "window_ops.h"

// What the commands need of a front end's main window.
class CommandWindow {
 public:
  // The creation state: fields empty, picture blank, Run enabled, Quit and
  // Restart disabled, the focus on the first control that takes it, and the
  // window centred on the work area of its screen.
  virtual void resetToCreationState() = 0;
  virtual void setButtonEnabled(Button button, bool enabled) = 0;
  virtual void showWindow() = 0;
  // Shows a failure in a modal message over the window; returns once the
  // user has dismissed it.
  virtual void showFailure(const std::string& message) = 0;

 protected:
  ~CommandWindow() = default;
};

// The three commands and the window's close, in the order of their steps,
// the same for every front end. Each is called from a front end's handler.
class Commands {
 public:
  Commands(CommandWindow& window, RunDriver& driver) : window_(window), driver_(driver) {}
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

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

 private:
  CommandWindow& window_;
  RunDriver& driver_;
};
