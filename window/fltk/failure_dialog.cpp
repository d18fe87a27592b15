#include "failure_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "controls.h"
#include "screen_area.h"

namespace {

// At scale 1, in pixels.
constexpr int kLargestWidth = 500;
constexpr int kMargin = 10;
constexpr int kIconSize = 50;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;
constexpr int kFontSize = 14;

}  // namespace

void showFailureDialog(const Fl_Window& owner, const std::string& message, int scale) {
  const ScreenArea area = workAreaAround(owner.x(), owner.y(), owner.w(), owner.h());
  const int margin = kMargin * scale;
  const int icon = kIconSize * scale;
  const int width = std::min(kLargestWidth * scale, area.width);

  // The text's height once wrapped to the room beside the icon.
  const int textWidth = std::max(width - icon - 3 * margin, 1);
  fl_font(FL_HELVETICA, kFontSize * scale);
  int measuredWidth = textWidth;
  int measuredHeight = 0;
  fl_measure(message.c_str(), measuredWidth, measuredHeight, 0);
  const int buttonHeight = kButtonHeight * scale;
  const int height =
      std::min(std::max(measuredHeight, icon) + buttonHeight + 3 * margin, area.height);

  Fl_Window dialog(width, height, design::kFailureTitle);
  auto* mark = new Fl_Box(margin, margin, icon, icon, "!");
  mark->box(FL_THIN_UP_BOX);
  mark->labelfont(FL_TIMES_BOLD);
  mark->labelsize(34 * scale);
  mark->color(FL_WHITE);
  mark->labelcolor(FL_BLUE);
  auto* text = new Fl_Box(icon + 2 * margin, margin, textWidth, height - buttonHeight - 3 * margin);
  text->copy_label(message.c_str());
  text->labelsize(kFontSize * scale);
  text->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
  auto* close = new Fl_Return_Button(width - margin - kButtonWidth * scale, height - margin - buttonHeight,
                                     kButtonWidth * scale, buttonHeight, "Close");
  close->labelsize(kFontSize * scale);
  close->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
  dialog.end();
  // Escape and the window manager's close reach the window's own callback,
  // which hides it.
  dialog.set_modal();

  const int overX = owner.x() + (owner.w() - width) / 2;
  const int overY = owner.y() + (owner.h() - height) / 2;
  dialog.position(std::clamp(overX, area.x, std::max(area.x, area.x + area.width - width)),
                  std::clamp(overY, area.y, std::max(area.y, area.y + area.height - height)));
  dialog.show();
  close->take_focus();
  while (dialog.shown()) Fl::wait();
}
