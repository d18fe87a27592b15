// The GUI tests run against the Windows program under Wine: the shared
// tests, less those that look at what only the Linux program has.

#include <gtest/gtest.h>

namespace {

// Memory and stack read from /proc describe Wine's own process there, not the
// program's Windows heap and stack.
constexpr const char* kLinuxOnly = "SoakTest.ThreeHundredRestartsAndRunsKeepMemoryAndStackFlat:"
                                   "SoakTest.RestartRunRunInOneGoThirtyTimesKeepsMemoryAndStackFlat";

}  // namespace

int main(int argc, char** argv) {
  // The default filter; one given on the command line replaces it.
  GTEST_FLAG_SET(filter, std::string("-") + kLinuxOnly);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
