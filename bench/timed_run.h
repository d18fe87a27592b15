#pragma once

// A run measured by its window operations, the same way in every bench: the
// fill timed from the run's start to its first event pass, the loop's painted
// steps counted and timed after it, and the run ended by an exception once
// enough steps are done, the one way out of a loop that never returns.

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "simulation_run.h"

namespace bench {

using Clock = std::chrono::steady_clock;
constexpr int kRepetitions = 5;

inline double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Makes what has been painted reach the screen, so that the loop's clock
// starts after the fill is shown. Each bench defines it for its platform.
void settlePainting();

// What one measured run saw.
struct Measurement {
  double fillSeconds = 0;
  double stepsPerSecond = 0;
};

// Ops, with a = 3.7 and b = 2 in the fields, counting and timing the loop's
// painted steps until `steps` are done or `enough` says so.
template <typename Ops>
class Timed : public Ops {
 public:
  template <typename... Args>
  explicit Timed(long steps, Args&... args) : Ops(args...), steps_(steps) {}

  std::string readParameterText(ParameterField field) override { return field == ParameterField::Text1 ? "3.7" : "2"; }

  // Counting costs the loop two comparisons a step: whatever else there
  // is to do waits for the step numbered nextLook_.
  void pumpEvents() override {
    if (count_ == 0) [[unlikely]]
      startClock();
    Ops::pumpEvents();
    if (++count_ < nextLook_) [[likely]]
      return;
    look();
  }
  // A site after which the loop goes on to pumpEvents is counted there.
  bool pumpEventsUnlessWaiting() override {
    if (count_ == 0) [[unlikely]]
      startClock();
    if (!Ops::pumpEventsUnlessWaiting()) return false;
    if (++count_ < nextLook_) [[likely]]
      return true;
    look();
    return true;
  }

  Measurement run(RunDriver& driver) {
    count_ = 0;
    nextLook_ = std::min(steps_, kStepsPerAsk);
    runStart_ = Clock::now();
    try {
      driver.startRun();
    } catch (const StopLoop&) {
      // The measured run has done its steps.
    }
    return result;
  }

  Measurement result;
  // Asked every kStepsPerAsk steps, so that it costs the loop nothing.
  std::function<bool()> enough;
  static constexpr long kStepsPerAsk = 4096;

 private:
  struct StopLoop {};

  // The first painted step ends the fill and starts the loop's clock.
  [[gnu::noinline]] void startClock() {
    settlePainting();
    loopStart_ = Clock::now();
    result.fillSeconds = seconds(loopStart_ - runStart_);
  }

  // Stops the loop when the steps are done or `enough` says so.
  [[gnu::noinline]] void look() {
    if (count_ >= steps_ || (enough && count_ % kStepsPerAsk == 0 && enough())) {
      result.stepsPerSecond = static_cast<double>(count_) / seconds(Clock::now() - loopStart_);
      throw StopLoop{};
    }
    nextLook_ = std::min(steps_, (count_ / kStepsPerAsk + 1) * kStepsPerAsk);
  }

  long steps_;
  long count_ = 0;
  long nextLook_ = 0;
  Clock::time_point runStart_;
  Clock::time_point loopStart_;
};

// kRepetitions runs of `steps` steps each through Timed<Ops>.
template <typename Ops, typename... Args>
std::vector<Measurement> measure(long steps, RandomSource& random, Args&... args) {
  std::vector<Measurement> results;
  for (int i = 0; i < kRepetitions; ++i) {
    Timed<Ops> ops(steps, args...);
    RunDriver driver(ops, random);
    results.push_back(ops.run(driver));
  }
  return results;
}

inline std::vector<double> stepsPerSecond(const std::vector<Measurement>& results) {
  std::vector<double> values;
  for (const Measurement& result : results) values.push_back(result.stepsPerSecond);
  return values;
}

}  // namespace bench
