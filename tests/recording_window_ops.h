#pragma once

#include <functional>
#include <string>
#include <vector>

#include "window_ops.h"

// A WindowOps that records every call in order, for tests of the run.
class RecordingWindowOps : public WindowOps {
 public:
  enum class Call { read, enable, plot, pump };
  struct Record {
    Call call;
    int x = 0;  // plot: x; enable: the button; read: the field
    int y = 0;  // plot: y; enable: 1 when enabled
    int colour = 0;
  };

  std::string text1;
  std::string text2;
  std::vector<Record> records;
  // Called inside each pumpEvents, after it is recorded; the place where a
  // test clicks a button or stops the endless loop by throwing.
  std::function<void(int pumpNumber)> onPump;
  int pumps = 0;

  std::string readParameterText(ParameterField field) override {
    records.push_back({Call::read, static_cast<int>(field)});
    return field == ParameterField::Text1 ? text1 : text2;
  }
  void setButtonEnabled(Button button, bool enabled) override {
    records.push_back({Call::enable, static_cast<int>(button), enabled ? 1 : 0});
  }
  void pumpEvents() override {
    records.push_back({Call::pump});
    ++pumps;
    if (onPump) onPump(pumps);
  }

 protected:
  void paintSite(int x, int y, ColourIndex colour) override { records.push_back({Call::plot, x, y, colour}); }
};

// Thrown by a test's onPump to leave the endless loop.
struct StopLoop {};
