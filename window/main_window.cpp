#include "main_window.h"

#include <FL/Fl.H>

#include <cstdlib>

#include "layout.h"
#include "palette.h"

namespace {

constexpr int kLabelFontSize = 9;

template <typename Widget>
Widget* place(const layout::Rect& rect, const char* caption = nullptr) {
  return new Widget(rect.x(), rect.y(), rect.w(), rect.h(), caption);
}

Fl_Box* placeLabel(const layout::Rect& rect, const char* caption) {
  auto* label = place<Fl_Box>(rect, caption);
  // Top-aligned, so that the first line stands level with its field; the
  // long caption of a wraps onto a second line, as its taller box allows.
  label->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  label->labelsize(kLabelFontSize);
  return label;
}

// Escape would close an FLTK window through its callback; only Quit and the
// window manager's close control end this program.
void onWindowCallback(Fl_Widget*, void*) {
  if (Fl::event() == FL_CLOSE) std::exit(0);
}

}  // namespace

Pelmor::Pelmor()
    : Fl_Window(layout::pixels(layout::kClientWidth), layout::pixels(layout::kClientHeight), "Form1") {
  color(fl_rgb_color(kWindowBackground.red, kWindowBackground.green, kWindowBackground.blue));
  callback(onWindowCallback);
  xclass("Pelmor");  // lets desktops match the window to its desktop entry

  // Children in tab order.
  PictureFrame_ = new PictureFrame(layout::kPictureFrame.x(), layout::kPictureFrame.y(),
                                   layout::kPictureFrame.w(), layout::kPictureFrame.h());
  cmdDraw = place<Fl_Button>(layout::kCmdDraw, "Run");
  Text1 = place<Fl_Input>(layout::kText1);
  Text2 = place<Fl_Input>(layout::kText2);
  Label1 = placeLabel(layout::kLabel1, "Parameter a ? (=< 3.8) ");
  Label2 = placeLabel(layout::kLabel2, "Parameter b ?");
  cmdQuit = place<Fl_Button>(layout::kCmdQuit, "Quit");
  cmdRestart = place<Fl_Button>(layout::kCmdRestart, "Restart");
  end();

  cmdDraw->callback([](Fl_Widget*, void* self) { static_cast<Pelmor*>(self)->cmdDraw_Click(); }, this);
  cmdRestart->callback([](Fl_Widget*, void* self) { static_cast<Pelmor*>(self)->cmdRestart_Click(); },
                       this);
  cmdQuit->callback([](Fl_Widget*, void* self) { static_cast<Pelmor*>(self)->cmdQuit_Click(); }, this);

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
  if (runHandler_) runHandler_();
}

void Pelmor::cmdRestart_Click() {
  resetToCreationState();
  setButtonEnabled(Button::cmdQuit, true);
  show();
}

void Pelmor::cmdQuit_Click() { std::exit(0); }

void Pelmor::resetToCreationState() {
  Text1->value("");
  Text2->value("");
  setButtonEnabled(Button::cmdDraw, true);
  setButtonEnabled(Button::cmdQuit, false);
  setButtonEnabled(Button::cmdRestart, false);
  // The picture keeps no image: redrawing shows the blank background.
  PictureFrame_->redraw();
  centreOnScreen();
}

void Pelmor::centreOnScreen() {
  int screenX = 0;
  int screenY = 0;
  int screenW = 0;
  int screenH = 0;
  Fl::screen_xywh(screenX, screenY, screenW, screenH, 0);
  position(screenX + (screenW - w()) / 2, screenY + (screenH - h()) / 2);
}
