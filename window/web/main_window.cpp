#include "main_window.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "described_picture.h"
#include "layout.h"
#include "page_bridge.h"

namespace {

using design::Control;

// Element ids: the design's names, in the order of design::Control.
constexpr std::array<const char*, design::kControlsInTabOrder.size()> kElementIds{
    "PictureFrame", "cmdDraw", "Text1", "Text2", "Label1", "Label2", "cmdQuit", "cmdRestart"};

int number(Control control) { return static_cast<int>(control); }

bool takesFocus(const design::ControlDesign& control) {
  return design::takesFocus(control, page_isEnabled(number(control.control)));
}

}  // namespace

WebWindow::WebWindow(int scale) : picture_(design::designOf(Control::PictureFrame).rect.w(), scale) {
  page_createWindow(design::kCaption, layout::pixels(layout::kClientWidth, scale),
                    layout::pixels(layout::kClientHeight, scale), scale);
  for (const design::ControlDesign& control : design::kControlsInTabOrder) {
    const layout::Rect& rect = control.rect;
    page_createControl(number(control.control), static_cast<int>(control.kind),
                       kElementIds[static_cast<std::size_t>(control.control)], control.caption, rect.x(scale),
                       rect.y(scale), rect.w(scale), rect.h(scale), control.enabledAtCreation);
  }
  // What assistive technology calls the fields and the picture, as the
  // design names them; buttons and labels are named by their text.
  for (const design::ControlDesign& control : design::kControlsInTabOrder) {
    if (control.kind == design::Kind::field)
      page_nameField(number(control.control), number(design::labelOf(control.control)));
  }
  page_namePicture(number(Control::PictureFrame), design::kPictureName);
  page_setPicture(picture_.data(), picture_.side(), picture_.changed());
  resetToCreationState();
}

void WebWindow::setCommands(Commands& commands) {
  commands_ = &commands;
  offerPictureDescription(commands);
}

std::string WebWindow::parameterText(ParameterField field) const {
  const std::unique_ptr<char, decltype(&std::free)> text(page_fieldText(number(design::controlOf(field))), &std::free);
  return text.get();
}

void WebWindow::handlePendingInput() {
  for (int input = page_takeInput(); input != kNoInput; input = page_takeInput()) handle(input);
}

void WebWindow::handle(int input) {
  switch (input) {
    case kInputClose:
      Commands::windowClosed();
    case kInputTab:
      moveFocus(1);
      return;
    case kInputShiftTab:
      moveFocus(-1);
      return;
    default:
      if (commands_ != nullptr) commands_->press(static_cast<Control>(input));
  }
}

void WebWindow::moveFocus(int step) {
  const int focused = page_focusedControl();
  std::optional<Control> from;
  for (const design::ControlDesign& control : design::kControlsInTabOrder)
    if (number(control.control) == focused) from = control.control;
  design::passFocus(from, step, [](const design::ControlDesign& next) {
    if (!takesFocus(next)) return false;
    page_focus(number(next.control));
    return true;
  });
}

void WebWindow::clearField(ParameterField field) { page_clearField(number(design::controlOf(field))); }

void WebWindow::blankPicture() { picture_.clear(); }

void WebWindow::focusControl(Control control) { page_focus(number(control)); }

void WebWindow::centreOnScreen() { page_centreWindow(); }

void WebWindow::setButtonEnabled(Button button, bool enabled) {
  const int control = number(design::controlOf(button));
  // A browser takes the focus from a button it disables and leaves it
  // nowhere: the focus moves on to the next control first, as on the
  // desktop, so that the keyboard goes on from there (from Run, to a).
  if (!enabled && page_focusedControl() == control) moveFocus(1);
  page_setEnabled(control, enabled);
}

bool WebWindow::buttonEnabled(Button button) const { return page_isEnabled(number(design::controlOf(button))); }

void WebWindow::showWindow() { page_centreWindow(); }

void WebWindow::showFailure(const std::string& message) { page_showFailure(design::kFailureTitle, message.c_str()); }
