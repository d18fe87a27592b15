// The GUI tests run against the Windows program under Wine: the files of
// suites that describe what every front end does (gui_test.cpp,
// soak_test.cpp, desktop_test.cpp; see tests/gui/CMakeLists.txt), all of
// their tests but the cases that look at what only the Linux program has or
// what Wine cannot show. A suite added to those files runs here too.

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kLeftOut =
    // Pasting: Wine takes a new X selection only a while after the last, so
    // a second paste straight after the first may get the first one's text.
    // Number reading is the core's, and its tests run under Wine too.
    "Texts/HarmlessTextTest.*:"
    // Memory and stack read from /proc describe Wine's process, not the
    // program's Windows heap and thread stack.
    "SoakTest.*MemoryAndStackFlat:"
    // Wine keeps a copy of each window's pixels, as the compositor of
    // Windows does, and repaints an uncovered part from it without asking
    // the program: the picture never shows the background there.
    "PelmorTest.APartOfThePictureCoveredAndUncoveredShowsTheBackgroundUntilRepainted:"
    // A Windows message box has its one button at the bottom centre.
    "Dismissals/FailureMessageTest.StandsOverTheWindowInPlainWordsAndEndsWithStatusOne/CloseButton";

}  // namespace

int main(int argc, char** argv) {
  // The default filter; one given on the command line replaces it.
  GTEST_FLAG_SET(filter, std::string("*-") + kLeftOut);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
