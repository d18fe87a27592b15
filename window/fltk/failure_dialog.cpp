#include "failure_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <utility>

#include "controls.h"
#include "font_size.h"
#include "placed_window.h"
#include "screen_area.h"

namespace {

// At scale 1, in pixels.
constexpr int kLargestWidth = 500;
constexpr int kMargin = 10;
constexpr int kIconSize = 50;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;

// Text wrapped to its width, drawn exactly as it was measured: one font, one
// width, one wrapping, and no '@' symbols, so that the height measured for
// the dialog is the height the text takes. (A label of the toolkit is drawn
// a few pixels narrower than its box, and wraps sooner than it measures.)
class WrappedText : public Fl_Widget {
 public:
  // The text is the widget's label too, never drawn as one, which is what
  // assistive technology reads.
  WrappedText(int x, int y, int width, int height, std::string text, int size)
      : Fl_Widget(x, y, width, height), text_(std::move(text)), size_(size) {
    label(text_.c_str());
    labeltype(FL_NO_LABEL);
  }

  static int heightFor(const std::string& text, int width, int size) {
    fl_font(kFont, size);
    int measuredWidth = width;
    int measuredHeight = 0;
    fl_measure(text.c_str(), measuredWidth, measuredHeight, 0);
    return measuredHeight;
  }

 protected:
  void draw() override {
    draw_box(FL_FLAT_BOX, color());
    fl_font(kFont, size_);
    fl_color(FL_FOREGROUND_COLOR);
    fl_draw(text_.c_str(), x(), y(), w(), h(), kAlign, nullptr, 0);
  }

 private:
  static constexpr Fl_Font kFont = FL_HELVETICA;
  static constexpr Fl_Align kAlign = FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP;

  std::string text_;
  int size_;
};

}  // namespace

void showFailureDialog(const Fl_Window& owner, const std::string& message, int scale, Announcer* announcer) {
  const placement::Area area = workAreaAround(owner.x(), owner.y(), owner.w(), owner.h());
  const int margin = kMargin * scale;
  const int icon = kIconSize * scale;
  const int width = std::min(kLargestWidth * scale, area.width);

  // The text's height once wrapped to the room beside the icon.
  const int textWidth = std::max(width - icon - 3 * margin, 1);
  const int textHeight = WrappedText::heightFor(message, textWidth, kFontSize * scale);
  const int buttonHeight = kButtonHeight * scale;
  const int height = std::min(std::max(textHeight, icon) + buttonHeight + 3 * margin, area.height);

  PlacedWindow dialog(width, height, design::kFailureTitle);
  auto* mark = new Fl_Box(margin, margin, icon, icon, "!");
  mark->box(FL_THIN_UP_BOX);
  mark->labelfont(FL_TIMES_BOLD);
  mark->labelsize(34 * scale);
  mark->color(FL_WHITE);
  mark->labelcolor(FL_BLUE);
  new WrappedText(icon + 2 * margin, margin, textWidth, height - buttonHeight - 3 * margin, message, kFontSize * scale);
  auto* close = new Fl_Return_Button(width - margin - kButtonWidth * scale, height - margin - buttonHeight,
                                     kButtonWidth * scale, buttonHeight, "Close");
  close->labelsize(kFontSize * scale);
  close->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
  dialog.end();
  // Escape and the window manager's close reach the window's own callback,
  // which hides it.
  dialog.set_modal();

  const placement::Point over =
      placement::centredOver({owner.x(), owner.y(), owner.w(), owner.h()}, area, width, height);
  dialog.placeAt(over.x, over.y);
  dialog.show();
  close->take_focus();
  if (announcer != nullptr) announcer->announceFocus(*close);
  while (dialog.shown()) Fl::wait();
  if (announcer != nullptr) announcer->announceState(dialog);
}
