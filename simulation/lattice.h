#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "run_failure.h"
#include "site.h"

// The whole state of a simulation: 402 x 402 signed 16-bit cells indexed
// lattice[x][y], x the column and y the row, all 0 when created. Indices
// 0..400 are used; index 401 in either direction is never read or written.
// Row 0 and column 0 are the top and left border, column 400 and row 400 the
// right and bottom border; rows 1..199 form the upper region, rows 200..399
// the lower region. A lattice belongs to one run and is never copied.
class Lattice {
 public:
  static constexpr int kExtent = 402;     // declared size in each direction
  static constexpr int kLastIndex = 400;  // largest index in use
  static constexpr int kFirstLowerRow = 200;
  static constexpr int kRegionOffset = 200;  // the upper rule reads 200 rows down

  using Column = std::array<std::int16_t, kExtent>;

  Lattice() : cells_(std::make_unique<std::array<Column, kExtent>>()) {}
  Lattice(const Lattice&) = delete;
  Lattice& operator=(const Lattice&) = delete;

  Column& operator[](int x) { return (*cells_)[static_cast<std::size_t>(x)]; }
  const Column& operator[](int x) const { return (*cells_)[static_cast<std::size_t>(x)]; }

 private:
  std::unique_ptr<std::array<Column, kExtent>> cells_;
};

// Whether row y lies in the upper region, the one the upper rule updates;
// the rows from kFirstLowerRow down follow the lower rule.
inline bool inUpperRegion(int y) { return y < Lattice::kFirstLowerRow; }

// The initial value of a site for a random r with 0 <= r < 1: floor(r * 16).
inline std::int16_t fillValue(double r) { return static_cast<std::int16_t>(r * 16.0); }

// One of the rules runs in every step of the loop, so they are defined here,
// where the loop can inline them; only their failures leave the line.
[[noreturn, gnu::cold]] void throwRunFailure(RunFailure::Kind kind, Site site, double value);

// The nearest 16-bit integer to v, ties to the even one. v >= 32767.5,
// v < -32768.5, NaN and the infinities are an overflow RunFailure at `site`.
inline std::int16_t roundHalfEven(double v, Site site = {}) {
  // Written so that NaN fails the test too: converting it is undefined.
  if (!(v >= -32768.5 && v < 32767.5)) [[unlikely]]
    throwRunFailure(RunFailure::Kind::overflow, site, v);
  // Adding 1.5 * 2^52 leaves no bits for a fraction, so the sum is v rounded
  // to an integer in the current mode, which is to nearest, ties to even:
  // the program never changes it. 1.5 * 2^52 is even, so the tie goes to
  // the even v. Exact for |v| < 2^51, which the test above ensures; two
  // additions, where nearbyint is a library call and rint a branch and a
  // sign fix-up at the baseline instruction set.
  constexpr double kNoFraction = 0x1.8p52;
  return static_cast<std::int16_t>((v + kNoFraction) - kNoFraction);
}

// Upper region, 1 <= x <= 399 and 1 <= y <= 199: L[x][y] becomes the
// saturating map b*c / (1 + b*c/16) of c = L[x][y + 200], in double precision
// with b at its single-precision value. Writes that one cell and returns its
// new value. May throw an overflow or division-by-zero RunFailure.
inline std::int16_t applyUpperRule(Lattice& lattice, int x, int y, float b) {
  const double bd = b;
  const double c = lattice[x][y + Lattice::kRegionOffset];
  const double p = bd * c;
  const double q = c / 16.0;
  const double d = 1.0 + bd * q;
  if (d == 0.0) [[unlikely]]
    throwRunFailure(RunFailure::Kind::divisionByZero, {x, y}, c);
  const double v = p / d;
  const std::int16_t n = roundHalfEven(v, {x, y});
  lattice[x][y] = n;
  return n;
}

// Lower region, 1 <= x <= 399 and 200 <= y <= 399: L[x][y] becomes the
// logistic map a*c*(1 - c/16) of c = L[x][y], and the new value is copied to
// (x+1, y), (x-1, y), (x, y+1), (x, y-1), in that order; returns the new
// value. May throw an overflow RunFailure.
inline std::int16_t applyLowerRule(Lattice& lattice, int x, int y, double a) {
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
  return n;
}

// The magnitude |value| under which `site`, just updated to `value`, is
// painted; |-32768| is an overflow RunFailure. Whether it names a colour is
// checked when painted.
inline int siteMagnitude(std::int16_t value, Site site) {
  if (value == -32768) [[unlikely]]
    throwRunFailure(RunFailure::Kind::overflow, site, -static_cast<double>(value));
  return value < 0 ? -value : value;
}

// The same for the value L[x][y] holds.
inline int siteMagnitude(const Lattice& lattice, int x, int y) { return siteMagnitude(lattice[x][y], {x, y}); }
