#pragma once

#include "commands.h"
#include "event_check_pacing.h"
#include "main_window.h"
#include "window_ops.h"

// The window operations of a run, in the page.
//
// plotSite writes the site's pixels into the picture's memory at once; the
// page shows them every frame. After every painted site the loop asks
// pumpEventsUnlessWaiting, which stays cheap: only when EventCheckPacing says
// so, every two milliseconds, does it send the loop out of its steps to
// pumpEvents, which hands control to the browser for one turn of its event
// loop (page_yield: the page is drawn, input queued) and then handles the
// queued input here, in C++, before it returns to the run. The steps thus run
// in code not built to be suspended, which is what makes them fast.
//
// A turn costs far more than a native look at the window system, and a
// browser shows nothing between its frames (16 ms apart at 60 Hz) whatever
// the loop does: two milliseconds keep a key's wait well inside a frame and
// the turns' share of the loop's time small.
class WebWindowOps : public CommandWindowOps {
 public:
  // How often the loop hands control to the browser (see above).
  static constexpr std::chrono::milliseconds kTurnInterval{2};

  explicit WebWindowOps(WebWindow& window) : CommandWindowOps(window), window_(window) {}

  void pumpEvents() override;
  bool waitsOutsideSteps() const override { return true; }
  bool pumpEventsUnlessWaiting() override {
    if (!pacing_.due()) [[likely]]
      return true;
    waitDue_ = true;
    return false;
  }

 protected:
  void paintSite(int x, int y, ColourIndex colour) override { window_.picture().paint(x, y, colour); }

 private:
  WebWindow& window_;
  EventCheckPacing pacing_{kTurnInterval};
  bool waitDue_ = false;  // the pacing has said so: the next pumpEvents waits
};
