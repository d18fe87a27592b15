#pragma once

#include <X11/Xlib.h>

// Keeps the X server close behind the loop. The loop can paint sites faster
// than the server draws them; left alone, the connection fills with drawing
// that takes the server milliseconds to work through, and the program then
// stalls in a write it cannot leave to handle input. So after every batch of
// painted sites the pacer sends a probe event to a window of its own, and
// before sending the next it waits until the server has processed the
// previous one, that is until it has drawn all but the last batch.
//
// Whether the server has got that far is told by the sequence number that
// every event carries, which Xlib keeps: it does not matter who reads the
// probe event (the toolkit may, while it reads input; it ignores an event for
// a window it does not know), so the pacer needs no hook into the toolkit and
// any number of pacers may live side by side. The wait reads input into the
// event queue; the event pump dispatches it at its next check.
class X11ServerPacer {
 public:
  X11ServerPacer() = default;
  ~X11ServerPacer();
  X11ServerPacer(const X11ServerPacer&) = delete;
  X11ServerPacer& operator=(const X11ServerPacer&) = delete;

  // Called after each painted site, on an open display.
  void sitePainted(Display* display) {
    if (++sitesSinceProbe_ < kSitesPerProbe) [[likely]]
      return;
    sitesSinceProbe_ = 0;
    exchangeProbe(display);
  }

  // Sites per probe: about a fifth of a millisecond of the server's drawing.
  static constexpr int kSitesPerProbe = 2000;

 private:
  void exchangeProbe(Display* display);
  void waitForProbe();

  Display* display_ = nullptr;
  Window target_ = 0;  // an unmapped window of the pacer's own
  Atom probeType_ = 0;
  unsigned long probeRequest_ = 0;  // the sequence number of the probe's request
  bool probeOutstanding_ = false;
  int sitesSinceProbe_ = 0;
};
