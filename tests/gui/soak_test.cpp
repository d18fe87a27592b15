// Long use of the real program: many cycles of Restart then Run.

#include <algorithm>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

constexpr int kCycles = 300;

class SoakTest : public PelmorTest {
 protected:
  // Restart, check the creation state, then Run with empty fields and wait
  // for the new run's fill to end.
  void cycle(int number) {
    click(kRestart);
    // Each of Restart's changes shows once the program has drawn it, the
    // buttons' states and the emptied fields not always together: wait for
    // all of them before looking at the whole.
    ASSERT_TRUE(waitUntil([&] {
      return isEnabled(kRun) && !isEnabled(kRestart) && isEnabled(kQuit) && !hasText(kText1) && !hasText(kText2);
    })) << "cycle "
        << number;
    expectCreationState();
    click(kRun);
    ASSERT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); })) << "cycle " << number;
  }

  // The program's stack and resident memory, taken once it has settled (after
  // ten rounds), to be compared with the end of the test.
  struct Footprint {
    long residentKiB = 0;
    long stackKiB = 0;
  };
  Footprint footprint() const { return {program->residentKiB(), program->stackKiB()}; }

  void expectFlatSince(const Footprint& settled, int rounds) {
    const Footprint end = footprint();
    EXPECT_EQ(end.stackKiB, settled.stackKiB);
#ifndef PELMOR_SANITIZED
    // (AddressSanitizer keeps freed memory in quarantine, so resident memory
    // says nothing in that build.)
    EXPECT_LE(end.residentKiB - settled.residentKiB, 2048)
        << "KiB after 10 rounds: " << settled.residentKiB << ", after " << rounds << ": " << end.residentKiB;
#endif
    RecordProperty("ResidentKiBAfter10", static_cast<int>(settled.residentKiB));
    RecordProperty("ResidentKiBAfterLast", static_cast<int>(end.residentKiB));
    std::printf("resident memory: %ld KiB after 10 rounds, %ld KiB after %d\n", settled.residentKiB, end.residentKiB,
                rounds);
  }
};

TEST_F(SoakTest, ThreeHundredRestartsAndRunsKeepMemoryAndStackFlat) {
  startRun("3.7", "2");
  Footprint settled;
  for (int number = 1; number <= kCycles; ++number) {
    ASSERT_NO_FATAL_FAILURE(cycle(number));
    if (number == 10) settled = footprint();
  }
  expectFlatSince(settled, kCycles);
  click(kQuit);
  expectEndsWithStatus(0);
}

// Restart, Run and Run again, clicked in one go, so that the program finds
// all three queued while its run loops: the new run must take over from the
// looping one without nesting inside it, however often this is done.
TEST_F(SoakTest, RestartRunRunInOneGoAHundredTimesKeepsMemoryAndStackFlat) {
  // A run nested inside another takes about 2 KiB of stack; the stack's first
  // 132 KiB are there from the start, so only some 60 nested runs show.
  constexpr int kBatches = 100;
  startRun("3.7", "2");
  const std::pair<int, int> restart{kRestart.centreX(), kRestart.centreY()};
  const std::pair<int, int> run{kRun.centreX(), kRun.centreY()};
  Footprint settled;
  for (int number = 1; number <= kBatches; ++number) {
    const Image row0Before = capture(kRow0);
    display.clickInOneGo(window, {restart, run, run});
    // Row 0 blanked by Restart and painted all over again by the new fill,
    // which is then over.
    ASSERT_TRUE(waitUntil([&] {
      if (isEnabled(kRun) || !isEnabled(kRestart)) return false;
      const Image row0 = capture(kRow0);
      return !(row0.pixels == row0Before.pixels) &&
             std::all_of(row0.pixels.begin(), row0.pixels.end(), isPaletteColour);
    })) << "batch "
        << number;
    // And it stays while the new run loops: the blanking of Restart, clicked
    // before, must not land on the fill.
    const Image row0Filled = capture(kRow0);
    const Image picture = capture(kPictureInterior);
    // The new run paints on (black, its fields emptied by Restart), unless
    // it had painted every site it picks before the test looked.
    ASSERT_TRUE(waitUntil([&] {
      const Image now = capture(kPictureInterior);
      return pixelsChanged(picture, now) > 1000 || pickedSitesAllShow(now, kPalette[0]);
    })) << "batch "
        << number << ": the new run hardly painted";
    ASSERT_TRUE(capture(kRow0).pixels == row0Filled.pixels)
        << "batch " << number << ": the fill's row 0 was painted over; "
        << (allBackground(kRow0) ? "it shows the background" : "");
    if (number == 10) settled = footprint();
  }
  expectFlatSince(settled, kBatches);
  // The newest run loops on: a = b = 0 paints its picks black.
  expectChangesOnlyTo(kPalette[0]);
  click(kQuit);
  expectEndsWithStatus(0);
}

// Where in a cycle the window is closed.
enum class ClosePoint { afterRestart, duringFill, whileLooping };

class CloseDuringCyclesTest : public SoakTest, public testing::WithParamInterface<ClosePoint> {};

TEST_P(CloseDuringCyclesTest, ClosingTheWindowEndsTheProgram) {
  startRun("3.7", "2");
  for (int number = 1; number <= 3; ++number) ASSERT_NO_FATAL_FAILURE(cycle(number));
  click(kRestart);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); }));
  if (GetParam() != ClosePoint::afterRestart) {
    click(kRun);
    // The click was taken: the new run's fill paints the blanked picture (and
    // only once it is over is Run shown disabled).
    ASSERT_TRUE(waitUntil([&] { return fillHasStarted(); })) << "the run did not start";
    if (GetParam() == ClosePoint::whileLooping) {
      ASSERT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); }));
    }
  }
  display.requestClose(window);
  expectEndsWithStatus(0);
}

INSTANTIATE_TEST_SUITE_P(Points, CloseDuringCyclesTest,
                         testing::Values(ClosePoint::afterRestart, ClosePoint::duringFill, ClosePoint::whileLooping),
                         [](const auto& info) {
                           switch (info.param) {
                             case ClosePoint::afterRestart:
                               return "AfterRestart";
                             case ClosePoint::duringFill:
                               return "DuringFill";
                             case ClosePoint::whileLooping:
                               break;
                           }
                           return "WhileLooping";
                         });

}  // namespace
