#include "number_reading.h"

#include <cmath>
#include <limits>

// One reader of decimal text for every platform, the browser's included,
// whose C++ library has no floating-point from_chars: fast_float rounds
// correctly however many digits there are, follows no locale, and gives
// +-infinity beyond the range of a double and (signed) zero below it.
#include "fast_float.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

  if (scan.peek() == 'e' || scan.peek() == 'E') {
    Scan exponentScan = scan;
    ++exponentScan.at;
    if (exponentScan.peek() == '+' || exponentScan.peek() == '-') ++exponentScan.at;
    if (exponentScan.skipDigits() > 0) scan = exponentScan;
  }

  // The accepted text, without its sign, is what the reader converts.
  double magnitude = 0.0;
  fast_float::from_chars(text.data() + mantissaStart, text.data() + scan.at, magnitude,
                         fast_float::chars_format::general);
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
