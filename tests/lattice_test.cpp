#include "lattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "run_failure.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

RunFailure::Kind failureKindOf(auto&& action) {
  try {
    action();
  } catch (const RunFailure& failure) {
    return failure.kind();
  }
  ADD_FAILURE() << "no RunFailure";
  return RunFailure::Kind::overflow;
}

TEST(Lattice, IsAllZeroWhenCreated) {
  const Lattice lattice;
  for (int x = 0; x < Lattice::kExtent; ++x)
    for (int y = 0; y < Lattice::kExtent; ++y) ASSERT_EQ(lattice[x][y], 0) << x << "," << y;
}

TEST(Lattice, IndexesColumnThenRow) {
  Lattice lattice;
  lattice[3][7] = 5;
  EXPECT_EQ(lattice[3][7], 5);
  EXPECT_EQ(lattice[7][3], 0);
}

TEST(FillValue, IsFloorOfSixteenR) {
  EXPECT_EQ(fillValue(0.0), 0);
  EXPECT_EQ(fillValue(0.0624999), 0);
  EXPECT_EQ(fillValue(0.0625), 1);
  EXPECT_EQ(fillValue(0.5), 8);
  EXPECT_EQ(fillValue(std::nextafter(1.0, 0.0)), 15);
}

struct Rounding {
  double v;
  int expected;
};

// Named by its values: the default names show the struct's bytes, padding
// included, which differ from one run to the next.
void PrintTo(const Rounding& row, std::ostream* out) { *out << row.v << " -> " << row.expected; }

class RoundHalfEvenTest : public testing::TestWithParam<Rounding> {};

TEST_P(RoundHalfEvenTest, GoesToNearestTiesToEven) {
  EXPECT_EQ(roundHalfEven(GetParam().v), GetParam().expected) << GetParam().v;
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         testing::Values(Rounding{2.5, 2}, Rounding{3.5, 4}, Rounding{6.5, 6}, Rounding{-2.5, -2},
                                         Rounding{-3.5, -4}, Rounding{0.5, 0}, Rounding{1.5, 2}, Rounding{2.4999, 2},
                                         Rounding{2.5001, 3}, Rounding{-0.4, 0}, Rounding{15.2, 15},
                                         Rounding{32767.4999, 32767}, Rounding{-32768.5, -32768},
                                         Rounding{-32767.5, -32768}));

// Where rounding by adding one half and taking the floor, or rounding ties
// away from zero, goes wrong; and the last values below the upper limit.
// Values near 2^52, where a double has no fraction left, never get here:
// they are outside the 16-bit range and fail first.
INSTANTIATE_TEST_SUITE_P(EdgeValues, RoundHalfEvenTest,
                         testing::Values(Rounding{-0.5, 0}, Rounding{-1.5, -2}, Rounding{0.49999999999999994, 0},
                                         Rounding{-0.49999999999999994, 0}, Rounding{32766.5, 32766},
                                         Rounding{32767.499999999996, 32767}, Rounding{-32768.49999999999, -32768},
                                         Rounding{4.5, 4}, Rounding{5.5, 6}));

class RoundHalfEvenOverflowTest : public testing::TestWithParam<double> {};

TEST_P(RoundHalfEvenOverflowTest, IsAnOverflowFailureAtTheSite) {
  try {
    roundHalfEven(GetParam(), {4, 9});
    FAIL() << "no failure for " << GetParam();
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind(), RunFailure::Kind::overflow);
    EXPECT_EQ(failure.site(), (Site{4, 9}));
  }
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenOverflowTest,
                         testing::Values(32767.5, 40000.0, -32768.5000001, -1e30, kNaN, kInfinity, -kInfinity));

struct RuleCase {
  double parameter;
  int source;
  int expected;
};

std::vector<RuleCase> workedValues(double parameter, std::vector<int> results) {
  std::vector<RuleCase> cases;
  cases.reserve(results.size());
  for (int c = 0; c < static_cast<int>(results.size()); ++c) cases.push_back({parameter, c, results[c]});
  return cases;
}

class LowerRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(LowerRuleTest, StoresTheRoundedLogisticMapAndCopiesIt) {
  const auto [a, c, expected] = GetParam();
  Lattice lattice;
  lattice[100][300] = static_cast<std::int16_t>(c);
  applyLowerRule(lattice, 100, 300, a);
  EXPECT_EQ(lattice[100][300], expected) << "a=" << a << " c=" << c;
  EXPECT_EQ(lattice[101][300], expected);
  EXPECT_EQ(lattice[99][300], expected);
  EXPECT_EQ(lattice[100][301], expected);
  EXPECT_EQ(lattice[100][299], expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedValuesForA38, LowerRuleTest,
                         testing::ValuesIn(workedValues(3.8,
                                                        {0, 4, 7, 9, 11, 13, 14, 15, 15, 15, 14, 13, 11, 9, 7, 4})));

INSTANTIATE_TEST_SUITE_P(TiesAndLimits, LowerRuleTest,
                         testing::Values(RuleCase{0.625, 8, 2}, RuleCase{1.625, 8, 6}, RuleCase{2.5, 4, 8},
                                         RuleCase{3.9, 8, 16}, RuleCase{0.0, 9, 0}, RuleCase{-3.0, 8, -12},
                                         RuleCase{-3.0, -12, 63}));

class UpperRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(UpperRuleTest, StoresTheRoundedSaturatingMapOfTheSiteBelow) {
  const auto [b, c, expected] = GetParam();
  Lattice lattice;
  lattice[50][242] = static_cast<std::int16_t>(c);
  lattice[50][42] = 99;
  applyUpperRule(lattice, 50, 42, static_cast<float>(b));
  EXPECT_EQ(lattice[50][42], expected) << "b=" << b << " c=" << c;
  EXPECT_EQ(lattice[50][242], c);
}

INSTANTIATE_TEST_SUITE_P(WorkedValuesForB1, UpperRuleTest,
                         testing::ValuesIn(workedValues(1.0, {0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 8})));

INSTANTIATE_TEST_SUITE_P(Limits, UpperRuleTest,
                         testing::Values(RuleCase{33.0, 15, 15}, RuleCase{33.1, 15, 16}, RuleCase{0.0, 15, 0},
                                         RuleCase{40.0, 15, 16}, RuleCase{-2.0, 3, -10}, RuleCase{-2.0, 4, -16}));

TEST(UpperRule, ReadsTwoHundredRowsDownAtBothEndsOfTheRegion) {
  Lattice lattice;
  lattice[7][201] = 15;
  lattice[7][399] = 4;
  applyUpperRule(lattice, 7, 1, 1.0F);
  applyUpperRule(lattice, 7, 199, 1.0F);
  EXPECT_EQ(lattice[7][1], 8);
  EXPECT_EQ(lattice[7][199], 3);
}

TEST(UpperRule, DenominatorZeroIsDivisionByZero) {
  Lattice lattice;
  lattice[10][210] = 8;  // b * c = -16
  try {
    applyUpperRule(lattice, 10, 10, -2.0F);
    FAIL() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind(), RunFailure::Kind::divisionByZero);
    EXPECT_EQ(failure.site(), (Site{10, 10}));
  }
}

TEST(UpperRule, NaNFromInfiniteBIsAnOverflowNotUndefinedBehaviour) {
  Lattice lattice;  // c = 0: infinity * 0 is NaN
  EXPECT_EQ(failureKindOf([&] { applyUpperRule(lattice, 3, 3, std::numeric_limits<float>::infinity()); }),
            RunFailure::Kind::overflow);
  lattice[3][203] = 5;  // infinity / infinity is NaN too
  EXPECT_EQ(failureKindOf([&] { applyUpperRule(lattice, 3, 3, std::numeric_limits<float>::infinity()); }),
            RunFailure::Kind::overflow);
}

TEST(LowerRule, OverflowingResultIsAnOverflowFailure) {
  Lattice lattice;
  lattice[5][205] = 15;
  EXPECT_EQ(failureKindOf([&] { applyLowerRule(lattice, 5, 205, -1e6); }), RunFailure::Kind::overflow);
  EXPECT_EQ(failureKindOf([&] { applyLowerRule(lattice, 5, 205, kNaN); }), RunFailure::Kind::overflow);
}

TEST(LowerRule, ReachesTheBorderAndRow199ButNeverIndex401) {
  Lattice lattice;
  lattice[1][200] = 8;
  applyLowerRule(lattice, 1, 200, 3.8);
  EXPECT_EQ(lattice[0][200], 15);  // column 0
  EXPECT_EQ(lattice[1][199], 15);  // bottom row of the upper region
  lattice[399][399] = 8;
  applyLowerRule(lattice, 399, 399, 3.8);
  EXPECT_EQ(lattice[400][399], 15);  // column 400
  EXPECT_EQ(lattice[399][400], 15);  // row 400
  for (int i = 0; i < Lattice::kExtent; ++i) {
    EXPECT_EQ(lattice[401][i], 0);
    EXPECT_EQ(lattice[i][401], 0);
  }
}

TEST(SiteMagnitude, IsTheAbsoluteValueAndFailsOnlyForMinus32768) {
  Lattice lattice;
  lattice[2][2] = -7;
  lattice[3][3] = 32767;
  lattice[4][4] = -32768;
  EXPECT_EQ(siteMagnitude(lattice, 2, 2), 7);
  EXPECT_EQ(siteMagnitude(lattice, 3, 3), 32767);
  EXPECT_EQ(failureKindOf([&] { siteMagnitude(lattice, 4, 4); }), RunFailure::Kind::overflow);
}

}  // namespace
