#pragma once

#include <cstdint>

#include "run_failure.h"
#include "site.h"

// One colour of the standard 16-colour text-mode palette, in attribute order:
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 yellow (dark),
// 7 light grey, 8 grey, 9 light blue, 10 light green, 11 light cyan,
// 12 light red, 13 light magenta, 14 light yellow, 15 bright white.
using ColourIndex = std::uint8_t;

inline constexpr int kPaletteSize = 16;

[[noreturn]] void throwColourOutOfRange(int index, Site site);

// The colour index for a value about to be painted at `site`; a value outside
// 0..15 is a colour-index RunFailure.
inline ColourIndex requireColourIndex(int index, Site site) {
  if (index < 0 || index >= kPaletteSize) [[unlikely]]
    throwColourOutOfRange(index, site);
  return static_cast<ColourIndex>(index);
}
