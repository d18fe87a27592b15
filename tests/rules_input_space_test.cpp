// Both rules over every cell value and a table of parameters, far outside
// the ranges that keep a run going: each call either stores a value or
// raises the failure its arithmetic calls for, and touches nothing else.
// Under the sanitizer build this also shows there is no undefined behaviour.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "lattice.h"
#include "run_failure.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const double kParameters[] = {0.0, 3.8,  3.9,  33.0,  33.1,      -1.0,       -3.0, -16.0,
                              1e6, -1e6, 1e30, -1e30, kInfinity, -kInfinity, kNaN};

// What a rule must do with v, the result of its formula in double: store the
// nearest 16-bit integer, ties to even, or fail with an overflow.
std::optional<int> expectedStore(long double v) {
  if (std::isnan(v) || v >= 32767.5L || v < -32768.5L) return std::nullopt;
  const long double lower = std::floor(v);
  const long double fraction = v - lower;
  long double rounded = fraction > 0.5L ? lower + 1 : lower;
  if (fraction == 0.5L) rounded = std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
  return static_cast<int>(rounded);
}

class RulesInputSpaceTest : public testing::TestWithParam<double> {};

TEST_P(RulesInputSpaceTest, LowerRuleStoresOrOverflowsForEveryCellValue) {
  const double a = GetParam();
  Lattice lattice;
  for (int c = -32768; c <= 32767; ++c) {
    lattice[100][300] = static_cast<std::int16_t>(c);
    lattice[101][300] = lattice[99][300] = lattice[100][301] = lattice[100][299] = 7;
    const double cd = c;
    const double v = (a * cd) * (1.0 - cd / 16.0);  // in double, as the rule computes it
    const auto expected = expectedStore(v);
    try {
      applyLowerRule(lattice, 100, 300, a);
      ASSERT_TRUE(expected.has_value()) << "a=" << a << " c=" << c << " stored " << lattice[100][300];
      ASSERT_EQ(lattice[100][300], *expected) << "a=" << a << " c=" << c;
      ASSERT_EQ(lattice[101][300], *expected);
      ASSERT_EQ(lattice[100][299], *expected);
    } catch (const RunFailure& failure) {
      ASSERT_FALSE(expected.has_value()) << "a=" << a << " c=" << c;
      ASSERT_EQ(failure.kind(), RunFailure::Kind::overflow);
      ASSERT_EQ(lattice[100][300], c) << "a failed rule must not write";
      ASSERT_EQ(lattice[101][300], 7);
    }
  }
}

TEST_P(RulesInputSpaceTest, UpperRuleStoresOverflowsOrDividesByZeroForEveryCellValue) {
  const float b = static_cast<float>(GetParam());
  const double bd = b;
  Lattice lattice;
  for (int c = -32768; c <= 32767; ++c) {
    lattice[100][300] = static_cast<std::int16_t>(c);
    lattice[100][100] = 7;
    const double cd = c;
    const double d = 1.0 + bd * (cd / 16.0);
    try {
      applyUpperRule(lattice, 100, 100, b);
      ASSERT_NE(d, 0.0) << "b=" << b << " c=" << c;
      const auto expected = expectedStore(bd * cd / d);
      ASSERT_TRUE(expected.has_value()) << "b=" << b << " c=" << c;
      ASSERT_EQ(lattice[100][100], *expected) << "b=" << b << " c=" << c;
    } catch (const RunFailure& failure) {
      if (d == 0.0) {
        ASSERT_EQ(failure.kind(), RunFailure::Kind::divisionByZero) << "b=" << b << " c=" << c;
      } else {
        ASSERT_EQ(failure.kind(), RunFailure::Kind::overflow) << "b=" << b << " c=" << c;
        ASSERT_FALSE(expectedStore(bd * cd / d).has_value());
      }
      ASSERT_EQ(lattice[100][100], 7) << "a failed rule must not write";
    }
    ASSERT_EQ(lattice[100][300], c) << "the source is only read";
  }
}

INSTANTIATE_TEST_SUITE_P(Parameters, RulesInputSpaceTest, testing::ValuesIn(kParameters));

}  // namespace
