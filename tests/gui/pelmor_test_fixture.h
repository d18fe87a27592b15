#pragma once

// The fixture of the GUI tests: the real program started on the current
// display, and what a person would look at and do with its window.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "pelmor_layout.h"
#include "pelmor_look.h"
#include "program_process.h"
#include "x_driver.h"

namespace pelmor {

using xdriver::Image;
using xdriver::Rgb;
using xdriver::waitUntil;

class PelmorTest : public testing::Test {
 protected:
  void SetUp() override { start(); }

  void start(const Launch& launch = {}) {
    program = std::make_unique<ProgramProcess>(PELMOR_PROGRAM, launch);
    ASSERT_TRUE(waitUntil([&] {
      const auto windows = display.windowsNamed("Form1");
      if (windows.empty()) return false;
      window = windows.front();
      return true;
    })) << "no window captioned Form1";
    // The window is drawn once it is mapped; wait until it stands still
    // (with Run on the screen: a window manager may place it late).
    ASSERT_TRUE(waitUntil([&] {
      if (!isOnScreen(kRun)) return false;
      const auto first = captureShownPart();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const auto second = captureShownPart();
      return first && second && isEnabled(kRun) && first->pixels == second->pixels;
    }));
  }

  // The part of the window that is on the screen (X cannot read the rest),
  // unless the window moves meanwhile.
  std::optional<Image> captureShownPart() const {
    const auto where = display.geometry(window);
    const int width = std::min(where.width, display.screenWidth() - std::max(where.x, 0));
    const int height = std::min(where.height, display.screenHeight() - std::max(where.y, 0));
    return display.captureIfShown(window, std::max(-where.x, 0), std::max(-where.y, 0), width, height);
  }

  bool isOnScreen(const Box& box) const {
    const Box at = scaled(box);
    const auto where = display.geometry(window);
    return where.x + at.x >= 0 && where.y + at.y >= 0 && where.x + at.x + at.width <= display.screenWidth() &&
           where.y + at.y + at.height <= display.screenHeight();
  }

  // A box of the window as laid out at scale 1, where it stands at the
  // window's scale: every length of the window grows with it.
  Box scaled(const Box& box) const { return {box.x * scale, box.y * scale, box.width * scale, box.height * scale}; }

  Image capture(const Box& box) const {
    const Box at = scaled(box);
    return display.capture(window, at.x, at.y, at.width, at.height);
  }

  bool isEnabled(const Box& button) const { return looksEnabled(capture(button)); }
  // Typed text shows as dark glyphs over several columns; the text cursor of
  // an empty field is one narrow line.
  bool hasText(const Box& field) const { return textColumns(field) > 3 * scale; }
  // The columns of a field's inside that show some of its text.
  int textColumns(const Box& field) const {
    const Box at = scaled(field);
    const int frame = 2 * scale;
    return darkColumns(
        display.capture(window, at.x + frame, at.y + frame, at.width - 2 * frame, at.height - 2 * frame));
  }

  int countInPicture(const std::function<bool(const Rgb&)>& predicate) const {
    int count = 0;
    for (const Rgb& pixel : capture(kPictureInterior).pixels)
      if (predicate(pixel)) ++count;
    return count;
  }
  bool pictureIsBlank() const {
    return countInPicture([](const Rgb& pixel) { return !(pixel == kBackground); }) == 0;
  }
  bool allBackground(const Box& box) const {
    for (const Rgb& pixel : capture(box).pixels)
      if (!(pixel == kBackground)) return false;
    return true;
  }
  bool allPaletteColours(const Box& box) const {
    for (const Rgb& pixel : capture(box).pixels)
      if (!isPaletteColour(pixel)) return false;
    return true;
  }
  // A fill has started since the picture was last blanked: the fill paints
  // column 0 first, and nothing else ever paints it.
  bool fillHasStarted() const { return !allBackground(kColumn0); }

  // Moves the window elsewhere on the screen, as its user would, and waits
  // until it stands there. The Windows program under Wine is moved through
  // the system (PELMOR_MOVE_WINDOW), as a user's drag moves it there: Wine
  // from 10 on takes no move that the X server made for another client when
  // no window manager runs, and would go on placing clicks and the failure
  // message where the window was.
  void moveWindowTo(int x, int y) {
#ifdef PELMOR_MOVE_WINDOW
    const std::string move = std::string(PELMOR_MOVE_WINDOW) + " " + std::to_string(x) + " " + std::to_string(y);
    ASSERT_EQ(std::system(move.c_str()), 0) << move;
#else
    display.moveWindow(window, x, y);
#endif
    ASSERT_TRUE(waitUntil([&] {
      const auto where = display.geometry(window);
      return where.x == x && where.y == y;
    })) << "the window did not move";
  }

  void click(const Box& box) { display.click(window, scaled(box).centreX(), scaled(box).centreY()); }
  void typeInto(const Box& field, const std::string& text) {
    click(field);
    display.type(window, text);
  }

  // Run with the given texts, and wait until the fill is over.
  void startRun(const std::string& a, const std::string& b) {
    if (!a.empty()) typeInto(kText1, a);
    if (!b.empty()) typeInto(kText2, b);
    click(kRun);
    ASSERT_TRUE(waitUntil([&] { return isEnabled(kQuit) && isEnabled(kRestart); })) << "the fill did not end";
  }

  // Types `keys` keys into field a, a digit then the key that erases it, each
  // once the field shows what the one before did; fails unless the whole
  // chain is answered within `bound`.
  void answerKeysWithin(int keys, std::chrono::seconds bound) {
    using std::chrono::milliseconds;
    click(kText1);
    const auto start = std::chrono::steady_clock::now();
    for (int key = 1; key <= keys; ++key) {
      const bool digit = key % 2 == 1;
      display.pressKey(window, digit ? XK_5 : XK_BackSpace);
      const auto left = std::chrono::duration_cast<milliseconds>(start + bound - std::chrono::steady_clock::now());
      ASSERT_TRUE(waitUntil([&] { return hasText(kText1) == digit; }, std::max(left, milliseconds(0))))
          << "only " << key - 1 << " of " << keys << " keys were answered within " << bound.count() << " s";
    }
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%d keys answered in %lld ms\n", keys, static_cast<long long>(took.count()));
  }

  void expectCreationState() {
    EXPECT_TRUE(isEnabled(kRun));
    EXPECT_FALSE(isEnabled(kRestart));
    EXPECT_FALSE(hasText(kText1));
    EXPECT_FALSE(hasText(kText2));
    const auto where = display.geometry(window);
    EXPECT_EQ(where.width, kWindowWidth * scale);
    EXPECT_EQ(where.height, kWindowHeight * scale);
    // Twice the centres, so that an odd size is not rounded: centred to a pixel.
    EXPECT_NEAR(2 * where.x + where.width, display.screenWidth(), 2);
    EXPECT_NEAR(2 * where.y + where.height, display.screenHeight(), 2);
  }

  static int pixelsChanged(const Image& before, const Image& after) {
    int changed = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i)
      if (!(after.pixels[i] == before.pixels[i])) ++changed;
    return changed;
  }

  // Between two looks at the picture, every pixel that changed took `colour`,
  // and the run went on painting: over a thousand pixels changed, or none is
  // left to change, every site the loop picks (all but row 0 and column 0)
  // showing `colour` (while the test waited for its turn on a loaded machine,
  // the run may have got that far before the first look).
  void expectChangesOnlyTo(const Rgb& colour) {
    const Image before = capture(kPictureInterior);
    int changed = 0;
    ASSERT_TRUE(waitUntil([&] {
      const Image after = capture(kPictureInterior);
      changed = 0;
      for (std::size_t i = 0; i < after.pixels.size(); ++i) {
        if (after.pixels[i] == before.pixels[i]) continue;
        EXPECT_EQ(after.pixels[i], colour) << "pixel " << i;
        if (!(after.pixels[i] == colour)) return true;
        ++changed;
      }
      return changed > 1000 || pickedSitesAllShow(after, colour);
    })) << "the picture hardly changed";
  }
  static bool pickedSitesAllShow(const Image& picture, const Rgb& colour) {
    for (int y = 1; y < picture.height; ++y)
      for (int x = 1; x < picture.width; ++x)
        if (!(picture.at(x, y) == colour)) return false;
    return true;
  }

  void pasteInto(const Box& field, const std::string& text) {
    if (text.empty()) return;
    click(field);
    ASSERT_TRUE(display.paste(window, text)) << "the program did not take the pasted text";
  }

  Window waitForFailureMessage() {
    Window message = 0;
    waitUntil([&] {
      const auto windows = display.windowsNamed("Pelmor");
      if (!windows.empty()) message = windows.front();
      return message != 0;
    });
    return message;
  }

  // The program ends by itself, soon, with exactly `status`: not killed by a
  // signal, and with no sanitizer report on its standard error.
  void expectEndsWithStatus(int status) {
    const auto end = program->waitForExit();
    const std::string errors = program->standardError();
    ASSERT_TRUE(end.has_value()) << "the program is still running; standard error:\n" << errors;
    EXPECT_EQ(*end, ProcessEnd::exitedWith(status)) << "standard error:\n" << errors;
    EXPECT_EQ(sanitizerReportIn(errors), "") << "standard error:\n" << errors;
  }

  xdriver::Display display;
  // The window's scale: 2 on a 192-dpi desktop.
  int scale = 1;
  std::unique_ptr<ProgramProcess> program;
  Window window = 0;
};

}  // namespace pelmor
