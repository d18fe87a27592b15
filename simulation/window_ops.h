#pragma once

#include <string>

#include "colour_index.h"

// The two parameter fields and the three buttons of the main window.
enum class ParameterField { Text1, Text2 };          // Text1 holds a, Text2 holds b
enum class Button { cmdDraw, cmdQuit, cmdRestart };  // Run, Quit, Restart

// What a run needs from the main window. Every operation acts on the window
// as it exists at the moment of the call (after a Restart, the reset window).
class WindowOps {
 public:
  virtual ~WindowOps() = default;

  // The current text of a parameter field.
  virtual std::string readParameterText(ParameterField field) = 0;

  virtual void setButtonEnabled(Button button, bool enabled) = 0;

  // Paints pixel (x, y) of the picture in a palette colour, at once. An index
  // outside 0..15 is a colour-index RunFailure, whatever the window.
  void plotSite(int x, int y, int colourIndex) { paintSite(x, y, requireColourIndex(colourIndex, {x, y})); }

  // Handles every pending window event, clicks included: their commands run
  // here, nested in the run. Does not return when the event is Quit.
  virtual void pumpEvents() = 0;

  // For a front end that may hand control to the system only from outside
  // the loop's steps (the page: only functions built to be suspended may be
  // on the stack while the browser runs, and that build makes them slower).
  // The loop asks once; when the answer is true, it calls
  // pumpEventsUnlessWaiting after every painted site instead, and pumpEvents
  // only after a false answer, from outside the steps.
  virtual bool waitsOutsideSteps() const { return false; }
  // Does what pumpEvents would do, unless that means waiting for the system:
  // then it does nothing, returns false, and the next pumpEvents waits.
  virtual bool pumpEventsUnlessWaiting() {
    pumpEvents();
    return true;
  }

 protected:
  virtual void paintSite(int x, int y, ColourIndex colour) = 0;
};
