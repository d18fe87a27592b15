// Decimal text of numbers, the same on every platform: a table that every
// build checks, and, where the C++ library has floating-point to_chars, a
// comparison with it over many random values.

#include "decimal_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

struct Shortest {
  double value;
  std::string text;
};

void PrintTo(const Shortest& shortest, std::ostream* out) { *out << shortest.text; }

class ShortestDoubleTest : public testing::TestWithParam<Shortest> {};

TEST_P(ShortestDoubleTest, IsTheShortestTextThatReadsBackInTheShorterForm) {
  EXPECT_EQ(shortestText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShortestDoubleTest,
    testing::Values(Shortest{0.0, "0"}, Shortest{-0.0, "-0"}, Shortest{3.8, "3.8"}, Shortest{-1e6, "-1e+06"},
                    Shortest{1000.0, "1000"}, Shortest{123456.0, "123456"}, Shortest{0.1, "0.1"},
                    Shortest{0.001, "0.001"}, Shortest{0.0001, "1e-04"}, Shortest{6367626240.0, "6367626240"}, Shortest{1e21, "1e+21"}, Shortest{1e-05, "1e-05"},
                    Shortest{1.5e-7, "1.5e-07"}, Shortest{1e300, "1e+300"}, Shortest{0.1 + 0.2, "0.30000000000000004"},
                    Shortest{5e-324, "5e-324"}, Shortest{1.7976931348623157e308, "1.7976931348623157e+308"},
                    Shortest{33.06666666666667, "33.06666666666667"}, Shortest{-2.5, "-2.5"}));

TEST(DecimalText, FloatsInTheirOwnPrecision) {
  EXPECT_EQ(shortestText(40.1F), "40.1");
  EXPECT_EQ(shortestText(2.0F), "2");
  EXPECT_EQ(shortestText(-16.0F), "-16");
  EXPECT_EQ(shortestText(3.4028235e38F), "3.4028235e+38");
  EXPECT_EQ(shortestText(1e-45F), "1e-45");
}

TEST(DecimalText, SignificantDigitsAsPrintfGives) {
  EXPECT_EQ(significantText(-3937500.0, 10), "-3937500");
  EXPECT_EQ(significantText(1.0 / 3.0, 10), "0.3333333333");
  EXPECT_EQ(significantText(1e20, 10), "1e+20");
  EXPECT_EQ(significantText(32767.5, 10), "32767.5");
}

TEST(DecimalText, ThePeriodWhateverTheLocale) {
  // A locale with a decimal comma, where the machine has one.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma here";
  EXPECT_EQ(shortestText(2.5), "2.5");
  EXPECT_EQ(significantText(0.25, 10), "0.25");
  std::setlocale(LC_NUMERIC, previous.c_str());
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <typename Real>
std::string toChars(Real value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(DecimalText, AgreesWithToCharsOnEveryPowerOfTwo) {
  // Where the gap below a value is half the gap above, the one place a
  // correctly rounded shortest text can differ from the shortest that reads back.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double value = std::ldexp(1.0, exponent);
    ASSERT_EQ(shortestText(value), toChars(value)) << exponent;
  }
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float value = std::ldexp(1.0F, exponent);
    ASSERT_EQ(shortestText(value), toChars(value)) << exponent;
  }
}

TEST(DecimalText, AgreesWithToCharsOnRandomBitPatterns) {
  std::mt19937_64 random(12345);
  for (int i = 0; i < 200'000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) {
      ASSERT_EQ(shortestText(value), toChars(value)) << std::hexfloat << value;
    }
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(single)) {
      ASSERT_EQ(shortestText(single), toChars(single)) << std::hexfloat << single;
    }
  }
}
#endif

}  // namespace
