#include "number_reading.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal exponents this large in magnitude are far outside the range of a
// double either way; stop counting there so that no count can overflow.
constexpr long kExponentCap = 1'000'000;

struct Scan {
  std::string_view text;
  std::size_t at = 0;

  bool atEnd() const { return at >= text.size(); }
  char peek() const { return atEnd() ? '\0' : text[at]; }
  std::size_t skipDigits() {
    const std::size_t start = at;
    while (!atEnd() && isDigit(text[at])) ++at;
    return at - start;
  }
};

// Where a number whose conversion fell out of range lies: the decimal
// exponent of its leading non-zero digit tells overflow from underflow.
bool isTooLarge(std::string_view mantissa, long exponent) {
  long leadingPosition = 0;  // exponent of the first non-zero digit
  const std::size_t point = mantissa.find('.');
  const std::size_t integerDigits = point == std::string_view::npos ? mantissa.size() : point;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    const char c = mantissa[i];
    if (c == '.' || c == '0') continue;
    leadingPosition = i < integerDigits ? static_cast<long>(integerDigits - i) - 1
                                        : -static_cast<long>(i - integerDigits);
    break;
  }
  return leadingPosition + exponent > 0;
}

}  // namespace

double readNumber(std::string_view text) {
  Scan scan{text};
  while (scan.peek() == ' ' || scan.peek() == '\t') ++scan.at;

  bool negative = false;
  if (scan.peek() == '+' || scan.peek() == '-') {
    negative = scan.peek() == '-';
    ++scan.at;
  }

  const std::size_t mantissaStart = scan.at;
  std::size_t digitCount = scan.skipDigits();
  if (scan.peek() == '.') {
    ++scan.at;
    digitCount += scan.skipDigits();
  }
  if (digitCount == 0) return 0.0;
  const std::size_t mantissaEnd = scan.at;

  long exponent = 0;
  if (scan.peek() == 'e' || scan.peek() == 'E') {
    Scan exponentScan = scan;
    ++exponentScan.at;
    bool exponentNegative = false;
    if (exponentScan.peek() == '+' || exponentScan.peek() == '-') {
      exponentNegative = exponentScan.peek() == '-';
      ++exponentScan.at;
    }
    if (isDigit(exponentScan.peek())) {
      while (isDigit(exponentScan.peek())) {
        exponent = std::min(kExponentCap, exponent * 10 + (exponentScan.peek() - '0'));
        ++exponentScan.at;
      }
      if (exponentNegative) exponent = -exponent;
      scan = exponentScan;
    }
  }

  // The accepted text, without its sign, is what from_chars reads: it follows
  // no locale and rounds correctly however many digits there are.
  const char* first = text.data() + mantissaStart;
  const char* last = text.data() + scan.at;
  double magnitude = 0.0;
  if (std::from_chars(first, last, magnitude, std::chars_format::general).ec ==
      std::errc::result_out_of_range) {
    const std::string_view mantissa(first, mantissaEnd - mantissaStart);
    magnitude = isTooLarge(mantissa, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -magnitude : magnitude;
}

float toSinglePrecision(double value) {
  // Halfway between the largest float and the next power of two rounds
  // (to even) upwards, out of range; from there on the value is infinite.
  constexpr double kOverflowThreshold = 0x1.ffffffp+127;
  if (std::fabs(value) >= kOverflowThreshold) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return value > 0 ? kInfinity : -kInfinity;
  }
  return static_cast<float>(value);
}
