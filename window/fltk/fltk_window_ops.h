#pragma once

#include <chrono>

#include "main_window.h"
#include "window_ops.h"
#include "x11_server_pacer.h"
#include "x11_site_painter.h"

// The window operations of a run, on the main window as it currently is.
//
// plotSite sends one drawing request per site, and keeps the X server close
// behind (see X11ServerPacer), so that the program never waits long on a
// connection full of drawing. pumpEvents is called after
// every painted site, and stays cheap: it dispatches at once whatever the
// program has already received (queued input, pending redraws), and looks
// at the display connection itself, which costs system calls, only every
// half millisecond, by a monotonic clock. So a click or a repaint waits well
// under a millisecond, and the loop runs at a good part of its window-less
// speed.
class FltkWindowOps : public WindowOps {
 public:
  explicit FltkWindowOps(Pelmor& window) : window_(window), painter_(window.picture()) {}

  std::string readParameterText(ParameterField field) override { return window_.parameterText(field); }
  void setButtonEnabled(Button button, bool enabled) override { window_.setButtonEnabled(button, enabled); }
  void pumpEvents() override;

 protected:
  void paintSite(int x, int y, ColourIndex colour) override;

  // The full event check: send what was drawn, read and dispatch new input.
  virtual void checkDisplay();

 private:
  using Clock = std::chrono::steady_clock;
  // Half the longest wait we allow an event, leaving the other half for the
  // look itself (flushing what was drawn) and for the clock's coarse reading.
  static constexpr auto kDisplayCheckInterval = std::chrono::microseconds(500);
  // Pumps between two looks at the clock: reading it costs about as much as a
  // step of the loop, and a few dozen steps take well under a microsecond.
  static constexpr int kPumpsPerClockReading = 32;

  Pelmor& window_;
  X11SitePainter painter_;
  X11ServerPacer pacer_;
  Clock::time_point nextDisplayCheck_{};
  int pumpsUntilClockReading_ = 0;
};
