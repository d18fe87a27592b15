#pragma once

#include <memory>

#include "lattice.h"
#include "random_source.h"
#include "run_parameters.h"
#include "window_ops.h"

// The largest a a run uses; a larger a read from the field is limited to it.
inline constexpr double kLargestA = 3.8;

// One run: its parameters and its own lattice, for as long as it exists.
class SimulationRun {
 public:
  // Prepares the run, in this order: disables Run, reads a and then b, limits
  // a to 3.8, reseeds the random source, fills a new lattice column by column
  // (one draw and one painted site each, no events handled), then enables
  // Quit and then Restart.
  SimulationRun(WindowOps& ops, RandomSource& random);
  SimulationRun(const SimulationRun&) = delete;
  SimulationRun& operator=(const SimulationRun&) = delete;

  // One step of the endless loop, up to painting: takes the step's pick
  // (drawn y, then x); a pick with a zero coordinate is discarded (returns
  // false, nothing painted); otherwise applies the rule of the site's region
  // and paints the picked site in colour |L[x][y]| (returns true). The caller
  // handles events.
  //
  // Each pick is drawn one step ahead: the run draws its first at the end of
  // its preparation, and each step the next one before using its own. The
  // draws and their order are the same; but the branch on the region, which
  // goes either way at random, no longer waits for this step's draws, so the
  // processor recovers from guessing it wrong in a fraction of the time.
  bool advance();

  const RunParameters& parameters() const { return parameters_; }
  const Lattice& lattice() const { return lattice_; }

 private:
  void fillLattice();
  Site drawPick();

  WindowOps& ops_;
  RandomSource& random_;
  RunParameters parameters_;
  Lattice lattice_;
  Site nextPick_;
};

// The Run command and the one loop that advances the newest run for ever.
//
// Run outside the loop prepares a run and loops: it never returns (the
// program ends inside pumpEvents, or a RunFailure leaves it). Run from inside
// the loop's pumpEvents prepares the new run at once and returns; when
// pumpEvents returns, the loop frees the older run and goes on with the new
// one. So no run ever nests inside another, and any number of runs leave the
// stack and memory as they were.
class RunDriver {
 public:
  RunDriver(WindowOps& ops, RandomSource& random) : ops_(ops), random_(random) {}
  RunDriver(const RunDriver&) = delete;
  RunDriver& operator=(const RunDriver&) = delete;

  void startRun();

  // The run that the loop advances; null before the first Run.
  const SimulationRun* currentRun() const { return current_.get(); }

 private:
  void loop();
  // The loop's steps, outside any try block: where exceptions are a compiler
  // option (WebAssembly), every call inside one goes through a slow
  // trampoline, and these are the program's hottest calls.
  [[noreturn, gnu::noinline]] void advanceForEver();
  // The steps themselves, apart from any wait for the system
  // (WindowOps::waitsOutsideSteps): for ever, or until pumpEvents has to wait.
  // Kept whole and out of line ("used"), so that no optimiser merges them
  // into the caller: the WebAssembly linker inlines a function with one
  // caller whatever its size, and the steps would then be built to be
  // suspended along with the caller.
  [[noreturn, gnu::noinline, gnu::used]] void stepForEver();
  [[gnu::noinline, gnu::used]] void stepUntilWait();

  WindowOps& ops_;
  RandomSource& random_;
  std::unique_ptr<SimulationRun> current_;
  std::unique_ptr<SimulationRun> newest_;  // waits for the loop to take it over
  bool looping_ = false;
};
