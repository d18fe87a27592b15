#pragma once

#include <string_view>

// Reads the leading number of a parameter field's text. Never fails: a text
// that does not begin with a number, the empty text included, reads 0.
//
// Grammar, after any leading blanks (spaces and tabs):
//   number   = [sign] mantissa [exponent]
//   sign     = "+" | "-"
//   mantissa = digits ["." [digits]] | "." digits
//   exponent = ("e" | "E") [sign] digits
// The period is the decimal separator whatever the locale. Reading stops at
// the first character that cannot continue the number, so "2,5" reads 2 and
// "3.5abc" reads 3.5; an "e" not followed by digits (after an optional sign)
// is not part of the number, so "1e" and "1e+" read 1. The value is the
// double nearest to the decimal text; beyond the range of a double it reads
// as +-infinity, too small to be told from zero it reads as (signed) zero.
double readNumber(std::string_view text);

// The double nearest-rounded to single precision; beyond the single-precision
// range it becomes +-infinity.
float toSinglePrecision(double value);
