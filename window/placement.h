#pragma once

#include <algorithm>

// Where the program's windows stand: the main window centred on the work
// area of its screen, a message centred over the window it belongs to. The
// same arithmetic for every front end, in the system's own pixels; each
// front end only asks its system for the areas.
namespace placement {

// A rectangle of the screen, in the system's pixels.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Point {
  int x = 0, y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// The top-left corner of a box of the given size centred on `area`; a box
// larger than the area keeps its top-left corner on it.
constexpr Point centredOn(const Area& area, int width, int height) {
  return {std::max(area.x, area.x + (area.width - width) / 2), std::max(area.y, area.y + (area.height - height) / 2)};
}

// The top-left corner of a message of the given size centred over its
// owner's window, kept on the work area: the right and bottom edges first,
// so that a message larger than the work area keeps its top-left corner on it.
constexpr Point centredOver(const Area& owner, const Area& work, int width, int height) {
  const Point centre = {owner.x + (owner.width - width) / 2, owner.y + (owner.height - height) / 2};
  return {std::max(work.x, std::min(centre.x, work.x + work.width - width)),
          std::max(work.y, std::min(centre.y, work.y + work.height - height))};
}

namespace examples {
constexpr Area kWork{0, 30, 1920, 1050};
static_assert(centredOn(kWork, 667, 564) == Point{626, 273});
static_assert(centredOn(kWork, 2000, 1200) == Point{0, 30});                    // larger: top-left on the area
static_assert(centredOn({1920, 0, 1280, 1024}, 100, 100) == Point{2510, 462});  // a second monitor
static_assert(centredOver({100, 100, 667, 564}, kWork, 300, 120) == Point{283, 322});
static_assert(centredOver({1800, 900, 667, 564}, kWork, 300, 120) == Point{1620, 960});  // pushed back on
static_assert(centredOver({-400, -300, 667, 564}, kWork, 300, 120) == Point{0, 30});
static_assert(centredOver({0, 0, 667, 564}, kWork, 3000, 2000) == Point{0, 30});
}  // namespace examples

}  // namespace placement
