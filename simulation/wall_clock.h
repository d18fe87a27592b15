#pragma once

#include <cstdint>

// The wall clock in microseconds since 1970 (UTC), as finely as the platform
// reads it: the system clock (wall_clock_system.cpp), or, in a browser,
// whose system clock is millisecond-resolved, the page's high-resolution
// time (wall_clock_web.cpp), chosen by the build.
std::int64_t wallClockMicroseconds();
