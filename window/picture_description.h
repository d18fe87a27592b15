#pragma once

#include <string>

#include "lattice.h"
#include "run_parameters.h"

// The picture in words, for a screen reader's user, who cannot see what a
// run makes of a and b: for each half of the lattice (the lower, parameter a,
// then the upper, parameter b), how many of the 16 colours it holds and the
// three largest shares by colour name, in whole percents. Ties go to the
// colour first in palette order. For example: "Lower half, a = 3.7: 6
// colours, cyan 21 %, light blue 21 %, bright white 21 %. Upper half, b = 2:
// 5 colours, light green 32 %, red 21 %, grey 21 %."
//
// It tells the run's state, the lattice, not the pixels: the picture keeps
// no image. One pass over the lattice, made only when asked.

// What the picture shows of the lattice.
enum class PictureShows {
  nothing,                  // no run has started
  wholeRun,                 // the current run, painted whole by its fill
  sitesPickedSinceRestart,  // after a Restart: only the sites picked since
};

// The halves are the regions the rules update: rows 1..199 and rows
// 200..399, each over columns 1..399. The border is left out: its top row
// and its left and right columns keep the fill's random colours in the upper
// half for the whole run, and would add every colour to the count.
std::string describeLattice(const Lattice& lattice, const RunParameters& parameters);

// The whole description: a blank picture's, or the lattice's, said to be
// filling in again after a Restart. The lattice is read only when `shows` is
// not `nothing`.
std::string describePicture(PictureShows shows, const Lattice* lattice, const RunParameters* parameters);
