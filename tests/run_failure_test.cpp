#include "run_failure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

using testing::HasSubstr;

TEST(RunFailure, MessageSaysWhatWhereWithWhichParametersAndWhatKeepsARunGoing) {
  RunFailure failure(RunFailure::Kind::colourOutOfRange, {120, 42}, 16);
  failure.setParameters({3.7, 40.0F});
  const std::string message = failure.what();
  EXPECT_THAT(message, HasSubstr("The value 16 at site (120, 42) in the upper half"));
  EXPECT_THAT(message, HasSubstr("colours are 0 to 15"));
  EXPECT_THAT(message, HasSubstr("a = 3.7, b = 40"));
  EXPECT_THAT(message, HasSubstr("a from 0 to 3.8"));
  EXPECT_THAT(message, HasSubstr("33.0666"));
}

TEST(RunFailure, EachKindIsNamed) {
  EXPECT_THAT(RunFailure(RunFailure::Kind::overflow, {5, 300}, -1.5e7).what(),
              HasSubstr("-15000000 computed for site (5, 300) in the lower half (parameter a) does not fit a cell"));
  EXPECT_THAT(RunFailure(RunFailure::Kind::divisionByZero, {9, 9}, 8).what(),
              HasSubstr("Division by zero at site (9, 9)"));
  EXPECT_THAT(RunFailure(RunFailure::Kind::overflow, {1, 1}, std::numeric_limits<double>::quiet_NaN()).what(),
              HasSubstr("The calculation for site (1, 1) in the upper half (parameter b) gave no number."));
}

TEST(RunFailure, InfiniteBIsExplained) {
  RunFailure failure(RunFailure::Kind::overflow, {1, 1}, std::numeric_limits<double>::quiet_NaN());
  failure.setParameters({0.0, std::numeric_limits<float>::infinity()});
  EXPECT_THAT(failure.what(), HasSubstr("gave no number, because b is infinite."));
  EXPECT_THAT(failure.what(), HasSubstr("b = +infinity"));
  EXPECT_THAT(failure.what(), HasSubstr("beyond the single-precision range"));
}

TEST(RunFailure, InfiniteAIsExplainedForTheLowerHalfOnly) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  RunFailure lower(RunFailure::Kind::overflow, {1, 300}, std::numeric_limits<double>::quiet_NaN());
  lower.setParameters({-kInfinity, 2.0f});
  EXPECT_THAT(lower.what(), HasSubstr("gave no number, because a is infinite."));
  RunFailure upper(RunFailure::Kind::overflow, {1, 3}, std::numeric_limits<double>::quiet_NaN());
  upper.setParameters({-kInfinity, 2.0f});
  EXPECT_THAT(upper.what(), HasSubstr("gave no number."));
}

// The parameters as the user typed them: the shortest text that reads back to
// the same double (a) and the same float (b), never single-precision noise.
struct ShownParameters {
  RunParameters parameters;
  const char* shown;
};

void PrintTo(const ShownParameters& row, std::ostream* out) { *out << row.shown; }

class ParametersShownTest : public testing::TestWithParam<ShownParameters> {};

TEST_P(ParametersShownTest, AsTheShortestTextThatReadsBackToTheSameValue) {
  RunFailure failure(RunFailure::Kind::colourOutOfRange, {7, 7}, 16);
  failure.setParameters(GetParam().parameters);
  EXPECT_THAT(failure.what(), HasSubstr(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParametersShownTest,
    testing::Values(ShownParameters{{3.7, 40.1F}, "a = 3.7, b = 40.1."},
                    ShownParameters{{0.1, 0.3F}, "a = 0.1, b = 0.3."},
                    ShownParameters{{3.8, -16.0F}, "a = 3.8, b = -16."},
                    ShownParameters{{1.0 / 3.0, 1.0F / 3.0F}, "a = 0.3333333333333333, b = 0.33333334."},
                    ShownParameters{{-1e6, 2.5e-8F}, "a = -1e+06, b = 2.5e-08."},
                    ShownParameters{{123456789.125, 16777216.0F}, "a = 123456789.125, b = 16777216."},
                    ShownParameters{{-0.0, 33.1F}, "a = -0, b = 33.1."},
                    ShownParameters{{0.0, std::numeric_limits<float>::infinity()}, "a = 0, b = +infinity."}));

// The half a failure names is the rule's own: row 199 is the last of b's
// rows, row 200 the first of a's.
struct NamedHalf {
  Site site;
  const char* half;
};

void PrintTo(const NamedHalf& row, std::ostream* out) { *out << "row " << row.site.y; }

class HalfNamedTest : public testing::TestWithParam<NamedHalf> {};

TEST_P(HalfNamedTest, ByTheRowsEachRuleUpdates) {
  EXPECT_THAT(RunFailure(RunFailure::Kind::colourOutOfRange, GetParam().site, 16).what(), HasSubstr(GetParam().half));
}

INSTANTIATE_TEST_SUITE_P(Rows, HalfNamedTest,
                         testing::Values(NamedHalf{{1, 1}, "in the upper half (parameter b)"},
                                         NamedHalf{{399, 199}, "in the upper half (parameter b)"},
                                         NamedHalf{{1, 200}, "in the lower half (parameter a)"},
                                         NamedHalf{{399, 399}, "in the lower half (parameter a)"}));

}  // namespace
