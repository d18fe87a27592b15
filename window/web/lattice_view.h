#pragma once

#include "simulation_run.h"

// The current run's lattice, offered to the page read-only: while the
// program waits for the browser, the page may copy it (Module.runLattice(),
// page_bridge.js), so that what the picture shows can be checked against
// the values it was painted from.
void offerLatticeToPage(const RunDriver& driver);
