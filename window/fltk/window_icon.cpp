#include "window_icon.h"

#include <FL/Fl_PNG_Image.H>

#include <memory>
#include <vector>

#include "icon_images.h"

void setWindowIcon(Fl_Window& window) {
  std::vector<std::unique_ptr<Fl_PNG_Image>> images;
  std::vector<const Fl_RGB_Image*> usable;
  for (const IconImage& icon : iconImages()) {
    images.push_back(std::make_unique<Fl_PNG_Image>(nullptr, icon.png, static_cast<int>(icon.length)));
    // An image that failed to decode is left out rather than shown broken.
    if (images.back()->w() == icon.size && images.back()->h() == icon.size) usable.push_back(images.back().get());
  }
  // The window keeps copies of its own.
  window.icons(usable.data(), static_cast<int>(usable.size()));
}
