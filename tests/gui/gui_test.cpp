// The real program in a real X server, driven through XTEST and read back
// pixel by pixel.

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

TEST_F(PelmorTest, StartsInItsCreationState) {
  expectCreationState();
  EXPECT_FALSE(isEnabled(kQuit));
  EXPECT_TRUE(pictureIsBlank());
}

TEST_F(PelmorTest, ARunPaintsOnlyPaletteColoursAndOnlyInsideThePicture) {
  // Everything but the picture's interior and the buttons, before and after.
  const Image before = display.capture(window, 0, 0, kWindowWidth, kWindowHeight);
  startRun("3.7", "2");
  const Image after = display.capture(window, 0, 0, kWindowWidth, kWindowHeight);
  auto inside = [](const Box& box, int x, int y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
  };
  int differences = 0;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      if (inside(kPictureInterior, x, y)) {
        ASSERT_TRUE(isPaletteColour(after.at(x, y))) << x << "," << y;
      } else if (!inside(kRun, x, y) && !inside(kRestart, x, y) && !inside(kQuit, x, y) && !inside(kText1, x, y) &&
                 !inside(kText2, x, y) && !(before.at(x, y) == after.at(x, y))) {
        if (differences++ < 5) ADD_FAILURE() << "changed at " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(differences, 0) << "pixels outside the picture's interior changed";
  EXPECT_TRUE(hasText(kText1));
  EXPECT_FALSE(isEnabled(kRun));
}

TEST_F(PelmorTest, EmptyFieldsTurnEveryPickedSiteToColourZero) {
  startRun("", "");
  expectChangesOnlyTo(kPalette[0]);
}

TEST_F(PelmorTest, RestartBringsBackTheCreationStateWhileTheRunGoesOn) {
  startRun("3.7", "2");
  ASSERT_NO_FATAL_FAILURE(moveWindowTo(40, 30));  // so that Restart has to centre it again
  click(kRestart);
  // Each of Restart's changes shows once the program has drawn it, not all
  // at once: wait for every one of them, then look at the whole.
  ASSERT_TRUE(waitUntil([&] {
    const auto where = display.geometry(window);
    return isEnabled(kRun) && !isEnabled(kRestart) && !hasText(kText1) && !hasText(kText2) &&
           std::abs(where.x + where.width / 2 - display.screenWidth() / 2) <= 1 &&
           std::abs(where.y + where.height / 2 - display.screenHeight() / 2) <= 1;
  })) << "the window did not come back to its creation state";
  expectCreationState();
  EXPECT_TRUE(isEnabled(kQuit));
  // The picture was blanked. Only the fill painted row 0 and column 0: from
  // now on they show the background for good, however fast the run repaints
  // the rest.
  EXPECT_TRUE(waitUntil([&] { return allBackground(kRow0) && allBackground(kColumn0); }));
  // And the run keeps painting into it.
  const Image first = capture(kPictureInterior);
  EXPECT_TRUE(waitUntil([&] { return !(capture(kPictureInterior).pixels == first.pixels); }));
  EXPECT_TRUE(allBackground(kRow0) && allBackground(kColumn0));
}

TEST_F(PelmorTest, APartOfThePictureCoveredAndUncoveredShowsTheBackgroundUntilRepainted) {
  startRun("3.7", "2");
  // Another window over the picture's top left corner, frame and all; then
  // it goes away.
  const Rgb coverColour{40, 90, 160};  // neither the background nor in the palette
  const int coveredWidth = 130;        // of the picture's interior
  const int coveredHeight = 110;
  const auto where = display.geometry(window);
  const int left = where.x + kPictureInterior.x;
  const int top = where.y + kPictureInterior.y;
  const Window cover = display.mapCover(left - 20, top - 10, coveredWidth + 20, coveredHeight + 10, coverColour);
  // (What a window shows under another is undefined: look at the screen.)
  ASSERT_TRUE(waitUntil([&] {
    return display.capture(DefaultRootWindow(display.raw()), left, top, 1, 1).pixels[0] == coverColour;
  })) << "the other window never showed over the picture";
  display.removeCover(cover);

  // Row 0 and column 0, painted by the fill alone, show the background where
  // they were covered, and the fill's colours elsewhere.
  const Box coveredRow0{kRow0.x, kRow0.y, coveredWidth, 1};
  const Box uncoveredRow0{kRow0.x + coveredWidth, kRow0.y, kRow0.width - coveredWidth, 1};
  const Box coveredColumn0{kColumn0.x, kColumn0.y, 1, coveredHeight};
  const Box uncoveredColumn0{kColumn0.x, kColumn0.y + coveredHeight, 1, kColumn0.height - coveredHeight};
  EXPECT_TRUE(waitUntil([&] { return allBackground(coveredRow0) && allBackground(coveredColumn0); }));
  EXPECT_TRUE(allPaletteColours(uncoveredRow0));
  EXPECT_TRUE(allPaletteColours(uncoveredColumn0));
  // The rest of the uncovered part is the run's to repaint, and it does.
  const Box coveredRest{kPictureInterior.x + 1, kPictureInterior.y + 1, coveredWidth - 1, coveredHeight - 1};
  EXPECT_TRUE(waitUntil([&] { return allPaletteColours(coveredRest); }));
  EXPECT_TRUE(allBackground(coveredRow0) && allBackground(coveredColumn0));
}

TEST_F(PelmorTest, RunAfterRestartSupersedesTheOlderRun) {
  startRun("3.7", "2");
  click(kRestart);
  // Restart shown as disabled too, so that the newer run's Restart, once
  // enabled, tells its fill is over.
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); }));
  startRun("", "");  // a = b = 0: the newer run paints its picks black
  expectChangesOnlyTo(kPalette[0]);
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(PelmorTest, QuitEndsTheProgramWhileARunLoops) {
  startRun("3.7", "2");
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(PelmorTest, QuitEndsTheProgramAfterARestart) {
  startRun("3.7", "2");
  click(kRestart);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && isEnabled(kQuit); }));
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(PelmorTest, ClosingTheWindowBeforeARunEndsTheProgram) {
  display.requestClose(window);
  expectEndsWithStatus(0);
}

TEST_F(PelmorTest, ClosingTheWindowWhileARunLoopsEndsTheProgram) {
  startRun("3.7", "2");
  display.requestClose(window);
  expectEndsWithStatus(0);
}

TEST_F(PelmorTest, ClosingTheWindowDuringTheFillEndsTheProgram) {
  typeInto(kText1, "3.7");
  click(kRun);
  ASSERT_TRUE(waitUntil([&] { return fillHasStarted(); })) << "the run did not start";
  display.requestClose(window);  // queued behind the fill, handled after it
  expectEndsWithStatus(0);
}

TEST_F(PelmorTest, ClosingTheWindowAfterARestartEndsTheProgram) {
  startRun("3.7", "2");
  click(kRestart);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun); }));
  display.requestClose(window);
  expectEndsWithStatus(0);
}

TEST_F(PelmorTest, EscapeNeitherClosesTheWindowNorEndsTheProgram) {
  click(kText1);
  display.pressKey(window, XK_Escape);
  startRun("", "");
  display.pressKey(window, XK_Escape);
  EXPECT_FALSE(program->waitForExit(std::chrono::milliseconds(500)).has_value());
  EXPECT_TRUE(display.isViewable(window));
}

TEST_F(PelmorTest, TabMovesFromAToBThenThePictureThenRunThenBackToA) {
  click(kText1);
  display.pressKey(window, XK_Tab);
  display.type(window, "2");
  EXPECT_TRUE(waitUntil([&] { return hasText(kText2); }));
  EXPECT_FALSE(hasText(kText1));
  display.pressKey(window, XK_Tab);  // the picture, round (Quit and Restart are disabled)
  display.pressKey(window, XK_Tab);  // Run
  display.pressKey(window, XK_Tab);  // back to a
  display.type(window, "3");
  EXPECT_TRUE(waitUntil([&] { return hasText(kText1); }));
}

// While a run paints as fast as it can, a key is answered at once: the
// program looks at the window system every half millisecond or so (and the
// Linux program reads input whenever it waits for the display as well). Keys
// are typed one after another, each once the field shows what the one before
// did, and the whole chain must be answered within a bound of a quarter of a
// second a key, which holds by far on a loaded machine (at a load of 13, 40
// keys took half a second on Linux and under Wine, and 2.7 s under Wine with
// two more suites beside it), and which a program looking only every half
// second cannot keep: each key then comes just after a look and waits for the
// next (under Wine, almost half a second a key), and chance cannot bring 80
// such waits under the bound.
TEST_F(PelmorTest, KeysAreAnsweredAtOnceWhileARunPaintsAsFastAsItCan) {
  startRun("", "2");
  ASSERT_NO_FATAL_FAILURE(answerKeysWithin(80, std::chrono::seconds(20)));
  click(kQuit);
  expectEndsWithStatus(0);
}

struct Texts {
  std::string a;
  std::string b;
  std::string name;
};

void PrintTo(const Texts& texts, std::ostream* out) { *out << texts.name; }

// Parameters whose run fails, and what its report must say (one of two
// failures where the random picks decide which comes first).
struct FailingTexts {
  Texts texts;
  std::string said;
  std::string orSaid;
};

void PrintTo(const FailingTexts& failing, std::ostream* out) { *out << failing.texts.name; }

class FailingRunTest : public PelmorTest, public testing::WithParamInterface<FailingTexts> {};

TEST_P(FailingRunTest, ShowsAMessageAndEndsWithAnErrorOnceItIsDismissed) {
  typeInto(kText1, GetParam().texts.a);
  typeInto(kText2, GetParam().texts.b);
  click(kRun);
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  const std::string report = program->standardError();
  EXPECT_TRUE(report.find(GetParam().said) != std::string::npos ||
              (!GetParam().orSaid.empty() && report.find(GetParam().orSaid) != std::string::npos))
      << report;
  EXPECT_NE(report.find("A run goes on for ever with a from 0 to 3.8"), std::string::npos) << report;
  EXPECT_TRUE(program->isRunning()) << "the program must wait for the user";
  display.pressKey(message, XK_Escape);
  expectEndsWithStatus(1);
}

INSTANTIATE_TEST_SUITE_P(Parameters, FailingRunTest,
                         testing::Values(FailingTexts{{"", "40", "ColourFailure"}, "has no colour", ""},
                                         FailingTexts{{"-1e6", "", "Overflow"}, "does not fit a cell", ""},
                                         FailingTexts{
                                             {"", "1e39", "InfiniteB"}, "beyond the single-precision range", ""},
                                         FailingTexts{{"", "-16", "MinusSixteen"}, "Division by zero", "has no colour"},
                                         FailingTexts{{"", "-2", "MinusTwo"}, "Division by zero", "has no colour"}),
                         [](const auto& info) { return info.param.texts.name; });

class HarmlessTextTest : public PelmorTest, public testing::WithParamInterface<Texts> {};

TEST_P(HarmlessTextTest, RunsWithoutFailing) {
  pasteInto(kText1, GetParam().a);
  pasteInto(kText2, GetParam().b);
  click(kRun);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kQuit) && isEnabled(kRestart); })) << "the fill did not end";
  // Give the loop a good many steps to fail in.
  EXPECT_FALSE(program->waitForExit(std::chrono::milliseconds(700)).has_value()) << program->standardError();
  EXPECT_TRUE(display.windowsNamed("Pelmor").empty()) << "a failure message appeared";
  click(kQuit);
  expectEndsWithStatus(0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HarmlessTextTest,
    testing::Values(Texts{"", "", "Empty"}, Texts{"   ", " \t ", "Blanks"}, Texts{"abc", "abc", "Letters"},
                    Texts{"2,5", "2,5", "DecimalComma"}, Texts{"3.5abc", "3.5abc", "TrailingLetters"},
                    Texts{"-", "-", "SignOnly"}, Texts{".", ".", "PointOnly"}, Texts{"1e", "1e", "BareExponent"},
                    Texts{"3" + std::string(9999, '7'), "2." + std::string(9998, '5'), "TenThousandDigits"},
                    Texts{"3.7" + std::string(9997, 'x'), std::string(9999, ' ') + "2", "TenThousandCharacters"},
                    Texts{"3.7\x01\x07\x1b\x7f", "2\x02\x08\r\n9", "ControlCharacters"},
                    Texts{"3,7\xc3\xa9\xe2\x82\xac",
                          "\xc3\x9f"
                          "2\xe4\xb8\xad",
                          "NonAsciiLetters"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
