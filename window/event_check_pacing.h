#pragma once

#include <chrono>

// When a front end's costly look at the window system is due. The loop asks
// after every painted site; the answer stays cheap: a countdown, then a
// monotonic clock read only every few dozen asks, and the look itself only
// every half millisecond. So an event waits well under a millisecond, and the
// loop runs at a good part of its window-less speed.
class EventCheckPacing {
 public:
  bool due() {
    if (--asksUntilClockReading_ > 0) [[likely]] return false;
    asksUntilClockReading_ = kAsksPerClockReading;
    return Clock::now() >= nextCheck_;
  }

  // Called after each look, whatever made it happen.
  void checked() { nextCheck_ = Clock::now() + kCheckInterval; }

 private:
  using Clock = std::chrono::steady_clock;
  // Half the longest wait we allow an event, leaving the other half for the
  // look itself (sending what was drawn) and for the clock's coarse reading.
  static constexpr auto kCheckInterval = std::chrono::microseconds(500);
  // Asks between two readings of the clock: reading it costs about as much
  // as a step of the loop, and a few dozen steps take well under a
  // microsecond.
  static constexpr int kAsksPerClockReading = 32;

  Clock::time_point nextCheck_{};
  int asksUntilClockReading_ = 0;
};
