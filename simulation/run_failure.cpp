#include "run_failure.h"

#include <cmath>

#include "decimal_text.h"
#include "lattice.h"

namespace {

// A number as the message shows it, in the C locale's form; the infinities
// and NaN in words.
template <typename Real, typename Write>
std::string formatNumber(Real value, Write write) {
  if (std::isnan(value)) return "not a number";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  return write(value);
}

// A parameter as the user typed it: the shortest text that reads back to the
// same value in the parameter's own precision, so that b typed as 40.1 (the
// float nearest 40.1) shows as 40.1, not as the double that float widens to.
template <typename Real>
std::string parameterText(Real value) {
  return formatNumber(value, [](Real v) { return shortestText(v); });
}

// A computed value, to ten significant digits.
std::string valueText(double value) {
  return formatNumber(value, [](double v) { return significantText(v, 10); });
}

std::string whereText(Site site) { return "site (" + std::to_string(site.x) + ", " + std::to_string(site.y) + ")"; }

bool inUpperHalf(Site site) { return inUpperRegion(site.y); }

std::string regionText(Site site) {
  return inUpperHalf(site) ? " in the upper half (parameter b)" : " in the lower half (parameter a)";
}

}  // namespace

RunFailure::RunFailure(Kind kind, Site site, double value) : kind_(kind), site_(site), value_(value) {
  composeMessage();
}

void RunFailure::setParameters(const RunParameters& parameters) {
  parameters_ = parameters;
  composeMessage();
}

std::string RunFailure::becauseOfInfiniteParameter() const {
  if (!parameters_) return "";
  // Only an infinite parameter of the site's own rule makes it no number.
  if (inUpperHalf(site_)) return std::isinf(parameters_->b) ? ", because b is infinite" : "";
  return std::isinf(parameters_->a) ? ", because a is infinite" : "";
}

void RunFailure::composeMessage() {
  std::string what;
  switch (kind_) {
    case Kind::overflow:
      if (std::isnan(value_)) {
        what = "The calculation for " + whereText(site_) + regionText(site_) + " gave no number" +
               becauseOfInfiniteParameter() + ".";
      } else {
        what = "The value " + valueText(value_) + " computed for " + whereText(site_) + regionText(site_) +
               " does not fit a cell (-32768 to 32767).";
      }
      break;
    case Kind::divisionByZero:
      what = "Division by zero at " + whereText(site_) + regionText(site_) + ": b times the cell below came to -16.";
      break;
    case Kind::colourOutOfRange:
      what = "The value " + valueText(value_) + " at " + whereText(site_) + regionText(site_) +
             " has no colour (colours are 0 to 15).";
      break;
  }
  std::string message = "The run stopped. " + what;
  if (parameters_) {
    message += "\nParameters: a = " + parameterText(parameters_->a) + ", b = " + parameterText(parameters_->b) + ".";
    if (std::isinf(parameters_->b)) {
      message += "\nb is beyond the single-precision range (about 3.4e38) and reads as infinity.";
    }
  }
  message +=
      "\nA run goes on for ever with a from 0 to 3.8 (larger a is limited to 3.8) "
      "and b from 0 up to, but not including, 33.0666 (248/7.5).";
  message_ = std::move(message);
}
