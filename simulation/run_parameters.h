#pragma once

// The two parameters of a run, fixed for its whole life.
struct RunParameters {
  double a = 0.0;  // growth parameter of the lower (logistic) rule, at most 3.8
  float b = 0.0F;  // parameter of the upper (saturating) rule, single precision
};
