#include "decimal_text.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Read back with the one reader every platform shares (number_reading.cpp).
#include "fast_float.h"

namespace {

// printf's text with the period as its decimal separator, whatever the
// locale's is.
std::string printed(const char* format, int precision, double value) {
  std::array<char, 64> text{};
  const int length = std::snprintf(text.data(), text.size(), format, precision, value);
  std::string result(text.data(), static_cast<std::size_t>(length));
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '.' && point[0] != '\0') {
    const std::size_t at = result.find(point[0]);
    if (at != std::string::npos) result[at] = '.';
  }
  return result;
}

// The shortest correctly rounded digits that read back to `value` in Real's
// precision, as "d.ddde+X" text from printf.
template <typename Real>
std::string shortestScientific(Real value) {
  constexpr int kMostDigits = std::numeric_limits<Real>::max_digits10;
  std::string text;
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    text = printed("%.*e", digits - 1, static_cast<double>(value));
    Real back{};
    fast_float::from_chars(text.data(), text.data() + text.size(), back);
    if (back == value) break;
  }
  return text;
}

// std::to_chars' choice between the two forms of the same digits.
std::string shorterForm(const std::string& scientific) {
  const std::size_t e = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  const int exponent = std::atoi(scientific.c_str() + e + 1);

  std::string fixed;
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  if (negative) fixed.insert(0, "-");
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace

std::string shortestText(double value) { return shorterForm(shortestScientific(value)); }

std::string shortestText(float value) { return shorterForm(shortestScientific(value)); }

std::string significantText(double value, int digits) { return printed("%.*g", digits, value); }
