// The GUI tests run against the Windows program under Wine: the shared
// tests, less those that look at what only the Linux program has.

#include <gtest/gtest.h>

namespace {

constexpr const char* kLinuxOnly =
    // Memory and stack read from /proc describe Wine's process, not the
    // program's Windows heap and thread stack.
    "SoakTest.ThreeHundredRestartsAndRunsKeepMemoryAndStackFlat:"
    "SoakTest.RestartRunRunInOneGoThirtyTimesKeepsMemoryAndStackFlat:"
    // Wine keeps a copy of each window's pixels, as the compositor of
    // Windows does, and repaints an uncovered part from it without asking
    // the program: the picture never shows the background there.
    "PelmorTest.APartOfThePictureCoveredAndUncoveredShowsTheBackgroundUntilRepainted:"
    // Wine takes a new X selection only a while after the last: a second
    // paste straight after the first may get the first one's text.
    "Texts/HarmlessTextTest.*";

}  // namespace

int main(int argc, char** argv) {
  // The default filter; one given on the command line replaces it.
  GTEST_FLAG_SET(filter, std::string("-") + kLinuxOnly);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
