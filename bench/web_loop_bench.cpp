// The loop in a browser, as a page: the core loop without any window and
// without handing control to the browser; the loop painting into the
// picture's memory without handing control over; the page's own loop (sites
// painted, control handed to the browser every two milliseconds, queued
// input handled), first with no input, then with the driver pressing a key
// every 20 ms; and the fill. The figures go to the console as table rows;
// bench/web_loop_bench.mjs drives the page, sends the input and adds the
// latency rows.

#include <cstdio>

#include "display_scale.h"
#include "main_window.h"
#include "null_window_ops.h"
#include "page_bridge.h"
#include "page_probes.h"
#include "random_source.h"
#include "simulation_run.h"
#include "timed_run.h"
#include "web_window_ops.h"

// The page shows what was painted at its next frame, whatever the loop does.
void bench::settlePainting() {}

namespace {

// The page's own painting and pacing, without handing control to the
// browser.
class PaintingOnlyOps : public WebWindowOps {
 public:
  using WebWindowOps::WebWindowOps;
  bool waitsOutsideSteps() const override { return false; }
  void pumpEvents() override {
    if (pacing_.due()) pacing_.checked();
  }

 private:
  EventCheckPacing pacing_{kTurnInterval};
};

}  // namespace

namespace bench {

// kRepetitions page loops of three seconds each. It is on the way to the
// page's yield, so it is built for Asyncify (CMakeLists.txt) as main is: a
// function left out would return in the middle of the run.
std::vector<Measurement> pageLoops(WebWindow& window, RandomSource& random) {
  std::vector<Measurement> results;
  for (int i = 0; i < kRepetitions; ++i) {
    Timed<WebWindowOps> ops(1'000'000'000, window);
    const auto start = Clock::now();
    ops.enough = [&] { return seconds(Clock::now() - start) > 3.0; };
    RunDriver driver(ops, random);
    results.push_back(ops.run(driver));
  }
  return results;
}

}  // namespace bench

int main() {
  auto random = RandomSource::seededFromTimeOfDay();
  const double a = bench::median(bench::stepsPerSecond(bench::measure<NullOps>(20'000'000, random)));

  WebWindow window(scaleForDpi(page_devicePixelRatio() * kBaseDpi));
  offerInputWaitsToPage();
  const double c = bench::median(bench::stepsPerSecond(bench::measure<PaintingOnlyOps>(20'000'000, random, window)));
  const std::vector<bench::Measurement> quiet = bench::pageLoops(window, random);
  // The driver presses keys from here on, and times how long each waited.
  std::printf("input\n");
  std::fflush(stdout);
  const double busy = bench::median(bench::stepsPerSecond(bench::pageLoops(window, random)));

  std::vector<double> fills;
  for (const bench::Measurement& result : quiet) fills.push_back(result.fillSeconds * 1e3);
  const double page = bench::median(bench::stepsPerSecond(quiet));

  std::printf("| (p-a) core loop in Chromium, no yielding, WindowOps doing nothing | %.2f M steps/s |\n", a / 1e6);
  std::printf("| (p-c) page loop in Chromium, painting, no yielding | %.2f M steps/s |\n", c / 1e6);
  std::printf("| (p-b) page loop in Chromium, painting and yielding | %.2f M steps/s |\n", page / 1e6);
  std::printf("| ratio p-b/p-a | %.2f |\n", page / a);
  std::printf("| (p-g) page loop in Chromium, as (p-b), a key pressed every 20 ms | %.2f M steps/s |\n", busy / 1e6);
  std::printf("| (p-e) initial fill in the page, 160,801 painted sites | %.1f ms |\n", bench::median(fills));
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
