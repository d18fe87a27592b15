// GLib's main context served inside the toolkit's wait, on a real display:
// a GLib timeout, as the accessibility bus's library sets them, fires while
// the program idles in the toolkit's wait and while a run loops through its
// paced event checks, and again each time it asks to.

// GoogleTest first: the X11 headers define macros (None, Bool) it also uses.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/x.H>
#include <glib.h>

#include <chrono>

#include "fltk_window_ops.h"
#include "glib_in_fltk_wait.h"
#include "main_window.h"

namespace {

// Longer than any wait for a timeout of a few milliseconds on a loaded
// machine; reached only when the timeout never fires.
constexpr double kGiveUpSeconds = 20.0;
constexpr int kFirings = 3;

class GlibInFltkWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.show();
    while (!window_.visible()) Fl::wait(0.05);
    // Every 20 ms, until it has fired kFirings times.
    source_ = g_timeout_add(20, fire, this);
  }
  void TearDown() override {
    if (firings_ < kFirings) g_source_remove(source_);
    Fl::remove_idle(nothing);
  }

  static gboolean fire(gpointer self) {
    auto* test = static_cast<GlibInFltkWaitTest*>(self);
    if (++test->firings_ < kFirings) return G_SOURCE_CONTINUE;
    // The toolkit's wait goes on waiting after its timeouts, unless there is
    // work for it to do when idle.
    Fl::add_idle(nothing);
    return G_SOURCE_REMOVE;
  }
  static void nothing(void*) {}

  Pelmor window_;
  GlibInFltkWait served_;
  guint source_ = 0;
  int firings_ = 0;
};

TEST_F(GlibInFltkWaitTest, ATimeoutFiresWhileTheProgramIdlesInTheToolkitsWait) {
  bool gaveUp = false;
  const Fl_Timeout_Handler giveUp = [](void* flag) {
    *static_cast<bool*>(flag) = true;
    Fl::add_idle(nothing);
  };
  Fl::add_timeout(kGiveUpSeconds, giveUp, &gaveUp);
  // The toolkit's wait without end, as the program's idle loop waits: only
  // an event, a descriptor or a timeout of the toolkit's ends it (and even
  // then the wait goes on, unless the toolkit has idle work, which the last
  // firing or giving up leaves it).
  while (firings_ < kFirings && !gaveUp) Fl::wait(1e20);
  Fl::remove_timeout(giveUp, &gaveUp);
  EXPECT_EQ(firings_, kFirings) << "the toolkit waited " << kGiveUpSeconds << " s and the timeout never fired";
}

TEST_F(GlibInFltkWaitTest, ATimeoutFiresWhileARunLoops) {
  FltkWindowOps ops(window_);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kGiveUpSeconds);
  // Sites painted one after another, each followed by the run's event
  // pump, as a run's steps paint them; the pacer's probes keep the
  // display's queue busy.
  for (int site = 0; firings_ < kFirings && std::chrono::steady_clock::now() < giveUp; ++site) {
    ops.plotSite(site % 397, (site / 397) % 397, site % 16);
    ops.pumpEvents();
  }
  EXPECT_EQ(firings_, kFirings) << "a run looped for " << kGiveUpSeconds << " s and the timeout never fired";
}

}  // namespace
