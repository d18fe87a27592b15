#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "layout.h"
#include "window_ops.h"

// The main window as designed, the same for every front end: its caption and
// its controls, in tab order, with their captions, places, whether they take
// the focus and their state at creation. A front end creates the controls in
// this order and decides none of this itself.
namespace design {

inline constexpr const char* kCaption = "Form1";
// The title of the message that reports a failed run.
inline constexpr const char* kFailureTitle = "Pelmor";
// What assistive technology calls the picture, which has no caption.
inline constexpr const char* kPictureName = "Picture";

enum class Control { PictureFrame, cmdDraw, Text1, Text2, Label1, Label2, cmdQuit, cmdRestart };
enum class Kind { picture, button, field, label };

struct ControlDesign {
  Control control;
  Kind kind;
  const char* caption;  // the text of a button or label; fields start empty
  layout::Rect rect;
  bool enabledAtCreation;
  // A Tab stop: the picture too, so that a screen reader's user can reach it
  // and hear what it shows; labels only name the fields beside them.
  bool takesFocus;
};

inline constexpr std::array<ControlDesign, 8> kControlsInTabOrder{{
    {Control::PictureFrame, Kind::picture, "", layout::kPictureFrame, true, true},
    {Control::cmdDraw, Kind::button, "Run", layout::kCmdDraw, true, true},
    {Control::Text1, Kind::field, "", layout::kText1, true, true},
    {Control::Text2, Kind::field, "", layout::kText2, true, true},
    {Control::Label1, Kind::label, "Parameter a ? (=< 3.8) ", layout::kLabel1, true, false},
    {Control::Label2, Kind::label, "Parameter b ?", layout::kLabel2, true, false},
    {Control::cmdQuit, Kind::button, "Quit", layout::kCmdQuit, false, true},
    {Control::cmdRestart, Kind::button, "Restart", layout::kCmdRestart, false, true},
}};

constexpr const ControlDesign& designOf(Control control) {
  for (const ControlDesign& design : kControlsInTabOrder)
    if (design.control == control) return design;
  return kControlsInTabOrder[0];
}

// The control that has the focus at start-up and after Restart: Run, where a
// keyboard's user starts (Space runs), though the picture comes first in tab
// order.
inline constexpr Control kFocusedAtCreation = Control::cmdDraw;
static_assert(designOf(kFocusedAtCreation).takesFocus && designOf(kFocusedAtCreation).enabledAtCreation);

// Offers the focus to the controls after |from| in tab order (before it, for
// a negative |step|), going round, until |takeFocus| says one took it: what
// Tab and Shift+Tab do, and where the focus goes from a button that is being
// disabled. From no control, the first offered is the first in tab order (or,
// going back, the last). Returns the control that took the focus, if any did.
template <typename TakeFocus>
constexpr std::optional<Control> passFocus(std::optional<Control> from, int step, TakeFocus&& takeFocus) {
  const int count = static_cast<int>(kControlsInTabOrder.size());
  int at = step > 0 ? count - 1 : 0;
  for (int i = 0; i < count; ++i)
    if (from == kControlsInTabOrder[static_cast<std::size_t>(i)].control) at = i;
  for (int tried = 1; tried <= count; ++tried) {
    const ControlDesign& next =
        kControlsInTabOrder[static_cast<std::size_t>(((at + step * tried) % count + count) % count)];
    if (takeFocus(next)) return next.control;
  }
  return std::nullopt;
}

// Whether a control takes the focus when offered it: a Tab stop of the
// design that is enabled now.
constexpr bool takesFocus(const ControlDesign& design, bool enabledNow) { return design.takesFocus && enabledNow; }

namespace tab_order_examples {
constexpr bool asCreated(const ControlDesign& design) { return takesFocus(design, design.enabledAtCreation); }
constexpr bool anyTabStop(const ControlDesign& design) { return takesFocus(design, true); }
constexpr bool field(const ControlDesign& design) { return design.kind == Kind::field; }
constexpr bool nothing(const ControlDesign&) { return false; }
static_assert(passFocus(Control::PictureFrame, 1, asCreated) == Control::cmdDraw);
static_assert(passFocus(Control::cmdDraw, 1, asCreated) == Control::Text1);
static_assert(passFocus(Control::Text2, 1, asCreated) == Control::PictureFrame);         // round, past the labels
static_assert(passFocus(Control::Text2, 1, anyTabStop) == Control::cmdQuit);             // past the labels
static_assert(passFocus(Control::cmdRestart, 1, anyTabStop) == Control::PictureFrame);   // round
static_assert(passFocus(Control::PictureFrame, -1, anyTabStop) == Control::cmdRestart);  // round, back
static_assert(passFocus(Control::cmdDraw, -1, asCreated) == Control::PictureFrame);
static_assert(passFocus(std::nullopt, 1, asCreated) == Control::PictureFrame);
static_assert(passFocus(std::nullopt, -1, anyTabStop) == Control::cmdRestart);
static_assert(passFocus(Control::Text1, 1, field) == Control::Text2);
static_assert(passFocus(Control::Text2, 1, field) == Control::Text1);
static_assert(passFocus(Control::Text1, -1, nothing) == std::nullopt);
}  // namespace tab_order_examples

constexpr Control controlOf(Button button) {
  switch (button) {
    case Button::cmdDraw:
      return Control::cmdDraw;
    case Button::cmdQuit:
      return Control::cmdQuit;
    case Button::cmdRestart:
      break;
  }
  return Control::cmdRestart;
}

// The button a control is, if it is one.
constexpr std::optional<Button> buttonOf(Control control) {
  switch (control) {
    case Control::cmdDraw:
      return Button::cmdDraw;
    case Control::cmdQuit:
      return Button::cmdQuit;
    case Control::cmdRestart:
      return Button::cmdRestart;
    default:
      return std::nullopt;
  }
}

constexpr Control controlOf(ParameterField field) {
  return field == ParameterField::Text1 ? Control::Text1 : Control::Text2;
}

// The label that names a field for assistive technology: the one beside it,
// which tells what the field asks.
constexpr Control labelOf(Control field) { return field == Control::Text1 ? Control::Label1 : Control::Label2; }

inline constexpr std::array<Button, 3> kButtons{Button::cmdDraw, Button::cmdQuit, Button::cmdRestart};
inline constexpr std::array<ParameterField, 2> kParameterFields{ParameterField::Text1, ParameterField::Text2};

static_assert(buttonOf(controlOf(Button::cmdRestart)) == Button::cmdRestart && !buttonOf(Control::Text1));

}  // namespace design
