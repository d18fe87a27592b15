// Measures the run's loop in the Windows program, under Wine on this
// machine: (w-a) with window operations that do nothing, (w-b) in the real
// Win32 window, (w-d) in the real window with every pending message
// dispatched after every site. Prints table rows of medians, for
// bench/run.sh to put beside the Linux program's.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "main_window.h"
#include "null_window_ops.h"
#include "simulation_run.h"
#include "win32_window_ops.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepetitions = 5;
struct StopLoop {};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Counts the loop's painted steps after the fill, and times them; ends the
// run by throwing once `steps` steps are done.
template <typename Ops>
class Timed : public Ops {
 public:
  template <typename... Args>
  explicit Timed(long steps, Args&... args) : Ops(args...), steps_(steps) {}

  std::string readParameterText(ParameterField field) override {
    return field == ParameterField::Text1 ? "3.7" : "2";
  }

  void pumpEvents() override {
    if (count_ == 0) {
      GdiFlush();
      loopStart_ = Clock::now();
    }
    Ops::pumpEvents();
    if (++count_ >= steps_) {
      stepsPerSecond = static_cast<double>(count_) / std::chrono::duration<double>(Clock::now() - loopStart_).count();
      throw StopLoop{};
    }
  }

  double stepsPerSecond = 0;

 private:
  long steps_;
  long count_ = 0;
  Clock::time_point loopStart_;
};

// The naive baseline: every pending message dispatched after every site.
class PumpEverySiteOps : public Win32WindowOps {
 public:
  using Win32WindowOps::Win32WindowOps;
  void pumpEvents() override { dispatchPending(window_); }
};

template <typename Ops, typename... Args>
double measure(long steps, RandomSource& random, Args&... args) {
  std::vector<double> results;
  for (int i = 0; i < kRepetitions; ++i) {
    Timed<Ops> ops(steps, args...);
    RunDriver driver(ops, random);
    try {
      driver.startRun();
    } catch (const StopLoop&) {
    }
    results.push_back(ops.stepsPerSecond);
  }
  return median(results);
}

}  // namespace

int main() {
  auto random = RandomSource::withFixedSeed(12345);
  const double core = measure<NullOps>(20'000'000, random);

  MainWindow window(GetModuleHandleW(nullptr));
  window.showWindow();
  const auto shown = Clock::now();
  while (Clock::now() - shown < std::chrono::milliseconds(500)) Win32WindowOps::dispatchPending(window);

  const double real = measure<Win32WindowOps>(10'000'000, random, window);
  const double naive = measure<PumpEverySiteOps>(200'000, random, window);

  std::printf("| (w-a) core loop, Windows program (mingw) under Wine | %.2f M steps/s |\n", core / 1e6);
  std::printf("| (w-b) Win32 window loop under Wine | %.2f M steps/s |\n", real / 1e6);
  std::printf("| (w-c) ratio w-b/w-a | %.2f |\n", real / core);
  std::printf("| (w-d) Win32 window, messages dispatched after every site | %.3f M steps/s |\n", naive / 1e6);
  std::printf("| ratio w-b/w-d | %.0f |\n", real / naive);
  return 0;
}
