#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "window_ops.h"

// A window's WindowOps that also remembers the colour each site was last
// painted in (-1 for none), for tests that read the painted window back.
class RememberingWindowOps : public WindowOps {
 public:
  explicit RememberingWindowOps(WindowOps& real) : real_(real), colours_(std::size_t{kSites} * kSites, -1) {}

  std::string readParameterText(ParameterField field) override { return real_.readParameterText(field); }
  void setButtonEnabled(Button button, bool enabled) override { real_.setButtonEnabled(button, enabled); }
  void pumpEvents() override { real_.pumpEvents(); }
  int colourAt(int x, int y) const { return colours_[index(x, y)]; }

 protected:
  void paintSite(int x, int y, ColourIndex colour) override {
    colours_[index(x, y)] = colour;
    real_.plotSite(x, y, colour);
  }

 private:
  static constexpr int kSites = 401;  // along each side of the lattice
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(x) * kSites + static_cast<std::size_t>(y); }

  WindowOps& real_;
  std::vector<int> colours_;
};
