// The Win32 window's WindowOps on a real display (Wine's, in the tests),
// without driving the program: each colour index paints its own palette
// entry, exactly, at its site, so that two entries swapped cannot pass.

#include <gtest/gtest.h>
#include <windows.h>

#include "main_window.h"
#include "palette.h"
#include "win32_window_ops.h"

namespace {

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

TEST(Win32WindowOpsTest, EachColourIndexPaintsItsOwnPaletteEntryAtItsSite) {
  MainWindow window(GetModuleHandleW(nullptr));
  showAndSettle(window);
  Win32WindowOps ops(window);
  for (int colour = 0; colour < kPaletteSize; ++colour) ops.plotSite(colour * 20, 396 - colour, colour);
  GdiFlush();

  RECT interior{};
  GetClientRect(window.picture().handle(), &interior);
  const int scale = interior.right / 397;  // the interior shows 397 x 397 sites at every scale
  ASSERT_GE(scale, 1);
  HDC context = GetDC(window.picture().handle());
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    const Rgb& shade = kPalette[static_cast<std::size_t>(colour)];
    const COLORREF painted = GetPixel(context, colour * 20 * scale, (396 - colour) * scale);
    EXPECT_EQ(painted, RGB(shade.red, shade.green, shade.blue))
        << "colour " << colour << " painted as " << std::hex << painted;
  }
  ReleaseDC(window.picture().handle(), context);
}

}  // namespace
