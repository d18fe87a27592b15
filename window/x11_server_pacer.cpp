#include "x11_server_pacer.h"

#include <FL/Fl.H>
#include <poll.h>

#include <chrono>

namespace {

// A probe that never comes back (it cannot, short of a broken connection)
// must not hang the program: after this long the pacer stops waiting.
constexpr auto kLongestWait = std::chrono::seconds(1);

}  // namespace

X11ServerPacer::~X11ServerPacer() {
  if (display_ == nullptr) return;
  Fl::remove_system_handler(takeProbe);
  XDestroyWindow(display_, target_);
}

void X11ServerPacer::exchangeProbe(Display* display) {
  if (display_ == nullptr) {
    display_ = display;
    XSetWindowAttributes attributes{};
    target_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, 0, &attributes);
    probeType_ = XInternAtom(display_, "PELMOR_PACER_PROBE", False);
    // A probe may also come back while the toolkit reads events.
    Fl::add_system_handler(takeProbe, this);
  }
  if (probeOutstanding_) waitForProbe();

  XEvent probe{};
  probe.xclient.type = ClientMessage;
  probe.xclient.window = target_;
  probe.xclient.message_type = probeType_;
  probe.xclient.format = 32;
  XSendEvent(display_, target_, False, NoEventMask, &probe);
  probeOutstanding_ = true;
}

void X11ServerPacer::waitForProbe() {
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  XEvent event;
  while (probeOutstanding_) {
    // Sends what is buffered, reads what has arrived, and takes the probe
    // out of the queue if it is there; other events stay queued.
    XEventsQueued(display_, QueuedAfterFlush);
    if (XCheckIfEvent(display_, &event, isProbe, reinterpret_cast<XPointer>(this)) ||
        std::chrono::steady_clock::now() >= deadline) {
      probeOutstanding_ = false;
      break;
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, 1);
  }
}

Bool X11ServerPacer::isProbe(Display*, XEvent* event, XPointer self) {
  const auto* pacer = reinterpret_cast<const X11ServerPacer*>(self);
  return event->type == ClientMessage && event->xclient.window == pacer->target_ &&
         event->xclient.message_type == pacer->probeType_;
}

int X11ServerPacer::takeProbe(void* event, void* self) {
  auto* pacer = static_cast<X11ServerPacer*>(self);
  if (!isProbe(nullptr, static_cast<XEvent*>(event), static_cast<XPointer>(self))) return 0;
  pacer->probeOutstanding_ = false;
  return 1;
}
