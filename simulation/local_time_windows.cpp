#include "local_time.h"

std::tm localTime(std::time_t seconds) {
  std::tm local{};
  localtime_s(&local, &seconds);  // the C runtime's order: result first
  return local;
}
