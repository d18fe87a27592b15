#include "picture_description.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "colour_index.h"
#include "decimal_text.h"
#include "palette.h"

namespace {

constexpr int kSharesSaid = 3;

struct Half {
  const char* name;
  int firstRow, lastRow;
};
constexpr Half kLowerHalf{"Lower half", Lattice::kFirstLowerRow, Lattice::kLastIndex - 1};
constexpr Half kUpperHalf{"Upper half", 1, Lattice::kFirstLowerRow - 1};

using ColourCounts = std::array<long, kPaletteSize>;

// Sites by the colour they are painted in, |value|. A run stops at the first
// site whose magnitude names no colour, so every cell it leaves has one.
ColourCounts countColours(const Lattice& lattice, const Half& half) {
  ColourCounts counts{};
  for (int x = 1; x < Lattice::kLastIndex; ++x) {
    const Lattice::Column& column = lattice[x];
    for (int y = half.firstRow; y <= half.lastRow; ++y) {
      const int magnitude = std::abs(static_cast<int>(column[static_cast<std::size_t>(y)]));
      if (magnitude < kPaletteSize) ++counts[static_cast<std::size_t>(magnitude)];
    }
  }
  return counts;
}

// Whole percents, halves rounded up.
long percentOf(long count, long total) { return (count * 200 + total) / (2 * total); }

std::string describeHalf(const ColourCounts& counts, const Half& half, const std::string& parameter) {
  std::array<int, kPaletteSize> byShare{};
  for (int colour = 0; colour < kPaletteSize; ++colour) byShare[static_cast<std::size_t>(colour)] = colour;
  std::stable_sort(byShare.begin(), byShare.end(), [&counts](int left, int right) {
    return counts[static_cast<std::size_t>(left)] > counts[static_cast<std::size_t>(right)];
  });
  long total = 0;
  int present = 0;
  for (const long count : counts) {
    total += count;
    if (count > 0) ++present;
  }
  std::string text = std::string(half.name) + ", " + parameter + ": " + std::to_string(present) +
                     (present == 1 ? " colour" : " colours");
  for (int i = 0; i < std::min(present, kSharesSaid); ++i) {
    const int colour = byShare[static_cast<std::size_t>(i)];
    text += std::string(", ") + kColourNames[static_cast<std::size_t>(colour)] + " " +
            std::to_string(percentOf(counts[static_cast<std::size_t>(colour)], total)) + " %";
  }
  return text + ".";
}

}  // namespace

std::string describeLattice(const Lattice& lattice, const RunParameters& parameters) {
  return describeHalf(countColours(lattice, kLowerHalf), kLowerHalf, "a = " + shortestText(parameters.a)) + " " +
         describeHalf(countColours(lattice, kUpperHalf), kUpperHalf, "b = " + shortestText(parameters.b));
}

std::string describePicture(PictureShows shows, const Lattice* lattice, const RunParameters* parameters) {
  if (shows == PictureShows::nothing || lattice == nullptr || parameters == nullptr)
    return "Blank: no run has started. Type a and b, then press Run.";
  std::string halves = describeLattice(*lattice, *parameters);
  if (shows == PictureShows::sitesPickedSinceRestart)
    return "Restarted: the picture fills in again as the running run picks its sites. " + halves;
  return halves;
}
