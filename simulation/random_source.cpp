#include "random_source.h"

#include <ctime>

#include "local_time.h"
#include "wall_clock.h"

std::uint64_t RandomSource::microsecondsSinceMidnight() {
  const std::int64_t now = wallClockMicroseconds();
  const std::tm local = localTime(static_cast<std::time_t>(now / 1'000'000));
  const long long wholeSeconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return static_cast<std::uint64_t>(wholeSeconds * 1'000'000LL + now % 1'000'000);
}
