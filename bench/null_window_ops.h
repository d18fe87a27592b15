#pragma once

#include <string>

#include "window_ops.h"

// Window operations that do nothing: the loop's speed without any window.
class NullOps : public WindowOps {
 public:
  std::string readParameterText(ParameterField) override { return ""; }
  void setButtonEnabled(Button, bool) override {}
  void pumpEvents() override {}

 protected:
  void paintSite(int, int, ColourIndex) override {}
};
