#include "display_scale.h"

#include <gtest/gtest.h>

#include <limits>

#include "layout.h"

namespace {

struct DpiCase {
  double dpi;
  int scale;
};

// Named by its values: the default names show the struct's bytes, padding
// included, which differ from one run to the next.
void PrintTo(const DpiCase& row, std::ostream* out) { *out << row.dpi << " dpi -> " << row.scale; }

class DisplayScaleTest : public testing::TestWithParam<DpiCase> {};

TEST_P(DisplayScaleTest, IsTheNearestWholeNumberWithHalvesRoundingDown) {
  EXPECT_EQ(scaleForDpi(GetParam().dpi), GetParam().scale) << GetParam().dpi << " dpi";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Densities, DisplayScaleTest,
                         testing::Values(DpiCase{96, 1}, DpiCase{72, 1}, DpiCase{120, 1}, DpiCase{144, 1},
                                         DpiCase{144.01, 2}, DpiCase{168, 2}, DpiCase{192, 2}, DpiCase{240, 2},
                                         DpiCase{240.5, 3}, DpiCase{288, 3}, DpiCase{384, 4}, DpiCase{47, 1},
                                         DpiCase{1, 1}, DpiCase{0, 1}, DpiCase{-192, 1}, DpiCase{kNaN, 1},
                                         DpiCase{1e9, kLargestScale}, DpiCase{kInfinity, kLargestScale}));

TEST(LayoutTest, EveryLengthGrowsWithTheScale) {
  EXPECT_EQ(layout::pixels(layout::kClientWidth, 2), 1334);
  EXPECT_EQ(layout::pixels(layout::kClientHeight, 2), 1128);
  EXPECT_EQ(layout::kCmdRestart.y(2), 432);
  EXPECT_EQ(layout::kPictureFrame.w(3), 1203);
  // The largest window still fits the 16-bit coordinates of a window system.
  EXPECT_LT(layout::pixels(layout::kClientWidth, kLargestScale), 32767);
}

}  // namespace
