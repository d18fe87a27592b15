// The real window's WindowOps on a real display, without driving the
// program: where a site lands, what is clipped, painting while the window is
// not shown, and the shade of each colour, read back from the X server and
// checked against this test's own table of the palette.

// GoogleTest first: the X11 headers define macros (None, Bool) it also uses.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../remembering_window_ops.h"
#include "fltk_window_ops.h"
#include "main_window.h"
#include "run_failure.h"
#include "simulation_run.h"

namespace {

struct Shade {
  std::uint8_t red, green, blue;
};

// The standard 16-colour text-mode palette, in attribute order, written here
// once so that a wrong or misplaced entry of the program's own is seen.
constexpr std::array<Shade, 16> kShades = {{{0, 0, 0},
                                            {0, 0, 128},
                                            {0, 128, 0},
                                            {0, 128, 128},
                                            {128, 0, 0},
                                            {128, 0, 128},
                                            {128, 128, 0},
                                            {192, 192, 192},
                                            {128, 128, 128},
                                            {0, 0, 255},
                                            {0, 255, 0},
                                            {0, 255, 255},
                                            {255, 0, 0},
                                            {255, 0, 255},
                                            {255, 255, 0},
                                            {255, 255, 255}}};

unsigned long pixelOf(const Shade& shade) {
  return (static_cast<unsigned long>(shade.red) << 16) | (static_cast<unsigned long>(shade.green) << 8) | shade.blue;
}

// Counts the X errors on FLTK's display connection while it lives. FLTK's
// own handler only prints them, so drawing into a window that is gone would
// otherwise go unnoticed.
class XErrorCounter {
 public:
  XErrorCounter() {
    fl_open_display();  // FLTK sets its handler when it opens the display
    XSync(fl_display, False);
    errors_ = 0;
    previous_ = XSetErrorHandler(count);
  }
  ~XErrorCounter() {
    XSync(fl_display, False);
    XSetErrorHandler(previous_);
  }
  XErrorCounter(const XErrorCounter&) = delete;
  XErrorCounter& operator=(const XErrorCounter&) = delete;

  // The errors of every request sent so far.
  int errors() const {
    XSync(fl_display, False);
    return errors_;
  }
  int lastRequestCode() const { return lastRequestCode_; }

 private:
  static int count(Display*, XErrorEvent* error) {
    ++errors_;
    lastRequestCode_ = error->request_code;
    return 0;
  }

  // Xlib's handler is a plain function: the count cannot be a member.
  static inline int errors_ = 0;
  static inline int lastRequestCode_ = 0;
  XErrorHandler previous_ = nullptr;
};

class WindowOpsTest : public testing::Test {
 protected:
  // Whatever a test paints, none of it may be refused by the X server.
  void TearDown() override {
    EXPECT_EQ(xErrors.errors(), 0) << "X errors, the last of request " << xErrors.lastRequestCode();
  }

  void showAndSettle() {
    window.show();
    while (!window.visible()) Fl::wait(0.05);
    // Let the first exposure be drawn before painting over it.
    for (int i = 0; i < 20; ++i) {
      XSync(fl_display, False);
      Fl::wait(0.01);
    }
  }

  Shade pixelAt(int x, int y) {
    XSync(fl_display, False);
    XImage* image = XGetImage(fl_display, fl_xid(&window), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<std::uint8_t>((pixel >> 16) & 0xff), static_cast<std::uint8_t>((pixel >> 8) & 0xff),
            static_cast<std::uint8_t>(pixel & 0xff)};
  }

  // Tab (Shift+Tab when `back`) as the toolkit hands it to the window: no
  // control takes it.
  void pressTab(bool back) {
    Fl::e_keysym = FL_Tab;
    Fl::e_state = back ? FL_SHIFT : 0;
    window.handle(FL_KEYBOARD);
    Fl::e_state = 0;
  }

  static void expectShade(const Shade& actual, const Shade& expected) {
    EXPECT_EQ(actual.red, expected.red);
    EXPECT_EQ(actual.green, expected.green);
    EXPECT_EQ(actual.blue, expected.blue);
  }

  Pelmor window;
  FltkWindowOps ops{window};
  XErrorCounter xErrors;
};

TEST_F(WindowOpsTest, PaintsSiteXYAtPixelXYOfThePictureInterior) {
  showAndSettle();
  const int left = window.picture().interiorX();
  const int top = window.picture().interiorY();
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    ops.plotSite(colour * 20, 396 - colour, colour);
  }
  ops.pumpEvents();
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    expectShade(pixelAt(left + colour * 20, top + 396 - colour), kShades[static_cast<std::size_t>(colour)]);
  }
}

TEST_F(WindowOpsTest, ARunsFillShowsEverySiteInTheShadeOfItsColour) {
  showAndSettle();
  RememberingWindowOps remembering(ops);
  RandomSource random = RandomSource::withFixedSeed(20261213);
  const SimulationRun run(remembering, random);  // fills the lattice, painting every site
  ops.pumpEvents();
  XSync(fl_display, False);
  const PictureFrame& picture = window.picture();
  XImage* image = XGetImage(fl_display, fl_xid(&window), picture.interiorX(), picture.interiorY(),
                            static_cast<unsigned>(picture.interiorW()), static_cast<unsigned>(picture.interiorH()),
                            AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::array<int, 16> seen{};
  int wrong = 0;
  for (int x = 0; x < picture.interiorW(); ++x) {
    for (int y = 0; y < picture.interiorH(); ++y) {
      const int colour = remembering.colourAt(x, y);
      ASSERT_GE(colour, 0) << "the fill left site " << x << "," << y << " unpainted";
      ++seen[static_cast<std::size_t>(colour)];
      const unsigned long pixel = XGetPixel(image, x, y) & 0xffffff;
      if (pixel != pixelOf(kShades[static_cast<std::size_t>(colour)]) && ++wrong <= 5)
        ADD_FAILURE() << "site " << x << "," << y << " of colour " << colour << " shows " << std::hex << pixel;
    }
  }
  XDestroyImage(image);
  EXPECT_EQ(wrong, 0);
  for (int colour = 0; colour < 16; ++colour) EXPECT_GT(seen[static_cast<std::size_t>(colour)], 0) << colour;
}

TEST_F(WindowOpsTest, SitesBeyondTheInteriorAreClipped) {
  showAndSettle();
  const PictureFrame& picture = window.picture();
  const int right = picture.interiorX() + picture.interiorW();  // first pixel of the frame
  const int bottom = picture.interiorY() + picture.interiorH();
  const Shade frameRight = pixelAt(right, picture.interiorY() + 100);
  const Shade frameBottom = pixelAt(picture.interiorX() + 100, bottom);
  for (int site = picture.interiorW(); site <= 400; ++site) {
    ops.plotSite(site, 100, 12);
    ops.plotSite(100, site, 12);
  }
  ops.plotSite(picture.interiorW() - 1, 100, 12);  // the last site inside
  expectShade(pixelAt(right - 1, picture.interiorY() + 100), kShades[12]);
  expectShade(pixelAt(right, picture.interiorY() + 100), frameRight);
  expectShade(pixelAt(picture.interiorX() + 100, bottom), frameBottom);
}

// The picture is a Tab stop: Shift+Tab from Run, where the focus is at
// creation, reaches it, and its frame shows it, drawn alone: the sites
// painted on the interior stay (a repaint of the whole picture would blank
// them). Tab goes on to Run, and the frame is as it was.
TEST_F(WindowOpsTest, ThePictureShowsTheFocusOnItsFrameAndKeepsItsSites) {
  showAndSettle();
  const PictureFrame& picture = window.picture();
  const int last = picture.interiorW() - 1;
  const std::array<std::array<int, 2>, 5> sites{{{0, 0}, {last, 0}, {0, last}, {last, last}, {200, 200}}};
  for (const auto& [x, y] : sites) ops.plotSite(x, y, 12);
  ops.pumpEvents();
  // The frame's outer line, one pixel of each side: bottom, right, top, left.
  const std::array<std::array<int, 2>, 4> outerLine{{{picture.x() + 200, picture.y() + picture.h() - 1},
                                                     {picture.x() + picture.w() - 1, picture.y() + 200},
                                                     {picture.x() + 200, picture.y()},
                                                     {picture.x(), picture.y() + 200}}};
  std::vector<Shade> unfocused;
  unfocused.reserve(outerLine.size());
  for (const auto& [x, y] : outerLine) unfocused.push_back(pixelAt(x, y));
  const auto expectTheSites = [&] {
    for (const auto& [x, y] : sites)
      expectShade(pixelAt(picture.interiorX() + x, picture.interiorY() + y), kShades[12]);
  };

  pressTab(true);
  ASSERT_EQ(Fl::focus(), static_cast<const Fl_Widget*>(&picture));
  Fl::flush();
  for (const auto& [x, y] : outerLine) {
    const Shade shade = pixelAt(x, y);
    EXPECT_TRUE(shade.red < 48 && shade.green < 48 && shade.blue < 48) << "no focus shown at " << x << "," << y;
  }
  expectTheSites();

  pressTab(false);
  ASSERT_EQ(Fl::focus(), &window.button(Button::cmdDraw));
  Fl::flush();
  for (std::size_t i = 0; i < outerLine.size(); ++i)
    expectShade(pixelAt(outerLine[i][0], outerLine[i][1]), unfocused[i]);
  expectTheSites();
}

TEST_F(WindowOpsTest, AnIndexOutsideThePaletteIsAColourFailure) {
  showAndSettle();
  for (const int index : {-1, 16, 32767}) {
    try {
      ops.plotSite(5, 6, index);
      ADD_FAILURE() << "no failure for " << index;
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.kind(), RunFailure::Kind::colourOutOfRange);
      EXPECT_EQ(failure.site(), (Site{5, 6}));
    }
  }
}

TEST_F(WindowOpsTest, PaintingBeforeTheWindowIsShownOrAfterItIsHiddenDoesNothing) {
  ops.plotSite(10, 10, 4);
  ops.pumpEvents();
  EXPECT_EQ(xErrors.errors(), 0) << "painted before the window was shown";
  showAndSettle();
  ops.plotSite(10, 10, 4);
  window.hide();
  ops.plotSite(11, 11, 4);
  ops.pumpEvents();
  EXPECT_EQ(xErrors.errors(), 0) << "painted into the hidden window";
  showAndSettle();  // shown again, with a new X window
  ops.plotSite(12, 12, 9);
  expectShade(pixelAt(window.picture().interiorX() + 12, window.picture().interiorY() + 12), kShades[9]);
}

TEST_F(WindowOpsTest, ButtonsAndFieldsAreTheWindowsOwn) {
  EXPECT_TRUE(window.button(Button::cmdDraw).active());
  EXPECT_FALSE(window.button(Button::cmdQuit).active());
  EXPECT_FALSE(window.button(Button::cmdRestart).active());
  ops.setButtonEnabled(Button::cmdQuit, true);
  ops.setButtonEnabled(Button::cmdDraw, false);
  EXPECT_TRUE(window.button(Button::cmdQuit).active());
  EXPECT_FALSE(window.button(Button::cmdDraw).active());
  EXPECT_EQ(ops.readParameterText(ParameterField::Text1), "");
  EXPECT_STREQ(window.label(), "Form1");
  EXPECT_EQ(window.w(), 667);
  EXPECT_EQ(window.h(), 564);
}

TEST_F(WindowOpsTest, TwoWindowOpsSideBySideEachPaceTheServerAndTheOlderMayGoFirst) {
  showAndSettle();
  constexpr int kProbes = 3;  // each painter exchanges probes with the server
  auto older = std::make_unique<FltkWindowOps>(window);
  FltkWindowOps newer(window);
  for (int site = 0; site < kProbes * X11ServerPacer::kSitesPerProbe; ++site) {
    older->plotSite(site % 397, 1, 2);
    newer.plotSite(site % 397, 2, 4);
  }
  older.reset();
  // The survivor goes on pacing and handling events with the older gone.
  for (int site = 0; site < kProbes * X11ServerPacer::kSitesPerProbe; ++site) {
    newer.plotSite(site % 397, 3, 9);
    newer.pumpEvents();
  }
  Fl::check();
  expectShade(pixelAt(window.picture().interiorX() + 7, window.picture().interiorY() + 3), kShades[9]);
}

TEST(ScaledWindowOpsTest, AtScaleTwoASiteIsATwoByTwoSquareClippedToTheInterior) {
  Pelmor window(2);
  FltkWindowOps ops(window);
  window.show();
  while (!window.visible()) Fl::wait(0.05);
  for (int i = 0; i < 20; ++i) {
    XSync(fl_display, False);
    Fl::wait(0.01);
  }
  const PictureFrame& picture = window.picture();
  ASSERT_EQ(picture.interiorW(), 2 * 397);
  ops.plotSite(10, 20, 12);
  ops.plotSite(396, 396, 14);  // the last site inside
  ops.plotSite(397, 100, 9);   // beyond the interior: clipped
  ops.pumpEvents();
  XSync(fl_display, False);
  XImage* image = XGetImage(fl_display, fl_xid(&window), picture.interiorX(), picture.interiorY(),
                            static_cast<unsigned>(picture.interiorW() + 4), static_cast<unsigned>(picture.interiorH()),
                            AllPlanes, ZPixmap);
  auto at = [&](int x, int y) { return XGetPixel(image, x, y) & 0xffffff; };
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(at(20 + dx, 40 + dy), pixelOf(kShades[12]));
      EXPECT_EQ(at(792 + dx, 792 + dy), pixelOf(kShades[14]));
    }
  }
  EXPECT_NE(at(22, 40), pixelOf(kShades[12])) << "one site, one square";
  EXPECT_NE(at(794, 200), pixelOf(kShades[9])) << "painted over the frame";
  XDestroyImage(image);
}

}  // namespace
