#pragma once

#include <glib.h>

#include <vector>

// GLib's default main context served inside the toolkit's own waiting, on
// the program's one thread: its descriptors are watched by the toolkit
// (Fl::add_fd), its next timeout is a timeout of the toolkit, and whatever
// becomes ready is dispatched from there, then the context is prepared and
// watched again (and at every turn of the toolkit's loop, which sees a
// source added by the program's own handling of a window's event). So a bus
// served through GLib is answered while the program idles in the toolkit's
// loop, while a modal message waits, and during a
// run inside its paced event checks (which wait for nothing), where a poll
// without waiting, every few checks, is the one cost it adds. A pass asked for with
// serveSoon() runs at the toolkit's next turn.
class GlibInFltkWait {
 public:
  GlibInFltkWait();
  ~GlibInFltkWait();
  GlibInFltkWait(const GlibInFltkWait&) = delete;
  GlibInFltkWait& operator=(const GlibInFltkWait&) = delete;

  void serveSoon();

 private:
  static void onDescriptor(int fd, void* self);
  static void onTimeout(void* self);
  static void onCheck(void* self);
  void pass();
  void prepareAndWatch();
  void unwatch();

  GMainContext* context_;
  struct Watch {
    int fd;
    int events;  // the toolkit's
    bool operator==(const Watch&) const = default;
  };

  std::vector<GPollFD> fds_;
  int polled_ = 0;  // how many of fds_ the context asked for
  std::vector<Watch> watched_;
  // Turns of the toolkit's loop with the display's events queued, between
  // two looks at the descriptors (each turn of a run's is half a
  // millisecond apart).
  static constexpr int kTurnsPerPoll = 8;
  int turnsSincePoll_ = 0;
  gint priority_ = 0;
  bool prepared_ = false;
  bool inPass_ = false;
};
