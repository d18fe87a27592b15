#include "run_failure.h"

#include <cmath>
#include <sstream>

namespace {

std::string formatNumber(double value) {
  if (std::isnan(value)) return "not a number";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(10);
  text << value;
  return text.str();
}

std::string whereText(Site site) {
  return "site (" + std::to_string(site.x) + ", " + std::to_string(site.y) + ")";
}

// Rows 1..199 follow b's rule, rows 200 and below a's.
bool inUpperHalf(Site site) { return site.y < 200; }

std::string regionText(Site site) {
  return inUpperHalf(site) ? " in the upper half (parameter b)" : " in the lower half (parameter a)";
}

}  // namespace

RunFailure::RunFailure(Kind kind, Site site, double value)
    : kind_(kind), site_(site), value_(value) {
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
        what = "The value " + formatNumber(value_) + " computed for " + whereText(site_) +
               regionText(site_) + " does not fit a cell (-32768 to 32767).";
      }
      break;
    case Kind::divisionByZero:
      what = "Division by zero at " + whereText(site_) + regionText(site_) +
             ": b times the cell below came to -16.";
      break;
    case Kind::colourOutOfRange:
      what = "The value " + formatNumber(value_) + " at " + whereText(site_) + regionText(site_) +
             " has no colour (colours are 0 to 15).";
      break;
  }
  std::string message = "The run stopped. " + what;
  if (parameters_) {
    message += "\nParameters: a = " + formatNumber(parameters_->a) +
               ", b = " + formatNumber(parameters_->b) + ".";
    if (std::isinf(parameters_->b)) {
      message += "\nb is beyond the single-precision range (about 3.4e38) and reads as infinity.";
    }
  }
  message +=
      "\nA run goes on for ever with a from 0 to 3.8 (larger a is limited to 3.8) "
      "and b from 0 up to, but not including, 33.0666 (248/7.5).";
  message_ = std::move(message);
}
