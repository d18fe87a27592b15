#pragma once

#include "event_check_pacing.h"
#include "main_window.h"
#include "window_ops.h"

// The window operations of a run, in the page.
//
// plotSite writes the site's pixels into the picture's memory at once; the
// page shows them every frame. pumpEvents is called after every painted site
// and stays cheap: only when EventCheckPacing says so, every half
// millisecond, does it hand control to the browser for one turn of its event
// loop (page_yield: the page is drawn, input queued) and then handle the
// queued input here, in C++, before it returns to the run.
class WebWindowOps : public WindowOps {
 public:
  explicit WebWindowOps(WebWindow& window) : window_(window) {}

  std::string readParameterText(ParameterField field) override { return window_.parameterText(field); }
  void setButtonEnabled(Button button, bool enabled) override { window_.setButtonEnabled(button, enabled); }
  void pumpEvents() override;

 protected:
  void paintSite(int x, int y, ColourIndex colour) override { window_.picture().paint(x, y, colour); }

 private:
  WebWindow& window_;
  EventCheckPacing pacing_;
};
