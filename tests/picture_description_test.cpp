// The picture in words, from small patterns of colours on a lattice whose
// shares are known.

#include "picture_description.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A lattice whose halves are painted by two functions of the site.
using Colouring = std::function<int(int x, int y)>;

struct Described {
  const char* what;
  Colouring lower;  // rows 200..400
  Colouring upper;  // rows 0..199
  RunParameters parameters;
  const char* expected;
};

// 401 columns: the first `n` of them in one colour, the rest in another.
Colouring columns(int n, int first, int rest) {
  return [=](int x, int) { return x < n ? first : rest; };
}

Colouring all(int colour) {
  return [=](int, int) { return colour; };
}

void PrintTo(const Described& described, std::ostream* out) { *out << described.what; }

class DescribeLatticeTest : public testing::TestWithParam<Described> {};

TEST_P(DescribeLatticeTest, CountsTheColoursOfEachHalfAndSaysTheLargestShares) {
  const Described& c = GetParam();
  Lattice lattice;
  for (int x = 0; x <= Lattice::kLastIndex; ++x)
    for (int y = 0; y <= Lattice::kLastIndex; ++y)
      lattice[x][y] = static_cast<std::int16_t>(inUpperRegion(y) ? c.upper(x, y) : c.lower(x, y));
  EXPECT_EQ(describeLattice(lattice, c.parameters), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DescribeLatticeTest,
    testing::Values(
        Described{"one colour each, said in the singular", all(8), all(0), {2.0, 2.0F},
                  "Lower half, a = 2: 1 colour, grey 100 %. Upper half, b = 2: 1 colour, black 100 %."},
        Described{"a and b as read, in their own precision", all(0), all(0), {3.7, 0.1F},
                  "Lower half, a = 3.7: 1 colour, black 100 %. Upper half, b = 0.1: 1 colour, black 100 %."},
        Described{"a negative site counts as the colour of its magnitude", all(-3), all(3), {-1.0, -2.5F},
                  "Lower half, a = -1: 1 colour, cyan 100 %. Upper half, b = -2.5: 1 colour, cyan 100 %."},
        // 100 of 401 columns: 24.9 % rounds down, 301: 75.06 % to 75.
        Described{"whole percents", columns(100, 15, 9), columns(301, 1, 14), {3.8, 1.0F},
                  "Lower half, a = 3.8: 2 colours, light blue 75 %, bright white 25 %. "
                  "Upper half, b = 1: 2 colours, blue 75 %, light yellow 25 %."},
        // Columns 0..400 by x % 4 in the lower half (101, 100, 100, 100 of
        // them), the even ones by x % 2 in the upper half (201 and 200).
        Described{"ties go to the colour first in the palette; only three shares are said",
                  [](int x, int) { return 15 - x % 4; }, [](int x, int) { return 10 + x % 2; }, {3.0, 33.0F},
                  "Lower half, a = 3: 4 colours, bright white 25 %, light red 25 %, light magenta 25 %. "
                  "Upper half, b = 33: 2 colours, light green 50 %, light cyan 50 %."},
        // Rows of the lower half: 200 black, 201..400 by y % 16 (black in 13
        // of them, 400 among them, the others in 12 or 13): the border row
        // is counted. Each share is rounded on its own.
        Described{"every row of each half, border rows included",
                  [](int, int y) { return y == 200 ? 0 : y % 16; }, [](int, int y) { return y == 0 ? 7 : 6; },
                  {1.5, 4.0F},
                  "Lower half, a = 1.5: 16 colours, black 7 %, light blue 6 %, light green 6 %. "
                  "Upper half, b = 4: 2 colours, yellow 100 %, light grey 1 %."}));

TEST(DescribePictureTest, BeforeAnyRunThePictureIsBlank) {
  EXPECT_EQ(describePicture(PictureShows::nothing, nullptr, nullptr),
            "Blank: no run has started. Type a and b, then press Run.");
}

TEST(DescribePictureTest, AfterRestartItSaysThatThePictureFillsInAgain) {
  Lattice lattice;
  const RunParameters parameters{3.7, 2.0F};
  const std::string halves = describeLattice(lattice, parameters);
  EXPECT_EQ(describePicture(PictureShows::wholeRun, &lattice, &parameters), halves);
  EXPECT_EQ(describePicture(PictureShows::sitesPickedSinceRestart, &lattice, &parameters),
            "Restarted: the picture fills in again as the running run picks its sites. " + halves);
}

}  // namespace
