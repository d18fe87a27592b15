#pragma once

#include <chrono>

#include "main_window.h"
#include "window_ops.h"

// The window operations of a run, on the main window as it currently is.
//
// plotSite is one GDI call on the picture's own device context. pumpEvents is
// called after every painted site and stays cheap: only when half a
// millisecond has passed, by a monotonic clock read every few dozen calls,
// does it hand what was drawn to the system (GdiFlush) and dispatch every
// pending message, through the dialog keys first. So a click or a repaint
// waits well under a millisecond, and the loop runs near its window-less
// speed.
class Win32WindowOps : public WindowOps {
 public:
  explicit Win32WindowOps(MainWindow& window) : window_(window) {}

  std::string readParameterText(ParameterField field) override { return window_.parameterText(field); }
  void setButtonEnabled(Button button, bool enabled) override { window_.setButtonEnabled(button, enabled); }
  void pumpEvents() override;

  // Dispatches every message already queued, as the program's own loop does.
  static void dispatchPending(MainWindow& window);
  // Dispatches one message, as the program's own loop does.
  static void dispatch(MainWindow& window, MSG& message);

 protected:
  void paintSite(int x, int y, ColourIndex colour) override { window_.picture().paint(x, y, colour); }

  // The full look: flush what was drawn, dispatch what is pending.
  virtual void checkMessages();

  MainWindow& window_;

 private:
  using Clock = std::chrono::steady_clock;
  // Half the longest wait we allow a message, leaving the other half for
  // the look itself and the clock's coarse reading.
  static constexpr auto kMessageCheckInterval = std::chrono::microseconds(500);
  // Pumps between two looks at the clock: reading it costs about as much as
  // a step of the loop.
  static constexpr int kPumpsPerClockReading = 32;

  Clock::time_point nextMessageCheck_{};
  int pumpsUntilClockReading_ = 0;
};
