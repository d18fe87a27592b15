// The program on a screen smaller than its window (640 x 480): where the
// window and the failure message stand.

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

class SmallScreenTest : public PelmorTest {
 protected:
  // The failure message of a window standing partly off the screen is moved
  // onto the screen's work area, however far its centre over the window lies
  // outside it.
  void expectTheFailureMessageOnTheScreenWithTheWindowAt(int windowX, int windowY) {
    // Typed while the field is on the screen; Run pressed from the keyboard
    // (Shift+Tab twice from b), wherever the button then is.
    typeInto(kText2, "40");
    display.pressKey(window, XK_Tab, true);
    display.pressKey(window, XK_Tab, true);
    display.moveWindow(window, windowX, windowY);
    ASSERT_TRUE(waitUntil([&] {
      const auto at = display.geometry(window);
      return at.x == windowX && at.y == windowY;
    }));
    display.pressKey(window, XK_space);
    expectTheFailureMessageOnTheScreen();
  }

  // The failure message stands on the screen; dismissed, the program ends
  // with status 1.
  void expectTheFailureMessageOnTheScreen() {
    const Window message = waitForFailureMessage();
    ASSERT_NE(message, 0U) << "no failure message";
    const auto box = display.geometry(message);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, display.screenWidth());
    EXPECT_LE(box.y + box.height, display.screenHeight());
    display.pressKey(message, XK_Return);
    expectEndsWithStatus(1);
  }
};
TEST_F(SmallScreenTest, RestartPlacesTheWindowAsTheFirstShowDid) {
  ASSERT_LT(display.screenWidth(), kWindowWidth) << "this suite needs a small screen";
  const auto first = display.geometry(window);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  startRun("3.7", "2");
  click(kRestart);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); }));
  const auto again = display.geometry(window);
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(SmallScreenTest, TheFailureMessageStaysOnTheScreen) {
  typeInto(kText2, "40");
  click(kRun);
  expectTheFailureMessageOnTheScreen();
}

TEST_F(SmallScreenTest, TheFailureMessageOfAWindowPastTheBottomRightStaysOnTheScreen) {
  // Centred over this window, the message would end about 350 pixels past
  // the right edge and 250 past the bottom.
  expectTheFailureMessageOnTheScreenWithTheWindowAt(400, 300);
}

TEST_F(SmallScreenTest, TheFailureMessageOfAWindowPastTheTopLeftStaysOnTheScreen) {
  expectTheFailureMessageOnTheScreenWithTheWindowAt(-500, -400);
}

}  // namespace
