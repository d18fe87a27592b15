#include "glib_in_fltk_wait.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <poll.h>

#include <utility>

// GLib's descriptors are the system's own on this platform.
static_assert(sizeof(GPollFD) == sizeof(pollfd) && G_IO_IN == POLLIN && G_IO_OUT == POLLOUT);

GlibInFltkWait::GlibInFltkWait() : context_(g_main_context_default()) {
  // The context is this thread's for the program's life.
  g_main_context_acquire(context_);
  prepareAndWatch();
  Fl::add_check(onCheck, this);
}

GlibInFltkWait::~GlibInFltkWait() {
  Fl::remove_check(onCheck, this);
  unwatch();
  Fl::remove_timeout(onTimeout, this);
  g_main_context_release(context_);
}

void GlibInFltkWait::serveSoon() {
  Fl::remove_timeout(onTimeout, this);
  Fl::add_timeout(0.0, onTimeout, this);
}

void GlibInFltkWait::onDescriptor(int, void* self) { static_cast<GlibInFltkWait*>(self)->pass(); }

void GlibInFltkWait::onTimeout(void* self) { static_cast<GlibInFltkWait*>(self)->pass(); }

// The toolkit looks at its descriptors only once its queue of the display's
// events is empty, which during a run it seldom is: the pacer's probes keep
// arriving. So at a turn of the toolkit's loop (during a run, one of its
// paced event checks) with events queued, the system is asked, without
// waiting, whether one of the context's descriptors is ready; at every few
// such turns only, for the question is a system call that costs the loop
// about as much as a thousand steps, and a bus call waits a few milliseconds
// at most.
//
// First, at every turn, the context is prepared again: a source added since
// the last pass from the toolkit's side of the program (a timeout of the
// bridge's, set while it handles a window's event) wakes nothing on this
// one thread, and would otherwise wait for the next pass to be seen.
void GlibInFltkWait::onCheck(void* self) {
  auto* served = static_cast<GlibInFltkWait*>(self);
  if (served->inPass_) return;
  served->prepareAndWatch();
  if (fl_display == nullptr || XQLength(fl_display) == 0) return;  // the toolkit's own wait looks
  if (++served->turnsSincePoll_ < kTurnsPerPoll) return;
  served->turnsSincePoll_ = 0;
  if (served->polled_ > 0 &&
      poll(reinterpret_cast<pollfd*>(served->fds_.data()), static_cast<nfds_t>(served->polled_), 0) > 0)
    served->pass();
}

void GlibInFltkWait::pass() {
  // A source dispatched here runs no loop of the toolkit's; guarded all the
  // same, for a pass must not start inside another.
  if (inPass_) return;
  inPass_ = true;
  if (prepared_) {
    // What the toolkit saw ready, and anything else by now, without waiting.
    if (polled_ > 0) poll(reinterpret_cast<pollfd*>(fds_.data()), static_cast<nfds_t>(polled_), 0);
    prepared_ = false;
    if (g_main_context_check(context_, priority_, fds_.data(), polled_)) g_main_context_dispatch(context_);
  }
  prepareAndWatch();
  inPass_ = false;
}

void GlibInFltkWait::prepareAndWatch() {
  const bool ready = g_main_context_prepare(context_, &priority_);
  prepared_ = true;
  gint timeout = -1;
  if (fds_.empty()) fds_.resize(8);
  gint count = 0;
  while ((count = g_main_context_query(context_, priority_, &timeout, fds_.data(), static_cast<gint>(fds_.size()))) >
         static_cast<gint>(fds_.size()))
    fds_.resize(static_cast<std::size_t>(count));
  polled_ = count;
  std::vector<Watch> wanted;
  for (int i = 0; i < polled_; ++i) {
    GPollFD& fd = fds_[static_cast<std::size_t>(i)];
    fd.revents = 0;
    int events = 0;
    if (fd.events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) events |= FL_READ;
    if (fd.events & G_IO_OUT) events |= FL_WRITE;
    if (fd.events & G_IO_PRI) events |= FL_EXCEPT;
    if (events != 0) wanted.push_back({fd.fd, events});
  }
  // The toolkit's list is changed only when the descriptors change: each
  // change moves them in the list it may be walking through.
  if (wanted != watched_) {
    unwatch();
    for (const Watch& watch : wanted) Fl::add_fd(watch.fd, watch.events, onDescriptor, this);
    watched_ = std::move(wanted);
  }
  Fl::remove_timeout(onTimeout, this);
  if (ready || timeout == 0) {
    Fl::add_timeout(0.0, onTimeout, this);
  } else if (timeout > 0) {
    Fl::add_timeout(timeout / 1000.0, onTimeout, this);
  }
}

void GlibInFltkWait::unwatch() {
  for (const Watch& watch : watched_) Fl::remove_fd(watch.fd);
  watched_.clear();
}
