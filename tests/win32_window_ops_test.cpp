// The Win32 window's WindowOps on a real display (Wine's, in the tests),
// without driving the program: each colour index paints, at its site, the
// shade that this test's own table of the palette gives it, so that an entry
// of the program's palette that is wrong or in the wrong place is seen.

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "main_window.h"
#include "remembering_window_ops.h"
#include "simulation_run.h"
#include "win32_window_ops.h"

namespace {

// The standard 16-colour text-mode palette, in attribute order, written here
// once rather than taken from the program.
constexpr std::array<COLORREF, 16> kShades = {
    RGB(0, 0, 0),     RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),  RGB(128, 0, 0), RGB(128, 0, 128),
    RGB(128, 128, 0), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 255),    RGB(0, 255, 0), RGB(0, 255, 255),
    RGB(255, 0, 0),   RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(255, 255, 255)};

// Dispatches messages until the window is shown and its picture owes no
// repaint, which would otherwise wipe what a test paints; a bounded number
// of passes, so that a window that never settles fails the checks instead of
// hanging.
void showAndSettle(MainWindow& window) {
  window.showWindow();
  for (int pass = 0; pass < 2000; ++pass) {
    Win32WindowOps::dispatchPending(window);
    if (IsWindowVisible(window.handle()) && !GetUpdateRect(window.picture().handle(), nullptr, FALSE)) return;
    Sleep(1);
  }
}

// The scale of the picture: its interior shows 397 x 397 sites at every scale.
int pictureScale(MainWindow& window) {
  RECT interior{};
  GetClientRect(window.picture().handle(), &interior);
  return interior.right / 397;
}

// The picture's client area as the system shows it, copied once into
// 32-bit pixels, top row first.
class PictureCopy {
 public:
  explicit PictureCopy(HWND picture) {
    RECT client{};
    GetClientRect(picture, &client);
    width_ = client.right;
    height_ = client.bottom;
    HDC source = GetDC(picture);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* words = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(words, words + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(picture, source);
  }

  // The pixel at (x, y) as a COLORREF.
  COLORREF at(int x, int y) const {
    const std::uint32_t word =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    return RGB((word >> 16) & 0xff, (word >> 8) & 0xff, word & 0xff);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

TEST(Win32WindowOpsTest, EachColourIndexPaintsItsOwnShadeAtItsSite) {
  MainWindow window(GetModuleHandleW(nullptr));
  showAndSettle(window);
  Win32WindowOps ops(window);
  for (int colour = 0; colour < 16; ++colour) ops.plotSite(colour * 20, 396 - colour, colour);
  GdiFlush();

  const int scale = pictureScale(window);
  ASSERT_GE(scale, 1);
  HDC context = GetDC(window.picture().handle());
  for (int colour = 0; colour < 16; ++colour) {
    const COLORREF painted = GetPixel(context, colour * 20 * scale, (396 - colour) * scale);
    EXPECT_EQ(painted, kShades[static_cast<std::size_t>(colour)])
        << "colour " << colour << " painted as " << std::hex << painted;
  }
  ReleaseDC(window.picture().handle(), context);
}

TEST(Win32WindowOpsTest, ARunsFillShowsEverySiteInTheShadeOfItsColour) {
  MainWindow window(GetModuleHandleW(nullptr));
  showAndSettle(window);
  Win32WindowOps ops(window);
  RememberingWindowOps remembering(ops);
  RandomSource random = RandomSource::withFixedSeed(20261213);
  const SimulationRun run(remembering, random);  // fills the lattice, painting every site
  GdiFlush();

  const int scale = pictureScale(window);
  ASSERT_GE(scale, 1);
  const PictureCopy picture(window.picture().handle());
  std::array<int, 16> seen{};
  int wrong = 0;
  for (int x = 0; x < 397; ++x) {
    for (int y = 0; y < 397; ++y) {
      const int colour = remembering.colourAt(x, y);
      ASSERT_GE(colour, 0) << "the fill left site " << x << "," << y << " unpainted";
      ++seen[static_cast<std::size_t>(colour)];
      const COLORREF shown = picture.at(x * scale, y * scale);
      if (shown != kShades[static_cast<std::size_t>(colour)] && ++wrong <= 5)
        ADD_FAILURE() << "site " << x << "," << y << " of colour " << colour << " shows " << std::hex << shown;
    }
  }
  EXPECT_EQ(wrong, 0);
  for (int colour = 0; colour < 16; ++colour) EXPECT_GT(seen[static_cast<std::size_t>(colour)], 0) << colour;
}

}  // namespace
