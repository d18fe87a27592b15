#include "number_reading.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Reading {
  std::string text;
  double expected;
};

void PrintTo(const Reading& reading, std::ostream* out) { *out << '"' << reading.text << '"'; }

class ReadNumberTest : public testing::TestWithParam<Reading> {};

TEST_P(ReadNumberTest, ReadsTheLeadingNumber) {
  const double value = readNumber(GetParam().text);
  EXPECT_EQ(value, GetParam().expected);
  EXPECT_EQ(std::signbit(value), std::signbit(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadNumberTest,
    testing::Values(
        // No number at all reads 0.
        Reading{"", 0.0}, Reading{"   ", 0.0}, Reading{"abc", 0.0}, Reading{"-", 0.0}, Reading{"+", 0.0},
        Reading{".", 0.0}, Reading{"-.", 0.0}, Reading{"e5", 0.0}, Reading{"--1", 0.0}, Reading{"x3", 0.0},
        // Plain numbers, leading blanks skipped.
        Reading{"5", 5.0}, Reading{"3.8", 3.8}, Reading{"-1", -1.0}, Reading{"  \t 3.7", 3.7}, Reading{"+2", 2.0},
        Reading{".5", 0.5}, Reading{"5.", 5.0}, Reading{"-0", -0.0}, Reading{"007", 7.0}, Reading{"0.1", 0.1},
        // Reading stops at the first character that cannot continue it.
        Reading{"2,5", 2.0}, Reading{"3.5abc", 3.5}, Reading{"1.2.3", 1.2}, Reading{"4 5", 4.0}, Reading{"- 1", 0.0},
        Reading{"1-2", 1.0}, Reading{"0x10", 0.0}, Reading{"1\n2", 1.0},
        // Exponents; an e without digits is not part of the number.
        Reading{"1e3", 1000.0}, Reading{"2.5E-1", 0.25}, Reading{"1e+2", 100.0}, Reading{"1e", 1.0},
        Reading{"1e+", 1.0}, Reading{"1ex", 1.0}, Reading{"3.5e-", 3.5},
        // Beyond the range of a double: infinity; too small: zero.
        Reading{"1e309", kInfinity}, Reading{"-1e309", -kInfinity}, Reading{"1e99999999999999999999", kInfinity},
        Reading{"1e-400", 0.0}, Reading{"-1e-400", -0.0}, Reading{"0e99999", 0.0},
        Reading{"0.000000000000000000000000000000000000000001e-300", 0.0},
        Reading{"1" + std::string(400, '0'), kInfinity}, Reading{"0." + std::string(400, '0') + "1", 0.0},
        Reading{"0." + std::string(400, '0') + "1e420", 1e19},
        Reading{std::string(10000, '1') + "e-9999", 1.1111111111111111}));

TEST(ReadNumber, IgnoresTheProcessLocale) {
  // A locale with a decimal comma, where installed; the reading must not move.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) == nullptr) continue;
    EXPECT_EQ(readNumber("2,5"), 2.0) << name;
    EXPECT_EQ(readNumber("2.5"), 2.5) << name;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ReadNumber, NeverReadsPastTheView) {
  const std::string text = "12345";
  EXPECT_EQ(readNumber(std::string_view(text).substr(0, 2)), 12.0);
  EXPECT_EQ(readNumber(std::string_view("1e5", 2)), 1.0);
}

TEST(ToSinglePrecision, RoundsOnceAndOverflowsToInfinity) {
  EXPECT_EQ(toSinglePrecision(0.1), 0.1F);
  EXPECT_EQ(toSinglePrecision(33.1), 33.1F);
  EXPECT_EQ(toSinglePrecision(3.4028234663852886e38), std::numeric_limits<float>::max());
  EXPECT_EQ(toSinglePrecision(0x1.fffffefffffffp+127), std::numeric_limits<float>::max());
  EXPECT_EQ(toSinglePrecision(0x1.ffffffp+127), std::numeric_limits<float>::infinity());
  EXPECT_EQ(toSinglePrecision(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(toSinglePrecision(-1e39), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(toSinglePrecision(kInfinity), std::numeric_limits<float>::infinity());
  EXPECT_EQ(toSinglePrecision(1e-50), 0.0F);
}

}  // namespace
