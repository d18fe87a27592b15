#pragma once

#include <windows.h>

#include "placement.h"

// A rectangle of the screen as the placement arithmetic takes it.
inline placement::Area areaOf(const RECT& rect) {
  return {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right - rect.left),
          static_cast<int>(rect.bottom - rect.top)};
}
