#include <emscripten/emscripten.h>

#include "wall_clock.h"

namespace {

// Milliseconds since 1970, with a fraction: the moment the page (or node)
// started, plus its monotonic high-resolution time since then.
EM_JS(double, highResolutionMilliseconds, (), { return performance.timeOrigin + performance.now(); });

}  // namespace

std::int64_t wallClockMicroseconds() { return static_cast<std::int64_t>(highResolutionMilliseconds() * 1000.0); }
