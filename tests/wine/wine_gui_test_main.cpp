// The GUI tests run against the Windows program under Wine: the suites that
// describe what every front end does, less the cases that look at what only
// the Linux program has or what Wine cannot show.

#include <gtest/gtest.h>

#include <string>

namespace {

// Pasting (Texts/HarmlessTextTest) is not among them: Wine takes a new X
// selection only a while after the last, so a second paste straight after
// the first may get the first one's text. Number reading is the core's, and
// its tests run under Wine too.
constexpr const char* kShared =
    "PelmorTest.*:Parameters/FailingRunTest.*:SoakTest.*:Points/CloseDuringCyclesTest.*:"
    "KeyboardTest.*:Walks/TabOrderTest.*:Dismissals/FailureMessageTest.*";

constexpr const char* kLeftOut =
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
  GTEST_FLAG_SET(filter, std::string(kShared) + "-" + kLeftOut);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
