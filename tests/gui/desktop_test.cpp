// The program on desktops unlike the usual test display: a 192-dpi desktop,
// a 16-bit display, small screens, a second X screen, the keyboard, the
// failure message, the window's icon, and displays missing or lost. Each
// binary built from this file runs the suites of one kind of display, on an
// Xvfb made for it (see CMakeLists.txt).

#include <X11/Xatom.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

// The suites that need nothing more than the usual fixture, named for what
// they look at; each kind of display has its own binary.
class KeyboardTest : public PelmorTest {};
class WindowIconTest : public PelmorTest {};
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
class SecondScreenTest : public PelmorTest {};
class DepthSixteenTest : public PelmorTest {};

// ---------------------------------------------------------------- 192 dpi

class HiDpiTest : public PelmorTest {
 protected:
  void SetUp() override {
    display.setDesktopResources("Xft.dpi:\t192\n");
    scale = 2;
    start();
  }
};

TEST_F(HiDpiTest, TheWindowAndItsControlsAreTwiceTheirSize) {
  const auto where = display.geometry(window);
  EXPECT_EQ(where.width, 1334);
  EXPECT_EQ(where.height, 1128);
  // The controls answer at twice their places: type into both fields and
  // press Run there.
  startRun("3.7", "2");
  EXPECT_FALSE(isEnabled(kRun));
  EXPECT_TRUE(hasText(kText1));
  EXPECT_TRUE(hasText(kText2));
}

TEST_F(HiDpiTest, EverySiteIsAUniformTwoByTwoSquareOfAPaletteColour) {
  startRun("3.7", "2");
  const Image picture = capture(kPictureInterior);  // 794 x 794: sites 0..396
  ASSERT_EQ(picture.width, 794);
  // One capture is one request, which the X server answers between two of
  // the program's: no site changes while it is read.
  for (int y = 0; y < picture.height; y += 2) {
    for (int x = 0; x < picture.width; x += 2) {
      const Rgb& site = picture.at(x, y);
      ASSERT_TRUE(isPaletteColour(site)) << "site " << x / 2 << "," << y / 2;
      ASSERT_EQ(picture.at(x + 1, y), site) << "site " << x / 2 << "," << y / 2;
      ASSERT_EQ(picture.at(x, y + 1), site) << "site " << x / 2 << "," << y / 2;
      ASSERT_EQ(picture.at(x + 1, y + 1), site) << "site " << x / 2 << "," << y / 2;
    }
  }
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(HiDpiTest, TheFailureMessageIsAsWideAsTheScaleMakesIt) {
  // A long report, which fills the widest message there is at any scale.
  typeInto(kText2, "1e39");
  click(kRun);
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  const auto box = display.geometry(message);
  // About 500 pixels at scale 1 (the 96-dpi suite holds it to at most 520):
  // wider than that here, as every other length is, and no wider than twice.
  EXPECT_GT(box.width, 520);
  EXPECT_LE(box.width, 2 * 520);
  display.pressKey(message, XK_Return);
  expectEndsWithStatus(1);
}

// ------------------------------------------------------------ the keyboard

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
// Restart): no state has all three enabled. Tab goes Run, a, b, Quit,
// Restart, skipping what is disabled; Shift+Tab goes back. Where a walk
// ends is told by pressing what has the focus: a digit typed shows in a
// field, Space presses a button.
enum class Focus { a, b, run, quit, restart };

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

INSTANTIATE_TEST_SUITE_P(
    Walks, TabOrderTest,
    testing::Values(TabWalk{false, 1, Focus::b, "WhileRunningTabOnceToB"},
                    TabWalk{false, 2, Focus::quit, "WhileRunningTabTwiceToQuit"},
                    TabWalk{false, 3, Focus::restart, "WhileRunningTabThriceToRestart"},
                    TabWalk{false, 4, Focus::a, "WhileRunningTabFourTimesBackToA"},
                    TabWalk{false, -1, Focus::restart, "WhileRunningShiftTabOnceToRestart"},
                    TabWalk{false, -2, Focus::quit, "WhileRunningShiftTabTwiceToQuit"},
                    TabWalk{true, 2, Focus::quit, "AfterRestartTabTwiceToQuit"},
                    TabWalk{true, 3, Focus::run, "AfterRestartTabThriceToRun"},
                    TabWalk{true, -1, Focus::run, "AfterRestartShiftTabOnceToRun"},
                    TabWalk{true, -2, Focus::quit, "AfterRestartShiftTabTwiceToQuit"}),
    [](const auto& info) { return info.param.name; });

// -------------------------------------------------------------- the icon

TEST_F(WindowIconTest, HoldsTheProgramsIconInTheSizesWindowManagersUse) {
  const Atom icon = XInternAtom(display.raw(), "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display.raw(), window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                               &count, &remaining, &data),
            Success);
  ASSERT_NE(data, nullptr) << "no _NET_WM_ICON";
  std::set<long> sizes;
  const auto* values = reinterpret_cast<const long*>(data);
  bool coloured = false;
  for (unsigned long i = 0; i + 2 <= count;) {
    const long width = values[i];
    const long height = values[i + 1];
    ASSERT_EQ(width, height);
    ASSERT_LE(i + 2 + static_cast<unsigned long>(width * height), count);
    sizes.insert(width);
    for (long pixel = 0; pixel < width * height; ++pixel) {
      const auto argb = static_cast<unsigned long>(values[i + 2 + static_cast<unsigned long>(pixel)]);
      if (((argb >> 16) & 0xff) != (argb & 0xff)) coloured = true;
    }
    i += 2 + static_cast<unsigned long>(width * height);
  }
  XFree(data);
  for (const long size : {16L, 32L, 48L, 64L, 128L}) EXPECT_TRUE(sizes.count(size)) << size << " pixels";
  EXPECT_TRUE(coloured) << "the icon shows the palette, not a blank square";
}

// ----------------------------------------------------- the failure message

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

// ------------------------------------------- a screen smaller than the window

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

// ------------------------------------------------------ a second X screen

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

// ---------------------------------------------------------- 16-bit colour

TEST_F(DepthSixteenTest, EveryColourIsTheNearestTheDisplayShows) {
  ASSERT_EQ(DefaultDepth(display.raw(), DefaultScreen(display.raw())), 16) << "this suite needs depth 16";
  // What the driver reads back for the nearest 5-6-5 value of a shade.
  auto nearest = [](const Rgb& shade) {
    auto channel = [](int value, int largest) {
      const long level = std::lround(value * largest / 255.0);
      return static_cast<int>(level * 255 / largest);
    };
    return Rgb{channel(shade.red, 31), channel(shade.green, 63), channel(shade.blue, 31)};
  };
  std::set<std::tuple<int, int, int>> allowed;
  for (const Rgb& shade : kPalette) allowed.insert({nearest(shade).red, nearest(shade).green, nearest(shade).blue});
  ASSERT_EQ(allowed.size(), 16U);

  const Rgb background = nearest(kBackground);
  auto blankAround = [&](int x, int y) { return capture({x, y, 1, 1}).pixels.front() == background; };
  EXPECT_TRUE(blankAround(kPictureInterior.x + 5, kPictureInterior.y + 5)) << "the picture's background";
  EXPECT_TRUE(blankAround(10, 500)) << "the window's background";

  startRun("3.7", "2");
  for (const Rgb& pixel : capture(kPictureInterior).pixels)
    ASSERT_TRUE(allowed.count({pixel.red, pixel.green, pixel.blue}))
        << pixel.red << "," << pixel.green << "," << pixel.blue;
  click(kQuit);
  expectEndsWithStatus(0);
}

// ------------------------------------------------------------ no display

struct DisplayName {
  const char* value;  // nullptr: unset
  std::string said;
  std::string name;
};

void PrintTo(const DisplayName& name, std::ostream* out) { *out << name.name; }

class MissingDisplayTest : public testing::TestWithParam<DisplayName> {};

TEST_P(MissingDisplayTest, SaysSoInOneLineAndEndsWithStatusOne) {
  const std::string saved = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
  if (GetParam().value == nullptr) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", GetParam().value, 1);
  }
  ProgramProcess program(PELMOR_PROGRAM);
  setenv("DISPLAY", saved.c_str(), 1);
  const auto end = program.waitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, ProcessEnd::exitedWith(1));
  EXPECT_EQ(program.standardError(), GetParam().said + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, MissingDisplayTest,
    testing::Values(DisplayName{nullptr, "Pelmor needs an X display, and DISPLAY is not set.", "Unset"},
                    DisplayName{"", "Pelmor needs an X display, and DISPLAY is not set.", "Empty"},
                    DisplayName{":4711", "Pelmor cannot open the X display \":4711\".", "NoServer"},
                    DisplayName{"no such display", "Pelmor cannot open the X display \"no such display\".",
                                "Bogus"}),
    [](const auto& info) { return info.param.name; });

// An Xvfb of the test's own, which it can take away.
class OwnXvfb {
 public:
  OwnXvfb() {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(numberPipe[1], 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(numberPipe[1]);
    char text[16] = {};
    const ssize_t length = read(numberPipe[0], text, sizeof text - 1);
    close(numberPipe[0]);
    if (length > 0) name_ = ":" + std::to_string(std::atoi(text));
  }
  ~OwnXvfb() { stop(); }
  const std::string& name() const { return name_; }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

TEST(LostDisplayTest, ALostConnectionIsNamedAndEndsWithStatusOne) {
  OwnXvfb server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  const std::string saved = std::getenv("DISPLAY");
  setenv("DISPLAY", server.name().c_str(), 1);
  std::unique_ptr<ProgramProcess> program;
  {
    xdriver::Display display;
    program = std::make_unique<ProgramProcess>(PELMOR_PROGRAM);
    setenv("DISPLAY", saved.c_str(), 1);
    Window window = 0;
    ASSERT_TRUE(waitUntil([&] {
      const auto windows = display.windowsNamed("Form1");
      if (!windows.empty()) window = windows.front();
      return window != 0;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    display.click(window, kRun.centreX(), kRun.centreY());
    // The run loops once the fill is over; then the server goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  server.stop();
  const auto end = program->waitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, ProcessEnd::exitedWith(1));
  EXPECT_EQ(program->standardError(), "Pelmor: lost the connection to the X display " + server.name() + "\n");
}

}  // namespace
