// The keyboard and the failure message, on the usual test display: Enter,
// the tab order, and how the message stands and is dismissed. What every
// desktop front end does: the Windows program runs these under Wine too
// (tests/wine/wine_gui_test_main.cpp).

#include <cstdlib>
#include <ostream>
#include <string>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

class KeyboardTest : public PelmorTest {};

TEST_F(KeyboardTest, EnterAndKeypadEnterPressTheFocusedButton) {
  for (const unsigned long key : {XK_Return, XK_KP_Enter}) {
    // Run has the focus at start-up and after Restart.
    display.pressKey(window, key);
    ASSERT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); })) << "Run was not pressed";
    click(kRestart);
    ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); }));
  }
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(KeyboardTest, EnterInAFieldChangesNeitherItsTextNorTheFocus) {
  click(kText2);
  display.type(window, "2");
  ASSERT_TRUE(waitUntil([&] { return textColumns(kText2) > 0; }));
  const int oneDigit = textColumns(kText2);
  display.pressKey(window, XK_Return);
  display.pressKey(window, XK_KP_Enter);
  display.type(window, "5");
  // Still in b, the 2 kept and the 5 after it; a untouched, Run not pressed.
  EXPECT_TRUE(waitUntil([&] { return textColumns(kText2) > oneDigit; })) << "the field lost its text or the focus";
  EXPECT_FALSE(hasText(kText1));
  EXPECT_TRUE(isEnabled(kRun));
}

TEST_F(KeyboardTest, AfterRestartTypingLandsInNoField) {
  startRun("3.7", "2");
  click(kRestart);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); }));
  display.type(window, "123");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(hasText(kText1));
  EXPECT_FALSE(hasText(kText2));
  // The focus is on Run: Space presses it.
  display.pressKey(window, XK_space);
  EXPECT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); }));
  click(kQuit);
  expectEndsWithStatus(0);
}

// The tab order, walked from a with Quit and Restart enabled (while a run
// loops; Run is disabled then) and with Run and Quit enabled (after
// Restart): no state has all three enabled. Tab goes the picture, Run, a,
// b, Quit, Restart, skipping what is disabled; Shift+Tab goes back. Where a
// walk ends is told by pressing what has the focus: a digit typed shows in a
// field, Space presses a button; the picture takes neither, and Tab goes on
// from it to the control after it.
enum class Focus { picture, a, b, run, quit, restart };

struct TabWalk {
  bool afterRestart;
  int tabs;  // from a; Shift+Tab when negative
  Focus landsOn;
  std::string name;
};

void PrintTo(const TabWalk& walk, std::ostream* out) { *out << walk.name; }

class TabOrderTest : public PelmorTest, public testing::WithParamInterface<TabWalk> {};

TEST_P(TabOrderTest, LandsOnTheControlThatFollowsInTheDesignedOrder) {
  const TabWalk& walk = GetParam();
  startRun("", "");  // both fields left empty, so that a digit typed shows where it lands
  if (walk.afterRestart) {
    click(kRestart);
    ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart) && isEnabled(kQuit); }))
        << "Restart did not bring back the creation state";
  }
  click(kText1);
  for (int step = 0; step < std::abs(walk.tabs); ++step) display.pressKey(window, XK_Tab, walk.tabs < 0);

  switch (walk.landsOn) {
    case Focus::picture:
      display.type(window, "5");
      display.pressKey(window, XK_Tab);
      if (walk.afterRestart) {  // on to Run, which Space presses
        display.pressKey(window, XK_space);
        EXPECT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); })) << "Run was not pressed";
        EXPECT_FALSE(hasText(kText1));
      } else {  // on to a, past the disabled Run
        display.type(window, "6");
        EXPECT_TRUE(waitUntil([&] { return hasText(kText1); })) << "the digit did not show in a";
      }
      EXPECT_FALSE(hasText(kText2)) << "the digit typed on the picture showed in b";
      break;
    case Focus::a:
    case Focus::b: {
      const Box& field = walk.landsOn == Focus::a ? kText1 : kText2;
      const Box& other = walk.landsOn == Focus::a ? kText2 : kText1;
      display.type(window, "5");
      EXPECT_TRUE(waitUntil([&] { return hasText(field); })) << "the digit did not show";
      EXPECT_FALSE(hasText(other));
      EXPECT_TRUE(program->isRunning());
      break;
    }
    case Focus::run:
      display.pressKey(window, XK_space);
      EXPECT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); })) << "Run was not pressed";
      break;
    case Focus::quit:
      display.pressKey(window, XK_space);
      expectEndsWithStatus(0);
      break;
    case Focus::restart:
      display.pressKey(window, XK_space);
      EXPECT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); })) << "Restart was not pressed";
      EXPECT_TRUE(program->isRunning());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, TabOrderTest,
                         testing::Values(TabWalk{false, 1, Focus::b, "WhileRunningTabOnceToB"},
                                         TabWalk{false, 2, Focus::quit, "WhileRunningTabTwiceToQuit"},
                                         TabWalk{false, 3, Focus::restart, "WhileRunningTabThriceToRestart"},
                                         TabWalk{false, 4, Focus::picture, "WhileRunningTabFourTimesToThePicture"},
                                         TabWalk{false, 5, Focus::a, "WhileRunningTabFiveTimesBackToA"},
                                         TabWalk{false, -1, Focus::picture, "WhileRunningShiftTabOnceToThePicture"},
                                         TabWalk{false, -2, Focus::restart, "WhileRunningShiftTabTwiceToRestart"},
                                         TabWalk{false, -3, Focus::quit, "WhileRunningShiftTabThriceToQuit"},
                                         TabWalk{true, 2, Focus::quit, "AfterRestartTabTwiceToQuit"},
                                         TabWalk{true, 3, Focus::picture, "AfterRestartTabThriceToThePicture"},
                                         TabWalk{true, 4, Focus::run, "AfterRestartTabFourTimesToRun"},
                                         TabWalk{true, -1, Focus::run, "AfterRestartShiftTabOnceToRun"},
                                         TabWalk{true, -2, Focus::picture, "AfterRestartShiftTabTwiceToThePicture"},
                                         TabWalk{true, -3, Focus::quit, "AfterRestartShiftTabThriceToQuit"}),
                         [](const auto& info) { return info.param.name; });

enum class Dismissal { enter, keypadEnter, escape, closeButton, windowManager };

class FailureMessageTest : public PelmorTest, public testing::WithParamInterface<Dismissal> {};

TEST_P(FailureMessageTest, StandsOverTheWindowInPlainWordsAndEndsWithStatusOne) {
  // Away from the centre, so that a message at the screen's centre or at the
  // pointer would be told from one over the window.
  ASSERT_NO_FATAL_FAILURE(moveWindowTo(500, 300));
  typeInto(kText2, "1e39");
  click(kRun);
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  const auto main = display.geometry(window);
  const auto box = display.geometry(message);
  // Twice the centres, so that an odd size is not rounded: centred to two pixels.
  EXPECT_NEAR(2 * box.x + box.width, 2 * main.x + main.width, 4);
  EXPECT_NEAR(2 * box.y + box.height, 2 * main.y + main.height, 4);
  EXPECT_LE(box.width, 520);
  EXPECT_NE(program->standardError().find("gave no number, because b is infinite."), std::string::npos)
      << program->standardError();
  EXPECT_TRUE(program->isRunning()) << "the program must wait for the user";

  switch (GetParam()) {
    case Dismissal::enter:
      display.pressKey(message, XK_Return);
      break;
    case Dismissal::keypadEnter:
      display.pressKey(message, XK_KP_Enter);
      break;
    case Dismissal::escape:
      display.pressKey(message, XK_Escape);
      break;
    case Dismissal::closeButton:
      // The button stands at the bottom right of the message.
      display.click(message, box.width - 50, box.height - 22);
      break;
    case Dismissal::windowManager:
      display.requestClose(message);
      break;
  }
  expectEndsWithStatus(1);
}

INSTANTIATE_TEST_SUITE_P(Dismissals, FailureMessageTest,
                         testing::Values(Dismissal::enter, Dismissal::keypadEnter, Dismissal::escape,
                                         Dismissal::closeButton, Dismissal::windowManager),
                         [](const auto& info) {
                           switch (info.param) {
                             case Dismissal::enter:
                               return "Enter";
                             case Dismissal::keypadEnter:
                               return "KeypadEnter";
                             case Dismissal::escape:
                               return "Escape";
                             case Dismissal::closeButton:
                               return "CloseButton";
                             case Dismissal::windowManager:
                               break;
                           }
                           return "WindowManager";
                         });

}  // namespace
