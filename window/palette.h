#pragma once

#include <array>
#include <cstdint>

#include "colour_index.h"

// The shades of the 16 text-mode colours, in attribute order.
struct Rgb {
  std::uint8_t red, green, blue;
};

inline constexpr std::array<Rgb, kPaletteSize> kPalette = {{
    {0, 0, 0},        // 0 black
    {0, 0, 128},      // 1 blue
    {0, 128, 0},      // 2 green
    {0, 128, 128},    // 3 cyan
    {128, 0, 0},      // 4 red
    {128, 0, 128},    // 5 magenta
    {128, 128, 0},    // 6 yellow (dark)
    {192, 192, 192},  // 7 light grey
    {128, 128, 128},  // 8 grey
    {0, 0, 255},      // 9 light blue
    {0, 255, 0},      // 10 light green
    {0, 255, 255},    // 11 light cyan
    {255, 0, 0},      // 12 light red
    {255, 0, 255},    // 13 light magenta
    {255, 255, 0},    // 14 light yellow
    {255, 255, 255},  // 15 bright white
}};

// The window's background, standing for the system colour of inactive window
// borders; the picture area's background too. It is none of the 16 colours,
// so a blank picture is told from a painted one.
inline constexpr Rgb kWindowBackground{212, 208, 200};

// The colours' names, in attribute order: what a screen reader says of them.
inline constexpr std::array<const char*, kPaletteSize> kColourNames = {{
    "black",
    "blue",
    "green",
    "cyan",
    "red",
    "magenta",
    "yellow",
    "light grey",
    "grey",
    "light blue",
    "light green",
    "light cyan",
    "light red",
    "light magenta",
    "light yellow",
    "bright white",
}};
