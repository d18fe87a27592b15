// The window's icon as X window managers read it (_NET_WM_ICON), on the
// usual test display.

#include <X11/Xatom.h>

#include <set>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

class WindowIconTest : public PelmorTest {};

TEST_F(WindowIconTest, HoldsTheProgramsIconInTheSizesWindowManagersUse) {
  const Atom icon = XInternAtom(display.raw(), "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display.raw(), window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                               &remaining, &data),
            Success);
  ASSERT_NE(data, nullptr) << "no _NET_WM_ICON";
  std::set<long> sizes;
  const auto* values = reinterpret_cast<const long*>(data);
  bool coloured = false;
  for (unsigned long i = 0; i + 2 <= count;) {
    const long width = values[i];
    const long height = values[i + 1];
    ASSERT_EQ(width, height);
    ASSERT_LE(i + 2 + static_cast<unsigned long>(width * height), count);
    sizes.insert(width);
    for (long pixel = 0; pixel < width * height; ++pixel) {
      const auto argb = static_cast<unsigned long>(values[i + 2 + static_cast<unsigned long>(pixel)]);
      if (((argb >> 16) & 0xff) != (argb & 0xff)) coloured = true;
    }
    i += 2 + static_cast<unsigned long>(width * height);
  }
  XFree(data);
  for (const long size : {16L, 32L, 48L, 64L, 128L}) EXPECT_TRUE(sizes.count(size)) << size << " pixels";
  EXPECT_TRUE(coloured) << "the icon shows the palette, not a blank square";
}

}  // namespace
