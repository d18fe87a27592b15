#include "simulation_run.h"

#include "number_reading.h"
#include "run_failure.h"

namespace {

constexpr double kPickSpan = 400.0;  // picks are floor(r * 400): 0..399

}  // namespace

SimulationRun::SimulationRun(WindowOps& ops, RandomSource& random) : ops_(ops), random_(random) {
  ops_.setButtonEnabled(Button::cmdDraw, false);
  parameters_.a = readNumber(ops_.readParameterText(ParameterField::Text1));
  parameters_.b = toSinglePrecision(readNumber(ops_.readParameterText(ParameterField::Text2)));
  if (parameters_.a > kLargestA) parameters_.a = kLargestA;
  random_.reseedForRun();
  fillLattice();
  nextPick_ = drawPick();
  ops_.setButtonEnabled(Button::cmdQuit, true);
  ops_.setButtonEnabled(Button::cmdRestart, true);
}

void SimulationRun::fillLattice() {
  for (int x = 0; x <= Lattice::kLastIndex; ++x) {
    for (int y = 0; y <= Lattice::kLastIndex; ++y) {
      const std::int16_t value = fillValue(random_.next());
      lattice_[x][y] = value;
      ops_.plotSite(x, y, value);
    }
  }
}

inline Site SimulationRun::drawPick() {
  const int y = static_cast<int>(random_.next() * kPickSpan);
  const int x = static_cast<int>(random_.next() * kPickSpan);
  return {x, y};
}

bool SimulationRun::advance() {
  const auto [x, y] = nextPick_;
  nextPick_ = drawPick();
  if (x == 0 || y == 0) return false;
  const std::int16_t value =
      inUpperRegion(y) ? applyUpperRule(lattice_, x, y, parameters_.b) : applyLowerRule(lattice_, x, y, parameters_.a);
  ops_.plotSite(x, y, siteMagnitude(value, {x, y}));
  return true;
}

void RunDriver::startRun() {
  auto run = std::make_unique<SimulationRun>(ops_, random_);
  if (looping_) {
    // We are inside the loop's pumpEvents, below the current run's step:
    // hand the new run over and let the loop switch once that step is done.
    newest_ = std::move(run);
    return;
  }
  current_ = std::move(run);
  loop();
}

void RunDriver::loop() {
  // Clears the flag if the loop is left by an exception.
  struct LoopingFlag {
    bool& flag;
    explicit LoopingFlag(bool& f) : flag(f) { flag = true; }
    ~LoopingFlag() { flag = false; }
  } looping(looping_);

  try {
    advanceForEver();
  } catch (RunFailure& failure) {
    // Only the run knows both parameters; the report needs them.
    failure.setParameters(current_->parameters());
    throw;
  }
}

void RunDriver::advanceForEver() {
  if (!ops_.waitsOutsideSteps()) stepForEver();
  for (;;) {
    stepUntilWait();
    ops_.pumpEvents();
    if (newest_) current_ = std::move(newest_);
  }
}

void RunDriver::stepForEver() {
  for (;;) {
    if (!current_->advance()) continue;
    ops_.pumpEvents();
    if (newest_) current_ = std::move(newest_);
  }
}

void RunDriver::stepUntilWait() {
  for (;;) {
    if (!current_->advance()) continue;
    if (!ops_.pumpEventsUnlessWaiting()) return;
    if (newest_) current_ = std::move(newest_);
  }
}
