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

}  // namespace
