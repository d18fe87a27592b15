#pragma once

#include <ctime>

// The broken-down local time of a moment, through the platform's
// thread-safe call (local_time_posix.cpp or local_time_windows.cpp, chosen
// by the build).
std::tm localTime(std::time_t seconds);
