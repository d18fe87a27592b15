// The Windows program under Wine on a desktop of one density (LogPixels of
// the prefix, set by with_wine_display.sh --dpi): laid out at the
// whole-number scale of that density, with text that grows with the layout,
// and every site a square of its colour.
//
//   wine_density_tests --dpi=DPI [GoogleTest flags]
//
// With PELMOR_TEST_SCREENSHOTS set to a folder, the painting case also saves
// the window there as pelmor-DPIdpi.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

int desktopDpi = 96;

// The scale each density gives: the nearest whole number to dpi / 96,
// halves rounding down.
int scaleOf(int dpi) {
  switch (dpi) {
    case 96:
    case 120:
    case 144:
      return 1;
    case 168:
    case 192:
      return 2;
    default:
      ADD_FAILURE() << "no scale known for " << dpi << " dpi";
      return 1;
  }
}

inline constexpr Box kLabel1{480, 48, 73, 33};
inline constexpr Box kLabel2{480, 88, 73, 25};

// The bounding box of a caption's ink in part of the window: the pixels of
// its text, black or (on a disabled button) grey.
struct Ink {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive, in the part
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

bool isInk(const Rgb& pixel) { return pixel.red + pixel.green + pixel.blue < 3 * 180; }

Ink inkOf(const Image& part) {
  Ink ink{part.width, part.height, -1, -1};
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      if (!isInk(part.at(x, y))) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// What each control shows, and the size of its ink at scale 1 in the message
// font of this Wine's prefix at 96 dpi when these tests were written: a font
// of the design's size. Another system, or another Wine, gives another font
// (narrower, say), so a caption's ink is held only to a band around these
// sizes, a quarter either way, as many times larger as the layout is. That
// still tells text scaled once with the window from text left at the
// desktop's density (half the size at scale 2, half as large again at 144
// dpi) or scaled twice. The labels wrap where the font's widths make them
// wrap, so only their first line's height is held to the band.
struct Caption {
  const char* name;
  Box box;
  int inset;     // at scale 1: the button's frame and focus mark, the field's edge
  int inkWidth;  // 0 where the wrapping decides it
  int lineHeight;
};

const Caption kCaptions[] = {
    {"Run", kRun, 5, 19, 8},
    {"Restart", kRestart, 5, 40, 8},
    {"Quit", kQuit, 5, 22, 9},
    {"Parameter a ? (=< 3.8)", kLabel1, 0, 0, 8},
    {"Parameter b ?", kLabel2, 0, 0, 8},
    {"3.7 typed in a", kText1, 2, 16, 8},
};

// The rows of a caption's first line of ink: from its top down to the first
// row without ink.
int firstLineHeight(const Image& part, const Ink& ink) {
  int y = ink.top;
  auto rowHasInk = [&](int row) {
    for (int x = ink.left; x <= ink.right; ++x)
      if (isInk(part.at(x, row))) return true;
    return false;
  };
  while (y <= ink.bottom && rowHasInk(y)) ++y;
  return y - ink.top;
}

// A size of ink at `scale` that is within a quarter of `atScaleOne` times the
// scale, give or take the scale (a pixel of hinting at scale 1).
void expectInBand(const char* what, int measured, int atScaleOne, int scale) {
  const int expected = atScaleOne * scale;
  EXPECT_GE(measured, expected - expected / 4 - scale) << what;
  EXPECT_LE(measured, expected + expected / 4 + scale) << what;
}

class DensityTest : public PelmorTest {
 protected:
  void SetUp() override {
    scale = scaleOf(desktopDpi);
    start();
  }

  Image inside(const Box& box, int inset) const {
    const Box at = scaled(box);
    const int margin = inset * scale;
    return display.capture(window, at.x + margin, at.y + margin, at.width - 2 * margin, at.height - 2 * margin);
  }
};

TEST_F(DensityTest, TheWindowItsPictureAndItsTextAreLaidOutAtTheScaleOfTheDensity) {
  const auto where = display.geometry(window);
  EXPECT_EQ(where.width, kWindowWidth * scale);
  EXPECT_EQ(where.height, kWindowHeight * scale);

  // The picture's sunken edge is two lines of `scale` pixels, so that the
  // interior, blank before a run, shows 397 x 397 sites at every scale.
  // Wine may draw the picture a moment after the controls around it, so the
  // test waits until the picture shows so, or reports where it does not.
  const int edge = (kPictureInterior.x - kPicture.x) * scale;
  auto firstMisdrawnPixel = [&]() -> std::string {
    const Image frame = capture(kPicture);
    const int middle = frame.width / 2;
    for (int i = 0; i < frame.width; ++i) {
      const bool onEdge = i < edge || i >= frame.width - edge;
      if ((frame.at(i, middle) == kBackground) == onEdge) return "across the picture, pixel " + std::to_string(i);
      if ((frame.at(middle, i) == kBackground) == onEdge) return "down the picture, pixel " + std::to_string(i);
    }
    return "";
  };
  std::string misdrawn;
  EXPECT_TRUE(waitUntil([&] {
    misdrawn = firstMisdrawnPixel();
    return misdrawn.empty();
  })) << misdrawn;

  typeInto(kText1, "3.7");
  typeInto(kText2, "2");  // the text cursor leaves a
  ASSERT_TRUE(waitUntil([&] { return hasText(kText2); }));
  for (const Caption& caption : kCaptions) {
    SCOPED_TRACE(caption.name);
    const Image part = inside(caption.box, caption.inset);
    const Ink ink = inkOf(part);
    ASSERT_GE(ink.right, 0) << "no text shows";
    // All of it shows: it stops short of the control's right and bottom
    // edges, where the control would cut it off.
    EXPECT_LT(ink.right, part.width - 1);
    EXPECT_LT(ink.bottom, part.height - 1);
    if (caption.inkWidth > 0) expectInBand("width", ink.width(), caption.inkWidth, scale);
    expectInBand("height of the first line", firstLineHeight(part, ink), caption.lineHeight, scale);
  }
  click(kRun);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kQuit); }));
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(DensityTest, EverySiteIsASquareOfTheColourTheRunGaveIt) {
  // a = b = 0: after the fill, each site the loop picks turns to colour 0.
  click(kRun);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kQuit) && isEnabled(kRestart); })) << "the fill did not end";
  // Wine may show the buttons' new state before the last of the fill, so the
  // fill is taken once every site shows a colour of the palette (the blank
  // picture's background is none).
  Image filled;
  ASSERT_TRUE(waitUntil([&] {
    filled = capture(kPictureInterior);
    return std::all_of(filled.pixels.begin(), filled.pixels.end(), isPaletteColour);
  })) << "the fill never showed whole";
  ASSERT_EQ(filled.width, 397 * scale);
  ASSERT_EQ(filled.height, 397 * scale);
  // The loop has painted once many sites changed since the fill, or once
  // every site it picks (all but row 0 and column 0) is black: a test that
  // waited for its turn on a loaded machine may look only after that.
  auto siteIn = [&](const Image& picture, int column, int row) { return picture.at(column * scale, row * scale); };
  auto allPickedBlack = [&](const Image& picture) {
    for (int row = 1; row < 397; ++row)
      for (int column = 1; column < 397; ++column)
        if (!(siteIn(picture, column, row) == kPalette[0])) return false;
    return true;
  };
  ASSERT_TRUE(waitUntil([&] {
    const Image now = capture(kPictureInterior);
    int changedSites = 0;
    for (int row = 0; row < 397; ++row)
      for (int column = 0; column < 397; ++column)
        if (!(siteIn(now, column, row) == siteIn(filled, column, row))) ++changedSites;
    return changedSites > 5000 || allPickedBlack(now);
  })) << "the loop hardly painted";

  // Wine may hand a square to the X server in more than one piece, so a
  // capture can catch one half painted: a site is judged only where a second
  // capture straight after shows it the same, which a square in flux is not.
  // The two are taken again until most sites stood still between them (on a
  // loaded machine the loop may paint much between two captures).
  Image later;
  Image again;
  auto sameInBoth = [&](int x, int y) {
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx)
        if (!(later.at(x + dx, y + dy) == again.at(x + dx, y + dy))) return false;
    return true;
  };
  ASSERT_TRUE(waitUntil([&] {
    later = capture(kPictureInterior);
    again = capture(kPictureInterior);
    int still = 0;
    for (int y = 0; y < later.height; y += scale)
      for (int x = 0; x < later.width; x += scale)
        if (sameInBoth(x, y)) ++still;
    return still > 397 * 397 / 2;
  })) << "the picture hardly stood still between two captures";
  int fromTheFill = 0;
  int judged = 0;
  for (int y = 0; y < later.height; y += scale) {
    for (int x = 0; x < later.width; x += scale) {
      if (!sameInBoth(x, y)) continue;
      ++judged;
      const Rgb& site = later.at(x, y);
      const int column = x / scale;
      const int row = y / scale;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          ASSERT_EQ(later.at(x + dx, y + dy), site) << "site " << column << "," << row << " is not one square";
      if (site == filled.at(x, y)) {
        ASSERT_TRUE(isPaletteColour(site)) << "site " << column << "," << row;
        ++fromTheFill;
      } else {
        ASSERT_EQ(site, kPalette[0]) << "site " << column << "," << row << " changed to another colour than 0";
      }
    }
  }
  EXPECT_GT(fromTheFill, 0);
  EXPECT_GT(judged, 397 * 397 / 2);

  if (const char* folder = std::getenv("PELMOR_TEST_SCREENSHOTS"); folder != nullptr) {
    const auto where = display.geometry(window);
    xdriver::writePng(display.capture(window, 0, 0, where.width, where.height),
                      std::string(folder) + "/pelmor-" + std::to_string(desktopDpi) + "dpi.png");
  }
  click(kQuit);
  expectEndsWithStatus(0);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--dpi=", 0) == 0) desktopDpi = std::atoi(argument.c_str() + 6);
  }
  return RUN_ALL_TESTS();
}
