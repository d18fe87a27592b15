// Long use of the real program: many cycles of Restart then Run.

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
    ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart) && isEnabled(kQuit); }))
        << "cycle " << number;
    expectCreationState();
    click(kRun);
    ASSERT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); })) << "cycle " << number;
  }
};

TEST_F(SoakTest, ThreeHundredRestartsAndRunsKeepMemoryAndStackFlat) {
  startRun("3.7", "2");
  long residentAtTen = 0;
  long stackAtTen = 0;
  for (int number = 1; number <= kCycles; ++number) {
    ASSERT_NO_FATAL_FAILURE(cycle(number));
    if (number == 10) {
      residentAtTen = program->residentKiB();
      stackAtTen = program->stackKiB();
    }
  }
  const long residentAtEnd = program->residentKiB();
  EXPECT_EQ(program->stackKiB(), stackAtTen);
#ifndef PELMOR_SANITIZED
  // (AddressSanitizer keeps freed memory in quarantine, so resident memory
  // says nothing in that build.)
  EXPECT_LE(residentAtEnd - residentAtTen, 2048) << "KiB after 10 cycles: " << residentAtTen
                                                 << ", after " << kCycles << ": " << residentAtEnd;
#endif
  RecordProperty("ResidentKiBAfter10", static_cast<int>(residentAtTen));
  RecordProperty("ResidentKiBAfterLast", static_cast<int>(residentAtEnd));
  std::printf("resident memory: %ld KiB after 10 cycles, %ld KiB after %d\n", residentAtTen, residentAtEnd,
              kCycles);
  click(kQuit);
  expectEndsWithStatusZero();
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
    if (GetParam() == ClosePoint::whileLooping) {
      ASSERT_TRUE(waitUntil([&] { return isEnabled(kRestart); }));
    }
  }
  display.requestClose(window);
  expectEndsWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(Points, CloseDuringCyclesTest,
                         testing::Values(ClosePoint::afterRestart, ClosePoint::duringFill,
                                         ClosePoint::whileLooping),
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
