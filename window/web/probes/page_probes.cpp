#include "page_probes.h"

#include <cstdint>

#include <emscripten/emscripten.h>

#include "page_probes_bridge.h"

namespace {

constexpr int kSites = Lattice::kLastIndex + 1;

}  // namespace

// Copies L[x][y] for 0 <= x, y <= 400 to out[y * 401 + x], row by row as the
// picture's pixels; returns 0, copying nothing, before the first run.
extern "C" EMSCRIPTEN_KEEPALIVE int pelmor_copyLattice(const RunDriver* driver, std::int16_t* out) {
  const SimulationRun* run = driver->currentRun();
  if (run == nullptr) return 0;
  for (int y = 0; y < kSites; ++y)
    for (int x = 0; x < kSites; ++x) out[y * kSites + x] = run->lattice()[x][y];
  return 1;
}

void offerLatticeToPage(const RunDriver& driver) { page_offerLattice(&driver, kSites); }

void offerInputWaitsToPage() { page_offerInputWaits(); }

void offerPageProbes(const RunDriver& driver) {
  offerLatticeToPage(driver);
  offerInputWaitsToPage();
}
