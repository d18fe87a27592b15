#include "picture_pixels.h"

#include <array>
#include <cstring>

#include "palette.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba rgba(Rgb colour) { return {colour.red, colour.green, colour.blue, 255}; }

constexpr std::array<Rgba, kPaletteSize> kShades = [] {
  std::array<Rgba, kPaletteSize> shades{};
  for (std::size_t i = 0; i < shades.size(); ++i) shades[i] = rgba(kPalette[i]);
  return shades;
}();

}  // namespace

PicturePixels::PicturePixels(int sites, int scale)
    : scale_(scale), side_(sites * scale), pixels_(static_cast<std::size_t>(side_) * side_ * 4) {
  clear();
}

void PicturePixels::paint(int x, int y, ColourIndex colour) {
  const Rgba& shade = kShades[colour];
  for (int row = y * scale_; row < (y + 1) * scale_; ++row) {
    std::uint8_t* pixel = &pixels_[(static_cast<std::size_t>(row) * side_ + x * scale_) * 4];
    for (int column = 0; column < scale_; ++column, pixel += 4) std::memcpy(pixel, shade.data(), 4);
  }
}

void PicturePixels::clear() {
  const Rgba background = rgba(kWindowBackground);
  for (std::size_t at = 0; at < pixels_.size(); at += 4) std::memcpy(&pixels_[at], background.data(), 4);
}
