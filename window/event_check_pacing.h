#pragma once

#include <chrono>

// When a front end's costly look at the window system is due. The loop asks
// after every painted site; the answer stays cheap: a countdown, then a
// monotonic clock read only every few hundred asks, and the look itself only
// once the front end's interval has passed (half a millisecond unless it says
// otherwise). So an event waits little longer than that interval (well under
// a millisecond on the desktop), and the loop runs at a good part of its
// window-less speed.
class EventCheckPacing {
 public:
  // Half the longest wait we allow an event, leaving the other half for the
  // look itself (sending what was drawn) and for the clock's coarse reading.
  static constexpr std::chrono::microseconds kDesktopInterval{500};

  explicit EventCheckPacing(std::chrono::microseconds interval = kDesktopInterval) : interval_(interval) {}

  bool due() {
    if (--asksUntilClockReading_ > 0) [[likely]]
      return false;
    asksUntilClockReading_ = kAsksPerClockReading;
    return Clock::now() >= nextCheck_;
  }

  // Called after each look, whatever made it happen.
  void checked() { nextCheck_ = Clock::now() + interval_; }

 private:
  using Clock = std::chrono::steady_clock;
  // Asks between two readings of the clock. Natively a reading costs about
  // as much as two steps of the loop; in a browser it is a call out to the
  // page's clock, worth a hundred steps or more. A few hundred steps take
  // a few dozen microseconds even in the slowest window loop, far below the
  // interval.
  static constexpr int kAsksPerClockReading = 256;

  std::chrono::microseconds interval_;
  Clock::time_point nextCheck_{};
  int asksUntilClockReading_ = 0;
};
