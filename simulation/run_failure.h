#pragma once

#include <exception>
#include <optional>
#include <string>

#include "run_parameters.h"
#include "site.h"

// An arithmetic or range failure of a run. It ends the program: it is caught
// once, at the top, and reported to the user with what(), a message that says
// what happened, where, with which a and b, and which a and b keep a run going.
class RunFailure : public std::exception {
 public:
  enum class Kind {
    overflow,          // a result that does not fit a 16-bit cell, or |-32768|
    divisionByZero,    // the upper rule's denominator is exactly 0
    colourOutOfRange,  // a site whose magnitude exceeds 15 is painted
  };

  RunFailure(Kind kind, Site site, double value);

  Kind kind() const noexcept { return kind_; }
  Site site() const noexcept { return site_; }
  const std::optional<RunParameters>& parameters() const noexcept { return parameters_; }

  // The rules know only their own parameter; the run adds both before the
  // failure leaves it, so that the report can name them.
  void setParameters(const RunParameters& parameters);

  const char* what() const noexcept override { return message_.c_str(); }

 private:
  void composeMessage();
  std::string becauseOfInfiniteParameter() const;

  Kind kind_;
  Site site_;
  double value_;
  std::optional<RunParameters> parameters_;
  std::string message_;
};
