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
  // The border (row 0, column 0, column 400, row 400) is painted in colour
  // 13, which no case says: it is not counted.
  RunParameters parameters;
  const char* expected;
};

// The first `n` columns in one colour, the rest in another.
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
      lattice[x][y] =
          static_cast<std::int16_t>(x == 0 || y == 0 || x == Lattice::kLastIndex || y == Lattice::kLastIndex ? 13
                                    : inUpperRegion(y) ? c.upper(x, y)
                                                       : c.lower(x, y));
  EXPECT_EQ(describeLattice(lattice, c.parameters), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DescribeLatticeTest,
    testing::Values(Described{"one colour each, said in the singular",
                              all(8),
                              all(0),
                              {2.0, 2.0F},
                              "Lower half, a = 2: 1 colour, grey 100 %. Upper half, b = 2: 1 colour, black 100 %."},
                    Described{
                        "a and b as read, in their own precision",
                        all(0),
                        all(0),
                        {3.7, 0.1F},
                        "Lower half, a = 3.7: 1 colour, black 100 %. Upper half, b = 0.1: 1 colour, black 100 %."},
                    Described{"a negative site counts as the colour of its magnitude",
                              all(-3),
                              all(3),
                              {-1.0, -2.5F},
                              "Lower half, a = -1: 1 colour, cyan 100 %. Upper half, b = -2.5: 1 colour, cyan 100 %."},
                    // Columns 1..399: 1..100 are 25.06 % and round down, 101..399 74.94 % up.
                    Described{"whole percents",
                              columns(101, 15, 9),
                              columns(101, 1, 14),
                              {3.8, 1.0F},
                              "Lower half, a = 3.8: 2 colours, light blue 75 %, bright white 25 %. "
                              "Upper half, b = 1: 2 colours, light yellow 75 %, blue 25 %."},
                    // Columns 1..399 by x % 4 in the lower half (100, 100, 100 and 99 of
                    // them), by x % 2 in the upper half (200 and 199).
                    Described{"ties go to the colour first in the palette; only three shares are said",
                              [](int x, int) { return 12 + x % 4; },
                              [](int x, int) { return 11 - x % 2; },
                              {3.0, 33.0F},
                              "Lower half, a = 3: 4 colours, light magenta 25 %, light yellow 25 %, bright white 25 %. "
                              "Upper half, b = 33: 2 colours, light green 50 %, light cyan 50 %."},
                    // Rows 200..399 by y % 16 in the lower half: 13 rows for colours 8
                    // to 15, 12 for 0 to 7; each share is rounded on its own. One site
                    // in the upper half, row 1, column 1.
                    Described{"each half's rows, and each share rounded on its own",
                              [](int, int y) { return y % 16; },
                              [](int x, int y) { return x == 1 && y == 1 ? 7 : 6; },
                              {1.5, 4.0F},
                              "Lower half, a = 1.5: 16 colours, grey 7 %, light blue 7 %, light green 7 %. "
                              "Upper half, b = 4: 2 colours, yellow 100 %, light grey 0 %."}));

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
