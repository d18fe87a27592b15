#pragma once

#include "commands.h"
#include "event_check_pacing.h"
#include "main_window.h"
#include "window_ops.h"
#include "x11_server_pacer.h"
#include "x11_site_painter.h"

// The window operations of a run, on the main window as it currently is.
//
// plotSite sends one drawing request per site, and keeps the X server close
// behind (see X11ServerPacer), so that the program never waits long on a
// connection full of drawing. pumpEvents is called after
// every painted site, and stays cheap: it handles input, redraws and the
// display connection, which costs system calls, only when EventCheckPacing
// says so, every half millisecond, as the Windows front end does. (Input
// that the pacer's wait has already read waits for that check too: handled
// at once it was answered a fraction of a millisecond sooner, and nothing
// else.)
class FltkWindowOps : public CommandWindowOps {
 public:
  explicit FltkWindowOps(Pelmor& window) : CommandWindowOps(window), painter_(window.picture()) {}

  void pumpEvents() override;

 protected:
  void paintSite(int x, int y, ColourIndex colour) override;

  // The full event check: send what was drawn, read and dispatch new input.
  virtual void checkDisplay();

 private:
  X11SitePainter painter_;
  X11ServerPacer pacer_;
  EventCheckPacing pacing_;
};
