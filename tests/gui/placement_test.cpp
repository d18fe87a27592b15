// Where the program's windows stand, on the bare X server and under real
// window managers (see CMakeLists.txt): the window centred on the work area
// at start and after a Restart, the failure message over the window, and a
// window larger than the screen with its top-left corner on the screen.
// Window managers take their time to place a window: each test waits for
// what it checks.

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

class PlacementTest : public PelmorTest {
 protected:
  void SetUp() override {
    start();
    waitUntilActive();
  }

  // A window manager gives a new window the focus a while after it shows
  // it; keys typed before then would be lost. (On the bare X server no
  // window is made active, and the driver gives the focus itself.)
  void waitUntilActive() {
    if (!display.hasWindowManager()) return;
    ASSERT_TRUE(waitUntil([&] { return display.activeWindow() == window; })) << "the window never became active";
  }
  // Types into a field key by key, each seen in the field before the next.
  // (Under openbox a key typed through XTEST now and then never reaches the
  // window: such a key is typed again.)
  void enterText(const Box& field, const std::string& text) {
    click(field);
    for (const char character : text) {
      bool shown = false;
      for (int attempt = 1; attempt <= kAttempts && !shown; ++attempt) {
        const int before = textColumns(field);
        display.type(window, std::string(1, character));
        shown = waitForAttempt(attempt, std::chrono::seconds(2), [&] { return textColumns(field) > before; });
      }
      ASSERT_TRUE(shown) << "the field never showed '" << character << "'";
    }
  }
  // Clicks a button until the click shows (the same under openbox, for
  // clicks: now and then one never arrives).
  void clickUntil(const Box& button, const std::function<bool()>& shows) {
    bool shown = false;
    for (int attempt = 1; attempt <= kAttempts && !shown; ++attempt) {
      click(button);
      shown = waitForAttempt(attempt, std::chrono::seconds(3), shows);
    }
    ASSERT_TRUE(shown) << "the click never showed";
  }
  // A key or click that has not shown within a short while is taken for lost
  // and sent again; the last waits as long as any wait here, so that a slow
  // machine (an emulated one answers after several seconds) is not taken for
  // a lost event.
  static constexpr int kAttempts = 3;
  static bool waitForAttempt(int attempt, std::chrono::milliseconds shortWhile, const std::function<bool()>& shows) {
    return attempt < kAttempts ? waitUntil(shows, shortWhile) : waitUntil(shows);
  }

  // The window stands centred on the work area, give or take the rounding.
  bool isCentred(Window which) const {
    const auto area = display.workArea();
    const auto where = display.geometry(which);
    return std::abs(where.x + where.width / 2 - (area.x + area.width / 2)) <= 1 &&
           std::abs(where.y + where.height / 2 - (area.y + area.height / 2)) <= 1;
  }
  std::string describe(Window which) const {
    const auto area = display.workArea();
    const auto where = display.geometry(which);
    return "at (" + std::to_string(where.x) + ", " + std::to_string(where.y) + "), " + std::to_string(where.width) +
           " x " + std::to_string(where.height) + ", on a work area at (" + std::to_string(area.x) + ", " +
           std::to_string(area.y) + "), " + std::to_string(area.width) + " x " + std::to_string(area.height);
  }

  void restart() {
    clickUntil(kRestart, [&] { return isEnabled(kRun) && !isEnabled(kRestart); });
  }
};

TEST_F(PlacementTest, TheWindowStartsCentredOnTheWorkArea) {
  EXPECT_TRUE(waitUntil([&] { return isCentred(window); })) << describe(window);
}

TEST_F(PlacementTest, RestartCentresAMovedWindowAgain) {
  enterText(kText1, "3.7");
  enterText(kText2, "2");
  clickUntil(kRun, [&] { return !isEnabled(kRun); });
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kQuit) && isEnabled(kRestart); })) << "the fill did not end";
  ASSERT_NO_FATAL_FAILURE(moveWindowTo(40, 30));
  restart();
  EXPECT_TRUE(waitUntil([&] { return isCentred(window); })) << describe(window);
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(PlacementTest, TheFailureMessageStandsOverTheWindow) {
  // Away from the centre, so that a message centred on the screen would be
  // told from one over the window.
  ASSERT_NO_FATAL_FAILURE(moveWindowTo(500, 300));
  enterText(kText2, "40");
  clickUntil(kRun, [&] { return !display.windowsNamed("Pelmor").empty(); });
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  auto overTheWindow = [&] {
    const auto main = display.geometry(window);
    const auto box = display.geometry(message);
    return std::abs(box.x + box.width / 2 - (main.x + main.width / 2)) <= 2 &&
           std::abs(box.y + box.height / 2 - (main.y + main.height / 2)) <= 2;
  };
  EXPECT_TRUE(waitUntil(overTheWindow)) << "the message " << describe(message) << "; the window " << describe(window);
  display.pressKey(message, XK_Return);
  expectEndsWithStatus(1);
}

// 192 dpi on a screen of 1280 x 1024: the window, 1334 x 1128, is larger
// than the screen both ways.
class LargeWindowPlacementTest : public PlacementTest {
 protected:
  void SetUp() override {
    display.setDesktopResources("Xft.dpi:\t192\n");
    scale = 2;
    start();
    waitUntilActive();
  }

  bool topLeftAtTheWorkAreasCorner() const {
    const auto area = display.workArea();
    const auto where = display.geometry(window);
    return where.x == area.x && where.y == area.y;
  }
};

TEST_F(LargeWindowPlacementTest, TheTopLeftCornerStaysOnTheScreenAtStartAndAfterRestart) {
  ASSERT_GT(kWindowWidth * scale, display.screenWidth()) << "this suite needs a window larger than the screen";
  ASSERT_GT(kWindowHeight * scale, display.screenHeight());
  EXPECT_TRUE(waitUntil([&] { return topLeftAtTheWorkAreasCorner(); })) << describe(window);
  enterText(kText1, "3.7");
  enterText(kText2, "2");
  clickUntil(kRun, [&] { return !isEnabled(kRun); });
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kQuit) && isEnabled(kRestart); })) << "the fill did not end";
  ASSERT_NO_FATAL_FAILURE(moveWindowTo(-40, -30));
  restart();
  EXPECT_TRUE(waitUntil([&] { return topLeftAtTheWorkAreasCorner(); })) << describe(window);
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(LargeWindowPlacementTest, TheFailureMessageStaysOnTheScreen) {
  enterText(kText2, "40");
  clickUntil(kRun, [&] { return !display.windowsNamed("Pelmor").empty(); });
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  auto onTheScreen = [&] {
    const auto box = display.geometry(message);
    return box.x >= 0 && box.y >= 0 && box.x + box.width <= display.screenWidth() &&
           box.y + box.height <= display.screenHeight();
  };
  EXPECT_TRUE(waitUntil(onTheScreen)) << "the message " << describe(message);
  display.pressKey(message, XK_Return);
  expectEndsWithStatus(1);
}

}  // namespace
