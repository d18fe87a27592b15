// How the Windows program under Wine shows that its picture has the focus:
// on its edge alone. The picture keeps no image, so a focus shown by
// repainting its interior would wipe the run's sites until the run picked
// them again.

#include <string>
#include <vector>

#include "pelmor_test_fixture.h"

namespace pelmor {
namespace {

// The picture's sunken edge, two lines at scale 1: the top of its outer line
// and of its inner line (which ends a pixel short of the outer's right end).
constexpr Box kOuterTopLine{kPicture.x, kPicture.y, kPicture.width - 1, 1};
constexpr Box kInnerTopLine{kPicture.x + 1, kPicture.y + 1, kPicture.width - 3, 1};

class PictureFocusTest : public PelmorTest {
 protected:
  std::vector<Rgb> pixelsOf(const Box& box) const { return capture(box).pixels; }
};

TEST_F(PictureFocusTest, ShowsOnTheEdgeAloneAndLeavesEverySiteShown) {
  startRun("3.7", "2");
  // The fill has painted every site: no background is left in the picture.
  ASSERT_TRUE(allPaletteColours(kPictureInterior)) << "the fill left background";
  const std::vector<Rgb> outer = pixelsOf(kOuterTopLine);
  const std::vector<Rgb> inner = pixelsOf(kInnerTopLine);

  // From a, Shift+Tab passes Run, disabled while the run loops, to the picture.
  click(kText1);
  display.pressKey(window, XK_Tab, true);
  ASSERT_TRUE(waitUntil([&] { return pixelsOf(kInnerTopLine) != inner; })) << "no focus shown on the edge";
  EXPECT_EQ(pixelsOf(kOuterTopLine), outer) << "the outer line changed";
  EXPECT_TRUE(allPaletteColours(kPictureInterior)) << "the interior was repainted with the background";

  // Tab on, to a: the edge is as it was, the sites still all there.
  display.pressKey(window, XK_Tab);
  EXPECT_TRUE(waitUntil([&] { return pixelsOf(kInnerTopLine) == inner; })) << "the focus still shown";
  EXPECT_TRUE(allPaletteColours(kPictureInterior)) << "the interior was repainted with the background";
  click(kQuit);
  expectEndsWithStatus(0);
}

}  // namespace
}  // namespace pelmor
