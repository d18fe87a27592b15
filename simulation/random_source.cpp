#include "random_source.h"

#include <chrono>
#include <ctime>

#include "local_time.h"

std::uint64_t RandomSource::microsecondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const std::tm local = localTime(seconds);
  const long long wholeSeconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  const auto fraction = duration_cast<microseconds>(now.time_since_epoch() % 1s);
  return static_cast<std::uint64_t>(wholeSeconds * 1'000'000LL + fraction.count());
}
