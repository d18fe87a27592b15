#include "x11_server_pacer.h"

#include <poll.h>

#include <chrono>

namespace {

// A probe that never comes back (it cannot, short of a broken connection)
// must not hang the program: after this long the pacer stops waiting.
constexpr auto kLongestWait = std::chrono::seconds(1);

}  // namespace

X11ServerPacer::~X11ServerPacer() {
  if (display_ != nullptr) XDestroyWindow(display_, target_);
}

void X11ServerPacer::exchangeProbe(Display* display) {
  if (display_ == nullptr) {
    display_ = display;
    XSetWindowAttributes attributes{};
    target_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                            &attributes);
    probeType_ = XInternAtom(display_, "PELMOR_PACER_PROBE", False);
  }
  if (probeOutstanding_) waitForProbe();

  XEvent probe{};
  probe.xclient.type = ClientMessage;
  probe.xclient.window = target_;
  probe.xclient.message_type = probeType_;
  probe.xclient.format = 32;
  probeRequest_ = NextRequest(display_);
  XSendEvent(display_, target_, False, NoEventMask, &probe);
  probeOutstanding_ = true;
}

void X11ServerPacer::waitForProbe() {
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  for (;;) {
    // Sends what is buffered and reads what has arrived; each event read
    // tells how far the server has got. (QueuedAfterFlush would neither send
    // nor read while the queue holds an event, as it does during the fill.)
    XFlush(display_);
    XEventsQueued(display_, QueuedAfterReading);
    if (LastKnownRequestProcessed(display_) >= probeRequest_ || std::chrono::steady_clock::now() >= deadline) break;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, 1);
  }
  probeOutstanding_ = false;
}
