// The program on the second of two X screens, the display's default one.

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

class SecondScreenTest : public PelmorTest {};

TEST_F(SecondScreenTest, TheWindowIsCentredOnTheScreenItIsOn) {
  ASSERT_EQ(DefaultScreen(display.raw()), 1) << "this suite runs on screen 1 of two";
  ASSERT_NE(display.screenWidth(), DisplayWidth(display.raw(), 0));
  expectCreationState();  // centred on the default screen, which is screen 1
  startRun("3.7", "2");
  ASSERT_NO_FATAL_FAILURE(moveWindowTo(3, 4));
  click(kRestart);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); }));
  expectCreationState();
}

}  // namespace
