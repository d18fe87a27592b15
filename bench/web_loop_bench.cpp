// The loop in a browser, as a page: the core loop without any window and
// without handing control to the browser, then the page's own loop (sites
// painted into the picture's memory, control handed to the browser every
// half millisecond, queued input handled), and the fill. The figures go to
// the console as table rows; bench/web_loop_bench.mjs drives the page,
// sends input while the page's loop runs and adds the latency rows.

#include <cstdio>

#include "display_scale.h"
#include "main_window.h"
#include "null_window_ops.h"
#include "page_bridge.h"
#include "random_source.h"
#include "simulation_run.h"
#include "timed_run.h"
#include "web_window_ops.h"

// The page shows what was painted at its next frame, whatever the loop does.
void bench::settlePainting() {}

int main() {
  auto random = RandomSource::seededFromTimeOfDay();
  const double a = bench::median(bench::stepsPerSecond(bench::measure<NullOps>(20'000'000, random)));

  WebWindow window(scaleForDpi(page_devicePixelRatio() * kBaseDpi));
  std::vector<bench::Measurement> results;
  for (int i = 0; i < bench::kRepetitions; ++i) {
    // Long enough for the driver's input to arrive while it loops.
    bench::Timed<WebWindowOps> ops(30'000'000, window);
    // Three seconds, by a clock read every few thousand steps: reading it
    // costs a call out to the page, far more than a step.
    const auto start = bench::Clock::now();
    long asks = 0;
    ops.enough = [&] { return ++asks % 4096 == 0 && bench::seconds(bench::Clock::now() - start) > 3.0; };
    RunDriver driver(ops, random);
    results.push_back(ops.run(driver));
  }
  std::vector<double> fills;
  for (const bench::Measurement& result : results) fills.push_back(result.fillSeconds * 1e3);
  const double page = bench::median(bench::stepsPerSecond(results));

  std::printf("| (p-a) core loop in Chromium, no yielding, WindowOps doing nothing | %.2f M steps/s |\n", a / 1e6);
  std::printf("| (p-b) page loop in Chromium, painting and yielding | %.2f M steps/s |\n", page / 1e6);
  std::printf("| ratio p-b/p-a | %.2f |\n", page / a);
  std::printf("| (p-e) initial fill in the page, 160,801 painted sites | %.1f ms |\n", bench::median(fills));
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
