#include "main_window.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include "controls.h"
#include "layout.h"
#include "palette.h"
#include "window_icon.h"

namespace {

constexpr int kLabelFontSize = 9;

template <typename Widget>
Widget* place(const design::ControlDesign& control) {
  const layout::Rect& rect = control.rect;
  return new Widget(rect.x(), rect.y(), rect.w(), rect.h());
}

Fl_Box* placeLabel(const design::ControlDesign& control) {
  auto* label = place<Fl_Box>(control);
  // Top-aligned, so that the first line stands level with its field; the
  // long caption of a wraps onto a second line, as its taller box allows.
  label->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  label->labelsize(kLabelFontSize);
  return label;
}

template <void (Pelmor::*handler)()>
void call(Fl_Widget*, void* window) {
  (static_cast<Pelmor*>(window)->*handler)();
}

// Escape would close an FLTK window through its callback; only Quit and the
// window manager's close control end this program.
void onWindowCallback(Fl_Widget*, void*) {
  if (Fl::event() == FL_CLOSE) Commands::windowClosed();
}

}  // namespace

Pelmor::Pelmor()
    : Fl_Window(layout::pixels(layout::kClientWidth), layout::pixels(layout::kClientHeight),
                design::kCaption) {
  color(fl_rgb_color(kWindowBackground.red, kWindowBackground.green, kWindowBackground.blue));
  callback(onWindowCallback);
  xclass("Pelmor");  // lets desktops match the window to its desktop entry
  setWindowIcon(*this);

  for (const design::ControlDesign& control : design::kControlsInTabOrder) {
    switch (control.control) {
      case design::Control::PictureFrame:
        PictureFrame_ = place<PictureFrame>(control);
        break;
      case design::Control::cmdDraw:
        cmdDraw = place<Fl_Button>(control);
        cmdDraw->callback(call<&Pelmor::cmdDraw_Click>, this);
        break;
      case design::Control::Text1:
        Text1 = place<Fl_Input>(control);
        break;
      case design::Control::Text2:
        Text2 = place<Fl_Input>(control);
        break;
      case design::Control::Label1:
        Label1 = placeLabel(control);
        break;
      case design::Control::Label2:
        Label2 = placeLabel(control);
        break;
      case design::Control::cmdQuit:
        cmdQuit = place<Fl_Button>(control);
        cmdQuit->callback(call<&Pelmor::cmdQuit_Click>, this);
        break;
      case design::Control::cmdRestart:
        cmdRestart = place<Fl_Button>(control);
        cmdRestart->callback(call<&Pelmor::cmdRestart_Click>, this);
        break;
    }
    // FLTK keeps the pointer: the captions are the design's own constants.
    if (control.kind == design::Kind::button || control.kind == design::Kind::label)
      child(children() - 1)->label(control.caption);
  }
  end();

  resetToCreationState();
}

std::string Pelmor::parameterText(ParameterField field) const {
  const Fl_Input& input = *(field == ParameterField::Text1 ? Text1 : Text2);
  // By its size: pasted text may hold a NUL byte, and what follows it too.
  return {input.value(), static_cast<std::size_t>(input.size())};
}

Fl_Button& Pelmor::button(Button which) {
  switch (which) {
    case Button::cmdDraw:
      return *cmdDraw;
    case Button::cmdQuit:
      return *cmdQuit;
    case Button::cmdRestart:
      break;
  }
  return *cmdRestart;
}

void Pelmor::setButtonEnabled(Button which, bool enabled) {
  Fl_Button& widget = button(which);
  if (enabled) {
    widget.activate();
  } else {
    widget.deactivate();
  }
}

void Pelmor::cmdDraw_Click() {
  if (commands_ != nullptr) commands_->run();
}

void Pelmor::cmdRestart_Click() {
  if (commands_ != nullptr) commands_->restart();
}

void Pelmor::cmdQuit_Click() { Commands::quit(); }

void Pelmor::resetToCreationState() {
  Text1->value("");
  Text2->value("");
  for (const Button which : design::kButtons)
    setButtonEnabled(which, design::designOf(design::controlOf(which)).enabledAtCreation);
  // The picture keeps no image: redrawing shows the blank background.
  PictureFrame_->redraw();
  centreOnScreen();
}

void Pelmor::showFailure(const std::string& message) {
  fl_message_title(design::kFailureTitle);
  fl_alert("%s", message.c_str());
}

void Pelmor::centreOnScreen() {
  int screenX = 0;
  int screenY = 0;
  int screenW = 0;
  int screenH = 0;
  Fl::screen_xywh(screenX, screenY, screenW, screenH, 0);
  position(screenX + (screenW - w()) / 2, screenY + (screenH - h()) / 2);
}
