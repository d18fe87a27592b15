#include "decimal_text.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Read back with the one reader every platform shares (number_reading.cpp).
#include "fast_float.h"

namespace {

// printf's text with the period as its decimal separator, whatever the
// locale's is.
// The text is as long as it needs to be: a whole number's fixed form has up
// to 309 digits.
std::string printed(const char* format, int precision, double value) {
  const int length = std::snprintf(nullptr, 0, format, precision, value);
  if (length <= 0) return {};
  std::string result(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(result.data(), result.size(), format, precision, value);
  result.resize(static_cast<std::size_t>(length));
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '.' && point[0] != '\0') {
    const std::size_t at = result.find(point[0]);
    if (at != std::string::npos) result[at] = '.';
  }
  return result;
}

// "d.ddde+X" text, its last digit one higher (carried as far as needed).
std::string oneDigitUp(const std::string& scientific) {
  const bool negative = scientific[0] == '-';
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  int exponent = std::atoi(scientific.c_str() + e + 1);
  std::size_t at = digits.size();
  while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
  if (at == 0) {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
  } else {
    ++digits[at - 1];
  }
  std::array<char, 16> exponentText{};
  std::snprintf(exponentText.data(), exponentText.size(), "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  std::string result = negative ? "-" : "";
  result += digits.substr(0, 1);
  if (digits.size() > 1) {
    result += '.';
    result += digits.substr(1);
  }
  return result + exponentText.data();
}

template <typename Real>
bool readsBack(const std::string& text, Real value) {
  Real back{};
  fast_float::from_chars(text.data(), text.data() + text.size(), back);
  return back == value;
}

// The shortest digits that read back to `value` in Real's precision, and of
// those the nearest to it, as "d.ddde+X" text: printf's correctly rounded
// digits, or, where the value is a power of two and the gap below it half
// the gap above, the digits just above them.
template <typename Real>
std::string shortestScientific(Real value) {
  constexpr int kMostDigits = std::numeric_limits<Real>::max_digits10;
  std::string text;
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    text = printed("%.*e", digits - 1, static_cast<double>(value));
    if (readsBack(text, value)) break;
    std::string above = oneDigitUp(text);
    if (readsBack(above, value)) return above;
  }
  return text;
}

// std::to_chars' choice between the two forms of the same digits. The fixed
// form of a whole number is exact, as printf's "%.0f" is: its digits past
// the shortest are the value's own, not zeros.
std::string shorterForm(double value, const std::string& scientific) {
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
    fixed = printed("%.*f", 0, std::fabs(value));
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  }
  if (negative) fixed.insert(fixed.begin(), '-');
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

// The infinities and NaN as std::to_chars writes them; NaN keeps its sign.
template <typename Real>
std::string shortestTextOf(Real value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return shorterForm(value, shortestScientific(value));
}

}  // namespace

std::string shortestText(double value) { return shortestTextOf(value); }

std::string shortestText(float value) { return shortestTextOf(value); }

std::string significantText(double value, int digits) { return printed("%.*g", digits, value); }
