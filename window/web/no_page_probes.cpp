#include "page_probes_offered.h"

// The shipped page: users' pages expose nothing of the program.
void offerPageProbes(const RunDriver&) {}
