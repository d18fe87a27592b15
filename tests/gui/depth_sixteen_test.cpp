// The program on a display of 16 bits a pixel: the nearest colours it
// shows.

#include <cmath>
#include <set>
#include <tuple>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

class DepthSixteenTest : public PelmorTest {};

TEST_F(DepthSixteenTest, EveryColourIsTheNearestTheDisplayShows) {
  ASSERT_EQ(DefaultDepth(display.raw(), DefaultScreen(display.raw())), 16) << "this suite needs depth 16";
  // What the driver reads back for the nearest 5-6-5 value of a shade.
  auto nearest = [](const Rgb& shade) {
    auto channel = [](int value, int largest) {
      const long level = std::lround(value * largest / 255.0);
      return static_cast<int>(level * 255 / largest);
    };
    return Rgb{channel(shade.red, 31), channel(shade.green, 63), channel(shade.blue, 31)};
  };
  std::set<std::tuple<int, int, int>> allowed;
  for (const Rgb& shade : kPalette) allowed.insert({nearest(shade).red, nearest(shade).green, nearest(shade).blue});
  ASSERT_EQ(allowed.size(), 16U);

  const Rgb background = nearest(kBackground);
  auto blankAround = [&](int x, int y) { return capture({x, y, 1, 1}).pixels.front() == background; };
  EXPECT_TRUE(blankAround(kPictureInterior.x + 5, kPictureInterior.y + 5)) << "the picture's background";
  EXPECT_TRUE(blankAround(10, 500)) << "the window's background";

  startRun("3.7", "2");
  for (const Rgb& pixel : capture(kPictureInterior).pixels)
    ASSERT_TRUE(allowed.count({pixel.red, pixel.green, pixel.blue}))
        << pixel.red << "," << pixel.green << "," << pixel.blue;
  click(kQuit);
  expectEndsWithStatus(0);
}

}  // namespace
