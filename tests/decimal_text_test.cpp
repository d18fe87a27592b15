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
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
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
                    Shortest{0.001, "0.001"}, Shortest{0.0001, "1e-04"}, Shortest{6367626240.0, "6367626240"},
                    Shortest{1e21, "1e+21"}, Shortest{1e-05, "1e-05"}, Shortest{1.5e-7, "1.5e-07"},
                    Shortest{1e300, "1e+300"}, Shortest{0.1 + 0.2, "0.30000000000000004"}, Shortest{5e-324, "5e-324"},
                    Shortest{1.7976931348623157e308, "1.7976931348623157e+308"},
                    Shortest{33.06666666666667, "33.06666666666667"}, Shortest{-2.5, "-2.5"},
                    // A power of two whose gap below is half the gap above:
                    // the digits one above printf's are the nearest that read back.
                    Shortest{0x1p-1017, "7.120236347223045e-307"}, Shortest{-0x1p-957, "-8.209073602596753e-289"},
                    // A whole number's fixed form is exact past its shortest digits.
                    Shortest{0x1p55, "36028797018963968"}, Shortest{-0x1p69, "-590295810358705651712"},
                    // Fixed on a tie in length, on both sides of the point.
                    Shortest{10000.0, "10000"}, Shortest{0x1p-13, "0.0001220703125"},
                    Shortest{std::numeric_limits<double>::infinity(), "inf"},
                    Shortest{-std::numeric_limits<double>::infinity(), "-inf"},
                    Shortest{std::numeric_limits<double>::quiet_NaN(), "nan"},
                    Shortest{-std::numeric_limits<double>::quiet_NaN(), "-nan"}));

TEST(DecimalText, FloatsInTheirOwnPrecision) {
  EXPECT_EQ(shortestText(40.1F), "40.1");
  EXPECT_EQ(shortestText(2.0F), "2");
  EXPECT_EQ(shortestText(-16.0F), "-16");
  EXPECT_EQ(shortestText(3.4028235e38F), "3.4028235e+38");
  EXPECT_EQ(shortestText(1e-45F), "1e-45");
  EXPECT_EQ(shortestText(0x1p-96F), "1.2621775e-29");
  EXPECT_EQ(shortestText(0x1p27F), "134217728");
  EXPECT_EQ(shortestText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(shortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(DecimalText, SignificantDigitsAsPrintfGives) {
  EXPECT_EQ(significantText(-3937500.0, 10), "-3937500");
  EXPECT_EQ(significantText(1.0 / 3.0, 10), "0.3333333333");
  EXPECT_EQ(significantText(1e20, 10), "1e+20");
  EXPECT_EQ(significantText(32767.5, 10), "32767.5");
}

#if defined(__GLIBC__)
// A locale with a decimal comma, compiled from the C library's locale sources
// into a temporary folder for as long as the test runs, so that the test does
// not depend on the locales a machine happens to have generated.
class CommaLocale {
 public:
  CommaLocale() {
    std::string folder = (std::filesystem::temp_directory_path() / "pelmor-locale-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return;
    folder_ = folder;
    const std::string command = "localedef --quiet -i de_DE -f UTF-8 '" + folder_ + "/de_DE.UTF-8'";
    if (std::system(command.c_str()) != 0) return;
    if (const char* previous = std::getenv("LOCPATH")) previousPath_ = previous;
    setenv("LOCPATH", folder_.c_str(), 1);
    compiled_ = true;
  }
  ~CommaLocale() {
    if (compiled_) {
      if (previousPath_) setenv("LOCPATH", previousPath_->c_str(), 1);
      else unsetenv("LOCPATH");
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool compiled() const { return compiled_; }
  static constexpr const char* kName = "de_DE.UTF-8";

 private:
  std::string folder_;
  std::optional<std::string> previousPath_;
  bool compiled_ = false;
};

TEST(DecimalText, ThePeriodWhateverTheLocale) {
  const CommaLocale comma;
  ASSERT_TRUE(comma.compiled()) << "localedef could not compile de_DE.UTF-8 (Debian's package locales)";
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, CommaLocale::kName), nullptr);
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(shortestText(2.5), "2.5");
  EXPECT_EQ(shortestText(2.5F), "2.5");
  EXPECT_EQ(significantText(0.25, 10), "0.25");
  std::setlocale(LC_NUMERIC, previous.c_str());
}
#else
TEST(DecimalText, ThePeriodWhateverTheLocale) {
  // A locale with a decimal comma, where this platform's C library has one.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma here";
  EXPECT_EQ(shortestText(2.5), "2.5");
  EXPECT_EQ(significantText(0.25, 10), "0.25");
  std::setlocale(LC_NUMERIC, previous.c_str());
}
#endif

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
    ASSERT_EQ(shortestText(value), toChars(value)) << std::hexfloat << value;
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    ASSERT_EQ(shortestText(single), toChars(single)) << std::hexfloat << single;
  }
}
#endif

}  // namespace
