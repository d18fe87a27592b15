#pragma once

#include "simulation_run.h"

// What the page's program offers its page besides the window: nothing in the
// shipped page (no_page_probes.cpp), the probes of the tests and the bench
// in the pages that link them instead (probes/page_probes.h). CMake picks
// one of the two for each program.
void offerPageProbes(const RunDriver& driver);
