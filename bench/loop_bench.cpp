// Measures the run's loop: (a) with window operations that do nothing, in
// turns with (r) the same work written as plainly as it can be, (b) in
// the real window, (d) in the real window with a full toolkit check after
// every site, (g) painting through the toolkit's portable calls, (e) the
// initial fill, and (f) the latency from an input event
// sent by a second process to its handler running while the loop runs.
// Prints one table of medians. Needs an X display (bench/run.sh starts one);
// the window is on the accessibility bus, as the program's is, when there is
// a session bus.

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "accessibility_bridge.h"
#include "fltk_window_ops.h"
#include "main_window.h"
#include "null_window_ops.h"
#include "palette.h"
#include "reference_loop.h"
#include "simulation_run.h"
#include "timed_run.h"
#include "toolkit_options.h"

// The fill is on screen once the X server has done every request.
void bench::settlePainting() {
  if (fl_display != nullptr) XSync(fl_display, False);
}

namespace {

using bench::Clock;
using bench::measure;
using bench::median;
using bench::seconds;
using bench::stepsPerSecond;
constexpr int kLatencyEvents = 300;
constexpr std::uint64_t kSeed = 12345;
constexpr long kCoreSteps = 20'000'000;

bool sameCells(const Lattice& lattice, const bench::ReferenceLoop& reference) {
  for (int x = 0; x < Lattice::kExtent; ++x)
    for (int y = 0; y < Lattice::kExtent; ++y)
      if (lattice[x][y] != reference.cells[x][y]) return false;
  return true;
}

// The core loop (a) and the reference loop (r), one run of each in turn, so
// that both see the same load; and whether each reference run ended with the
// core's lattice.
struct CoreAndReference {
  std::vector<double> core;
  std::vector<double> reference;
  bool sameLattices = true;
};

CoreAndReference measureCoreAndReference(RandomSource& random) {
  CoreAndReference result;
  for (int i = 0; i < bench::kRepetitions; ++i) {
    bench::Timed<NullOps> ops(kCoreSteps);
    RunDriver driver(ops, random);
    result.core.push_back(ops.run(driver).stepsPerSecond);
    auto reference = std::make_unique<bench::ReferenceLoop>();
    reference->run(kSeed, kCoreSteps);
    result.reference.push_back(reference->stepsPerSecond);
    result.sameLattices = result.sameLattices && sameCells(driver.currentRun()->lattice(), *reference);
  }
  return result;
}

long long monotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Painting through the toolkit's portable drawing calls instead of one
// prepared graphics context per colour: for comparison only.
class PortablePaintOps : public FltkWindowOps {
 public:
  PortablePaintOps(Pelmor& window) : FltkWindowOps(window), window_(window) {}

 protected:
  void paintSite(int x, int y, ColourIndex colour) override {
    const PictureFrame& picture = window_.picture();
    const Rgb& shade = kPalette[colour];
    window_.make_current();
    fl_push_clip(picture.interiorX(), picture.interiorY(), picture.interiorW(), picture.interiorH());
    fl_color(shade.red, shade.green, shade.blue);
    fl_point(picture.interiorX() + x, picture.interiorY() + y);
    fl_pop_clip();
  }

 private:
  Pelmor& window_;
};

// The naive baseline: the toolkit's full check after every painted site.
class CheckEverySiteOps : public FltkWindowOps {
 public:
  using FltkWindowOps::FltkWindowOps;
  void pumpEvents() override { Fl::check(); }
};

// A second process: sends client messages stamped with the monotonic clock
// to the window, a millisecond or two apart.
pid_t startSender(Window target) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  Display* display = XOpenDisplay(nullptr);
  const Atom stamp = XInternAtom(display, "PELMOR_BENCH_STAMP", False);
  std::mt19937 jitter(1);
  for (int i = 0; i < kLatencyEvents + 50; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + jitter() % 2000));
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = stamp;
    event.xclient.format = 32;
    const long long now = monotonicNanoseconds();
    event.xclient.data.l[0] = static_cast<long>(now & 0xffffffff);
    event.xclient.data.l[1] = static_cast<long>(now >> 32);
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
  }
  XCloseDisplay(display);
  _exit(0);
}

// The real window's operations, noting when each look at the display
// connection starts. An event that had arrived on the connection before one
// look began was read by it; so an event handled during a look arrived after
// the previous look began, which bounds its wait from above. Events that
// came during the fill, when no events are handled, are not counted.
class CheckTimedOps : public FltkWindowOps {
 public:
  using FltkWindowOps::FltkWindowOps;
  std::chrono::steady_clock::time_point previousCheckStart;
  int checks = 0;  // looks completed

 protected:
  void checkDisplay() override {
    const auto start = std::chrono::steady_clock::now();
    FltkWindowOps::checkDisplay();
    previousCheckStart = start;
    ++checks;
  }
};

struct LatencyProbe {
  Atom stamp = 0;
  const CheckTimedOps* ops = nullptr;
  std::vector<double> microseconds;       // from the sender's clock reading
  std::vector<double> boundMicroseconds;  // from arriving on the connection, at most

  static int handle(void* event, void* data) {
    auto* probe = static_cast<LatencyProbe*>(data);
    const auto* x = static_cast<XEvent*>(event);
    if (x->type != ClientMessage || x->xclient.message_type != probe->stamp) return 0;
    const long long sent = (static_cast<long long>(x->xclient.data.l[1]) << 32) |
                           (static_cast<long long>(x->xclient.data.l[0]) & 0xffffffff);
    if (probe->ops->checks == 0) return 1;
    probe->microseconds.push_back(static_cast<double>(monotonicNanoseconds() - sent) / 1000.0);
    probe->boundMicroseconds.push_back(seconds(Clock::now() - probe->ops->previousCheckStart) * 1e6);
    return 1;
  }
};

}  // namespace

int main() {
  // As the program does: the toolkit would otherwise write its preference
  // files under /etc and $HOME.
  fixToolkitOptions();
  auto random = RandomSource::withFixedSeed(kSeed);

  const CoreAndReference core = measureCoreAndReference(random);

  Pelmor window;
  // As the program does: on the accessibility bus where there is one (run
  // the bench under a session bus to measure the loop with the bus served).
  // No reader asks for the picture's description while the bench measures.
  const auto accessibility = AccessibilityBridge::startWhereABusIs(fl_display, window, [] { return std::string(); });
  window.show();
  while (!window.visible()) Fl::wait(0.1);
  Fl::check();

  const auto real = measure<FltkWindowOps>(10'000'000, random, window);
  const auto naive = measure<CheckEverySiteOps>(200'000, random, window);
  const auto portable = measure<PortablePaintOps>(2'000'000, random, window);

  // The same loop at scale 2 (a 192-dpi desktop): one 2 x 2 square a site.
  window.hide();
  Pelmor doubled(2);
  doubled.show();
  while (!doubled.visible()) Fl::wait(0.1);
  Fl::check();
  const auto realDoubled = measure<FltkWindowOps>(10'000'000, random, doubled);
  doubled.hide();
  window.show();
  while (!window.visible()) Fl::wait(0.1);
  Fl::check();

  LatencyProbe probe;
  probe.stamp = XInternAtom(fl_display, "PELMOR_BENCH_STAMP", False);
  Fl::add_system_handler(LatencyProbe::handle, &probe);
  XSync(fl_display, False);
  const pid_t sender = startSender(fl_xid(&window));
  {
    bench::Timed<CheckTimedOps> ops(1'000'000'000'000, window);
    probe.ops = &ops;
    ops.enough = [&] { return probe.microseconds.size() >= kLatencyEvents; };
    RunDriver driver(ops, random);
    ops.run(driver);
  }
  kill(sender, SIGTERM);
  waitpid(sender, nullptr, 0);

  std::vector<double> fills;
  for (const auto& result : real) fills.push_back(result.fillSeconds * 1000.0);

  const double a = median(core.core);
  const double r = median(core.reference);
  const double b = median(stepsPerSecond(real));
  const double d = median(stepsPerSecond(naive));
  std::printf("Medians of %d repetitions (steps are painted sites; discarded picks not counted)\n\n",
              bench::kRepetitions);
  std::printf("| measure | value |\n|---|---|\n");
  std::printf("| (a) core loop, WindowOps doing nothing | %.2f M steps/s |\n", a / 1e6);
  std::printf("| (a) core loop, time per step | %.1f ns |\n", 1e9 / a);
  std::printf("| (r) reference loop: the same work in plain code, in turns with (a) | %.2f M steps/s |\n", r / 1e6);
  std::printf("| (r) reference loop, time per step | %.1f ns |\n", 1e9 / r);
  std::printf("| ratio a/r | %.2f |\n", a / r);
  std::printf("| (r) ends with the core's lattice | %s |\n", core.sameLattices ? "yes" : "NO");
  std::printf("| (b) real window loop | %.2f M steps/s |\n", b / 1e6);
  std::printf("| (c) ratio b/a | %.2f |\n", b / a);
  const double h = median(stepsPerSecond(realDoubled));
  std::printf("| (h) real window loop at scale 2 (192 dpi) | %.2f M steps/s |\n", h / 1e6);
  std::printf("| ratio h/b | %.2f |\n", h / b);
  std::printf("| (d) real window, toolkit check after every site | %.3f M steps/s |\n", d / 1e6);
  std::printf("| ratio b/d | %.0f |\n", b / d);
  std::printf("| (g) real window, painting through FLTK's portable calls | %.2f M steps/s |\n",
              median(stepsPerSecond(portable)) / 1e6);
  std::printf("| (e) initial fill, 160,801 painted sites, on screen | %.1f ms |\n", median(fills));
  const auto maximum = [](const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
  };
  std::printf("| (f) event arrived on the connection -> handler, median over %zu events (upper bound) | %.0f us |\n",
              probe.boundMicroseconds.size(), median(probe.boundMicroseconds));
  std::printf("| (f) event arrived on the connection -> handler, maximum (upper bound) | %.0f us |\n",
              maximum(probe.boundMicroseconds));
  std::printf("| (f') sender's clock -> handler, through the X server, median | %.0f us |\n",
              median(probe.microseconds));
  std::printf("| (f') sender's clock -> handler, through the X server, maximum | %.0f us |\n",
              maximum(probe.microseconds));
  return 0;
}
