#pragma once

#include "page_probes_offered.h"
#include "simulation_run.h"

// What the test page's scenarios and the bench read of the program, and the
// shipped page has none of: this library is linked only into the test page
// (tests/web/page) and the bench's page (bench/), whose offerPageProbes
// (page_probes_offered.h) offers them. Everything here is read while the
// program waits for the browser, as everything the page does is.

// The current run's lattice, offered to the page read-only as
// Module.runLattice(), so that what the picture shows can be checked against
// the values it was painted from.
void offerLatticeToPage(const RunDriver& driver);

// How long each input waited, from its event to the program taking it, in
// milliseconds: the last thousand, offered to the page as Module.inputWaits.
void offerInputWaitsToPage();
