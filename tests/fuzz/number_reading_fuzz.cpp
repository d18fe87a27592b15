// libFuzzer target for number reading: it must never crash, never read past
// the text, and agree with the C library's conversion (in the "C" locale) on
// the prefix that the documented grammar accepts, found here by a regular
// expression rather than by the reader's own scanner.

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "number_reading.h"

namespace {

const std::regex& grammar() {
  static const std::regex pattern(R"(^[ \t]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?))");
  return pattern;
}

double reference(const std::string& text) {
  std::smatch match;
  if (!std::regex_search(text, match, grammar())) return 0.0;
  const std::string number = match[1].str();
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy: any read past the end is caught by AddressSanitizer.
  std::vector<char> exact(data, data + size);
  const double value = readNumber(std::string_view(exact.data(), exact.size()));

  const double expected = reference(std::string(exact.begin(), exact.end()));
  const bool same = (std::isnan(value) && std::isnan(expected)) ||
                    (value == expected && std::signbit(value) == std::signbit(expected));
  if (!same) {
    std::fprintf(stderr, "readNumber(\"%.*s\") = %a, reference %a\n", static_cast<int>(size),
                 reinterpret_cast<const char*>(data), value, expected);
    std::abort();
  }
  (void)toSinglePrecision(value);
  return 0;
}
