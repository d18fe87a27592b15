#pragma once

#include "commands.h"
#include "event_check_pacing.h"
#include "main_window.h"
#include "window_ops.h"

// The window operations of a run, on the main window as it currently is.
//
// plotSite is one GDI call on the picture's own device context. pumpEvents is
// called after every painted site and stays cheap: only when EventCheckPacing
// says so, every half millisecond, does it hand what was drawn to the system
// (GdiFlush) and dispatch every pending message, through the dialog keys
// first.
class Win32WindowOps : public CommandWindowOps {
 public:
  explicit Win32WindowOps(MainWindow& window) : CommandWindowOps(window), window_(window) {}

  void pumpEvents() override;

  // Dispatches every message already queued, as the program's own loop does.
  static void dispatchPending(MainWindow& window);
  // Dispatches one message, as the program's own loop does.
  static void dispatch(MainWindow& window, MSG& message);

 protected:
  void paintSite(int x, int y, ColourIndex colour) override { window_.picture().paint(x, y, colour); }

  // The full look: flush what was drawn, dispatch what is pending.
  virtual void checkMessages();

  MainWindow& window_;

 private:
  EventCheckPacing pacing_;
};
