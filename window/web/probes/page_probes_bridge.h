#pragma once

class RunDriver;

// The page's side of the probes (page_probes.h), in JavaScript
// (page_probes.js).
extern "C" {

// Lets the page copy the lattice of the driver's current run, sites x sites
// cells: Module.runLattice().
void page_offerLattice(const RunDriver* driver, int sites);

// From now on, the page keeps how long each input waited before the program
// took it: Module.inputWaits.
void page_offerInputWaits();
}
