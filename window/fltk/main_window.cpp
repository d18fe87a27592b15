#include "main_window.h"

#include <FL/Fl.H>

#include "failure_dialog.h"
#include "font_size.h"
#include "keyboard_controls.h"
#include "layout.h"
#include "palette.h"
#include "screen_area.h"
#include "window_icon.h"
#include "x11_colours.h"

namespace {

// At scale 1, in pixels: the labels' size, smaller than the rest, for the
// long caption must wrap within its box.
constexpr int kLabelFontSize = 9;

template <typename Widget>
Widget* place(const design::ControlDesign& control, int scale) {
  const layout::Rect& rect = control.rect;
  return new Widget(rect.x(scale), rect.y(scale), rect.w(scale), rect.h(scale));
}

Fl_Box* placeLabel(const design::ControlDesign& control, int scale) {
  auto* label = place<Fl_Box>(control, scale);
  // Top-aligned, so that the first line stands level with its field; the
  // long caption of a wraps onto a second line, as its taller box allows.
  label->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  label->labelsize(kLabelFontSize * scale);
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

Pelmor::Pelmor(int scale)
    : PlacedWindow(layout::pixels(layout::kClientWidth, scale), layout::pixels(layout::kClientHeight, scale),
                   design::kCaption),
      scale_(scale) {
  // The background is drawn by draw(), in the display's nearest colour.
  box(FL_NO_BOX);
  callback(onWindowCallback);
  xclass("Pelmor");  // lets desktops match the window to its desktop entry
  setWindowIcon(*this);

  for (const design::ControlDesign& control : design::kControlsInTabOrder) {
    switch (control.control) {
      case design::Control::PictureFrame: {
        const layout::Rect& rect = control.rect;
        PictureFrame_ = new PictureFrame(rect.x(scale), rect.y(scale), rect.w(scale), rect.h(scale), scale);
        PictureFrame_->label(design::kPictureName);
        PictureFrame_->labeltype(FL_NO_LABEL);
        break;
      }
      case design::Control::cmdDraw:
        cmdDraw = place<PushButton>(control, scale);
        cmdDraw->callback(call<&Pelmor::cmdDraw_Click>, this);
        break;
      case design::Control::Text1:
        Text1 = place<ParameterInput>(control, scale);
        break;
      case design::Control::Text2:
        Text2 = place<ParameterInput>(control, scale);
        break;
      case design::Control::Label1:
        Label1 = placeLabel(control, scale);
        break;
      case design::Control::Label2:
        Label2 = placeLabel(control, scale);
        break;
      case design::Control::cmdQuit:
        cmdQuit = place<PushButton>(control, scale);
        cmdQuit->callback(call<&Pelmor::cmdQuit_Click>, this);
        break;
      case design::Control::cmdRestart:
        cmdRestart = place<PushButton>(control, scale);
        cmdRestart->callback(call<&Pelmor::cmdRestart_Click>, this);
        break;
    }
    Fl_Widget& placed = widget(control.control);
    // FLTK keeps the pointer: the captions are the design's own constants.
    if (control.kind == design::Kind::button) {
      placed.label(control.caption);
      placed.labelsize(kFontSize * scale);
    } else if (control.kind == design::Kind::label) {
      placed.label(control.caption);
    } else if (control.kind == design::Kind::field) {
      static_cast<Fl_Input&>(placed).textsize(kFontSize * scale);
      placed.label(design::designOf(design::labelOf(control.control)).caption);
      placed.labeltype(FL_NO_LABEL);
    }
  }
  end();

  resetToCreationState();
}

Fl_Widget& Pelmor::widget(design::Control control) {
  return const_cast<Fl_Widget&>(static_cast<const Pelmor*>(this)->widget(control));
}

const Fl_Widget& Pelmor::widget(design::Control control) const {
  switch (control) {
    case design::Control::PictureFrame:
      return *PictureFrame_;
    case design::Control::cmdDraw:
      return *cmdDraw;
    case design::Control::Text1:
      return *Text1;
    case design::Control::Text2:
      return *Text2;
    case design::Control::Label1:
      return *Label1;
    case design::Control::Label2:
      return *Label2;
    case design::Control::cmdQuit:
      return *cmdQuit;
    case design::Control::cmdRestart:
      break;
  }
  return *cmdRestart;
}

void Pelmor::draw() {
  if (damage() & ~FL_DAMAGE_CHILD) fillInNearestColour(kWindowBackground, 0, 0, w(), h());
  Fl_Window::draw();
}

Fl_Input& Pelmor::field(ParameterField which) const { return *(which == ParameterField::Text1 ? Text1 : Text2); }

std::string Pelmor::parameterText(ParameterField which) const {
  const Fl_Input& input = field(which);
  // By its size: pasted text may hold a NUL byte, and what follows it too.
  return {input.value(), static_cast<std::size_t>(input.size())};
}

Fl_Button& Pelmor::button(Button which) { return static_cast<Fl_Button&>(widget(design::controlOf(which))); }

void Pelmor::setButtonEnabled(Button which, bool enabled) {
  Fl_Button& widget = button(which);
  if (enabled) {
    widget.activate();
  } else {
    // The toolkit would leave the focus nowhere, and the keyboard with it.
    if (Fl::focus() == &widget) passFocusOn(design::controlOf(which), 1);
    widget.deactivate();
  }
  if (announcer_ != nullptr) announcer_->announceState(widget);
}

bool Pelmor::buttonEnabled(Button which) const { return widget(design::controlOf(which)).active() != 0; }

std::optional<design::Control> Pelmor::focusedControl() const {
  for (const design::ControlDesign& control : design::kControlsInTabOrder)
    if (Fl::focus() == &widget(control.control)) return control.control;
  return std::nullopt;
}

int Pelmor::handle(int event) {
  // Tab, with Shift or not, and no other modifier: the toolkit's own walks
  // its children's order; this one the design's.
  if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab && !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META))) {
    if (const std::optional<design::Control> from = focusedControl(); from) {
      passFocusOn(*from, (Fl::event_state() & FL_SHIFT) ? -1 : 1);
      return 1;
    }
  }
  return PlacedWindow::handle(event);
}

void Pelmor::passFocusOn(design::Control control, int step) {
  design::passFocus(control, step, [this](const design::ControlDesign& next) {
    Fl_Widget& candidate = widget(next.control);
    if (!design::takesFocus(next, candidate.active() != 0) || candidate.take_focus() == 0) return false;
    if (announcer_ != nullptr) announcer_->announceFocus(candidate);
    return true;
  });
}

void Pelmor::cmdDraw_Click() {
  if (commands_ != nullptr) commands_->press(design::Control::cmdDraw);
}

void Pelmor::cmdRestart_Click() {
  if (commands_ != nullptr) commands_->press(design::Control::cmdRestart);
}

void Pelmor::cmdQuit_Click() {
  if (commands_ != nullptr) commands_->press(design::Control::cmdQuit);
}

void Pelmor::clearField(ParameterField which) {
  Fl_Input& input = field(which);
  input.value("");
  if (announcer_ != nullptr) announcer_->announceText(input);
}

void Pelmor::blankPicture() {
  // The picture keeps no image: redrawing shows the blank background.
  PictureFrame_->redraw();
}

void Pelmor::focusControl(design::Control control) {
  Fl_Widget& focused = widget(control);
  focused.take_focus();
  if (announcer_ != nullptr) announcer_->announceFocus(focused);
}

void Pelmor::showWindow() {
  show();
  // Drawn now, not when the event pass is over: a Run queued behind this
  // Restart must paint its fill over the blank picture, not under it.
  Fl::flush();
}

void Pelmor::showFailure(const std::string& message) { showFailureDialog(*this, message, scale_, announcer_); }

void Pelmor::centreOnScreen() {
  const placement::Point centre = placement::centredOn(workAreaAround(x(), y(), w(), h()), w(), h());
  placeAt(centre.x, centre.y);
}
