#include "lattice.h"

#include <cmath>

#include "colour_index.h"
#include "run_failure.h"

namespace {

[[noreturn, gnu::cold]] void throwFailure(RunFailure::Kind kind, Site site, double value) {
  throw RunFailure(kind, site, value);
}

}  // namespace

[[noreturn]] void throwColourOutOfRange(int index, Site site) {
  throwFailure(RunFailure::Kind::colourOutOfRange, site, index);
}

std::int16_t roundHalfEven(double v, Site site) {
  // Written so that NaN fails the test too: converting it is undefined.
  if (!(v >= -32768.5 && v < 32767.5)) [[unlikely]]
    throwFailure(RunFailure::Kind::overflow, site, v);
  // The default floating-point rounding mode is to nearest, ties to even,
  // and the program never changes it.
  return static_cast<std::int16_t>(std::nearbyint(v));
}

void applyUpperRule(Lattice& lattice, int x, int y, float b) {
  const double bd = b;
  const double c = lattice[x][y + Lattice::kRegionOffset];
  const double p = bd * c;
  const double q = c / 16.0;
  const double d = 1.0 + bd * q;
  if (d == 0.0) [[unlikely]]
    throwFailure(RunFailure::Kind::divisionByZero, {x, y}, c);
  const double v = p / d;
  lattice[x][y] = roundHalfEven(v, {x, y});
}

void applyLowerRule(Lattice& lattice, int x, int y, double a) {
  const double c = lattice[x][y];
  const double p = a * c;
  const double s = 1.0 - c / 16.0;
  const double v = p * s;
  const std::int16_t n = roundHalfEven(v, {x, y});
  lattice[x][y] = n;
  lattice[x + 1][y] = n;
  lattice[x - 1][y] = n;
  lattice[x][y + 1] = n;
  lattice[x][y - 1] = n;
}

int siteMagnitude(const Lattice& lattice, int x, int y) {
  const int value = lattice[x][y];
  if (value == -32768) [[unlikely]]
    throwFailure(RunFailure::Kind::overflow, {x, y}, -static_cast<double>(value));
  return value < 0 ? -value : value;
}
