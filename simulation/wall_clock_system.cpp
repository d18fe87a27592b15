#include <chrono>

#include "wall_clock.h"

std::int64_t wallClockMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
