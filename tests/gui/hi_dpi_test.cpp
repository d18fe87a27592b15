// The program on a 192-dpi desktop (Xft.dpi, on a 1600 x 1200 screen):
// everything twice its size.

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

class HiDpiTest : public PelmorTest {
 protected:
  void SetUp() override {
    display.setDesktopResources("Xft.dpi:\t192\n");
    scale = 2;
    start();
  }
};

TEST_F(HiDpiTest, TheWindowAndItsControlsAreTwiceTheirSize) {
  const auto where = display.geometry(window);
  EXPECT_EQ(where.width, 1334);
  EXPECT_EQ(where.height, 1128);
  // The controls answer at twice their places: type into both fields and
  // press Run there.
  startRun("3.7", "2");
  EXPECT_FALSE(isEnabled(kRun));
  EXPECT_TRUE(hasText(kText1));
  EXPECT_TRUE(hasText(kText2));
}

TEST_F(HiDpiTest, EverySiteIsAUniformTwoByTwoSquareOfAPaletteColour) {
  startRun("3.7", "2");
  const Image picture = capture(kPictureInterior);  // 794 x 794: sites 0..396
  ASSERT_EQ(picture.width, 794);
  // One capture is one request, which the X server answers between two of
  // the program's: no site changes while it is read.
  for (int y = 0; y < picture.height; y += 2) {
    for (int x = 0; x < picture.width; x += 2) {
      const Rgb& site = picture.at(x, y);
      ASSERT_TRUE(isPaletteColour(site)) << "site " << x / 2 << "," << y / 2;
      ASSERT_EQ(picture.at(x + 1, y), site) << "site " << x / 2 << "," << y / 2;
      ASSERT_EQ(picture.at(x, y + 1), site) << "site " << x / 2 << "," << y / 2;
      ASSERT_EQ(picture.at(x + 1, y + 1), site) << "site " << x / 2 << "," << y / 2;
    }
  }
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(HiDpiTest, TheFailureMessageIsAsWideAsTheScaleMakesIt) {
  // A long report, which fills the widest message there is at any scale.
  typeInto(kText2, "1e39");
  click(kRun);
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  const auto box = display.geometry(message);
  // About 500 pixels at scale 1 (the 96-dpi suite holds it to at most 520):
  // wider than that here, as every other length is, and no wider than twice.
  EXPECT_GT(box.width, 520);
  EXPECT_LE(box.width, 2 * 520);
  display.pressKey(message, XK_Return);
  expectEndsWithStatus(1);
}

}  // namespace
