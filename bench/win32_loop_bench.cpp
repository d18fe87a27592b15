// Measures the run's loop in the Windows program, under Wine on this
// machine: (w-a) with window operations that do nothing, (w-b) in the real
// Win32 window, (w-d) in the real window with every pending message
// dispatched after every site. Prints table rows of medians, for
// bench/run.sh to put beside the Linux program's.

#include <windows.h>

#include <chrono>
#include <cstdio>

#include "main_window.h"
#include "null_window_ops.h"
#include "simulation_run.h"
#include "timed_run.h"
#include "win32_window_ops.h"

// GDI batches calls; the fill is on screen once the batch is flushed.
void bench::settlePainting() { GdiFlush(); }

namespace {

// The naive baseline: every pending message dispatched after every site.
class PumpEverySiteOps : public Win32WindowOps {
 public:
  using Win32WindowOps::Win32WindowOps;
  void pumpEvents() override { dispatchPending(window_); }
};

template <typename Ops, typename... Args>
double medianStepsPerSecond(long steps, RandomSource& random, Args&... args) {
  return bench::median(bench::stepsPerSecond(bench::measure<Ops>(steps, random, args...)));
}

}  // namespace

int main() {
  auto random = RandomSource::withFixedSeed(12345);
  const double core = medianStepsPerSecond<NullOps>(20'000'000, random);

  MainWindow window(GetModuleHandleW(nullptr));
  window.showWindow();
  const auto shown = bench::Clock::now();
  while (bench::Clock::now() - shown < std::chrono::milliseconds(500)) Win32WindowOps::dispatchPending(window);

  const double real = medianStepsPerSecond<Win32WindowOps>(10'000'000, random, window);
  const double naive = medianStepsPerSecond<PumpEverySiteOps>(200'000, random, window);

  std::printf("| (w-a) core loop, Windows program (mingw) under Wine | %.2f M steps/s |\n", core / 1e6);
  std::printf("| (w-b) Win32 window loop under Wine | %.2f M steps/s |\n", real / 1e6);
  std::printf("| (w-c) ratio w-b/w-a | %.2f |\n", real / core);
  std::printf("| (w-d) Win32 window, messages dispatched after every site | %.3f M steps/s |\n", naive / 1e6);
  std::printf("| ratio w-b/w-d | %.0f |\n", real / naive);
  return 0;
}
