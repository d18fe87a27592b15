// Shows the program at work: starts it on the current display, types a and b,
// clicks Run, and either saves the window as a PNG after some seconds (the
// README's screenshot), or records the window as it runs, frame by frame, as a
// looping GIF (the README's animation, and run.sh's picture when there is no
// display), or checks that the window's class is the one a desktop entry
// names (an installed program), or checks a run at a glance (a build for
// another processor, under an emulator): the fill paints every site in the
// palette's colours, all sixteen of them, the loop goes on painting in them,
// and Restart blanks the picture and brings back the empty fields while the
// run goes on painting. Each mode then clicks Quit and checks that the
// program ended with status 0.
//
//   x_drive screenshot PROGRAM A B SECONDS OUTPUT.png
//   x_drive animation PROGRAM A B SECONDS OUTPUT.gif
//   x_drive class PROGRAM A B CLASS
//   x_drive smoke PROGRAM A B

#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gif_animation.h"
#include "pelmor_layout.h"
#include "pelmor_look.h"
#include "program_process.h"
#include "x_driver.h"

namespace {

using namespace pelmor;
using Clock = std::chrono::steady_clock;

// Frames of the animation: eight a second (every frame of a run differs over
// the whole picture, so the rate sets the file's size), and the last one
// held for a while before the loop starts again.
constexpr auto kFrameInterval = std::chrono::milliseconds(125);
constexpr int kLastFrameCentiseconds = 200;

xdriver::Image captureWindow(const xdriver::Display& display, Window window) {
  return display.capture(window, 0, 0, kWindowWidth, kWindowHeight);
}

bool isEnabled(const xdriver::Display& display, Window window, const Box& button) {
  return looksEnabled(display.capture(window, button.x, button.y, button.width, button.height));
}

std::vector<xdriver::Frame> record(const xdriver::Display& display, Window window, double seconds) {
  std::vector<xdriver::Frame> frames;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  auto taken = start;
  for (auto next = start; next <= end; next += kFrameInterval) {
    std::this_thread::sleep_until(next);
    const auto now = Clock::now();
    if (!frames.empty()) {
      // The delay of each frame is the time that really passed until the next.
      const auto centiseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now - taken).count() / 10;
      frames.back().delayCentiseconds = static_cast<int>(centiseconds);
    }
    taken = now;
    frames.push_back({captureWindow(display, window), 0});
  }
  frames.back().delayCentiseconds = kLastFrameCentiseconds;
  return frames;
}

// Every pixel of the box is one of the palette's colours; the sixteen of them
// in the fill, which sets each site to a random one.
bool allPaletteColours(const xdriver::Image& image) {
  for (const xdriver::Rgb& pixel : image.pixels)
    if (!isPaletteColour(pixel)) return false;
  return true;
}
int coloursIn(const xdriver::Image& image) {
  std::set<int> colours;
  for (const xdriver::Rgb& pixel : image.pixels) colours.insert((pixel.red << 16) | (pixel.green << 8) | pixel.blue);
  return static_cast<int>(colours.size());
}
bool allBackground(const xdriver::Image& image) {
  for (const xdriver::Rgb& pixel : image.pixels)
    if (!(pixel == kBackground)) return false;
  return true;
}
// Dark glyphs over several columns: the field holds text (an empty one shows
// at most the narrow text cursor).
bool hasText(const xdriver::Display& display, Window window, const Box& field) {
  return darkColumns(display.capture(window, field.x + 2, field.y + 2, field.width - 4, field.height - 4)) > 3;
}
xdriver::Image capture(const xdriver::Display& display, Window window, const Box& box) {
  return display.capture(window, box.x, box.y, box.width, box.height);
}

// What a glance at a run shows, from Run on (the fill is over when Restart is
// enabled); a message on what went wrong, or "".
std::string smoke(xdriver::Display& display, Window window, std::chrono::milliseconds patience) {
  if (!xdriver::waitUntil([&] { return isEnabled(display, window, kRestart); }, patience))
    return "the fill did not end";
  const xdriver::Image filled = capture(display, window, kPictureInterior);
  if (!allPaletteColours(filled)) return "the fill painted colours that are not the palette's";
  if (const int colours = coloursIn(filled); colours != 16)
    return "the fill shows " + std::to_string(colours) + " colours, not the palette's 16";
  if (!xdriver::waitUntil(
          [&] {
            const xdriver::Image now = capture(display, window, kPictureInterior);
            return !(now.pixels == filled.pixels) && allPaletteColours(now);
          },
          patience))
    return "the run painted nothing after the fill, or not in the palette's colours";

  display.click(window, kRestart.centreX(), kRestart.centreY());
  // Row 0 and column 0 are painted by the fill alone: blank for good.
  if (!xdriver::waitUntil(
          [&] {
            return isEnabled(display, window, kRun) && !isEnabled(display, window, kRestart) &&
                   !hasText(display, window, kText1) && !hasText(display, window, kText2) &&
                   allBackground(capture(display, window, kRow0)) && allBackground(capture(display, window, kColumn0));
          },
          patience))
    return "Restart did not bring back the empty fields and a blank picture";
  if (!xdriver::waitUntil(
          [&] {
            const xdriver::Image now = capture(display, window, kPictureInterior);
            int painted = 0;
            for (const xdriver::Rgb& pixel : now.pixels) {
              if (pixel == kBackground) continue;
              if (!isPaletteColour(pixel)) return false;
              ++painted;
            }
            return painted > 100;
          },
          patience))
    return "after Restart the run did not go on painting in the palette's colours";
  return "";
}

// The class part of the window's WM_CLASS, which a desktop matches with the
// entry's StartupWMClass.
std::string windowClass(const xdriver::Display& display, Window window) {
  XClassHint hint{};
  if (XGetClassHint(display.raw(), window, &hint) == 0) return "";
  std::string name = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool known = (argc == 7 && (mode == "screenshot" || mode == "animation")) || (argc == 6 && mode == "class") ||
                     (argc == 5 && mode == "smoke");
  if (!known) {
    std::fprintf(stderr,
                 "usage: %s screenshot PROGRAM A B SECONDS OUTPUT.png\n"
                 "       %s animation PROGRAM A B SECONDS OUTPUT.gif\n"
                 "       %s class PROGRAM A B CLASS\n"
                 "       %s smoke PROGRAM A B\n",
                 argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  // A program checked at a glance may run under an emulator, many times
  // slower than a native one.
  const std::chrono::milliseconds patience = mode == "smoke" ? std::chrono::minutes(3) : std::chrono::seconds(60);
  try {
    xdriver::Display display;
    ProgramProcess program(argv[2]);
    Window window = 0;
    if (!xdriver::waitUntil(
            [&] {
              const auto windows = display.windowsNamed("Form1");
              if (!windows.empty()) window = windows.front();
              return window != 0;
            },
            patience)) {
      std::fprintf(stderr, "the program showed no window\n");
      return 1;
    }
    // The window shows black until it is first drawn (in the colour of the
    // system's scheme): wait until it is, and stands still.
    if (!xdriver::waitUntil(
            [&] {
              const xdriver::Image first = captureWindow(display, window);
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
              return !(first.at(0, 0) == xdriver::Rgb{0, 0, 0}) && isEnabled(display, window, kRun) &&
                     first.pixels == captureWindow(display, window).pixels;
            },
            patience)) {
      std::fprintf(stderr, "the window was never drawn\n");
      return 1;
    }
    display.click(window, kText1.centreX(), kText1.centreY());
    display.type(window, argv[3]);
    display.click(window, kText2.centreX(), kText2.centreY());
    display.type(window, argv[4]);
    display.click(window, kRun.centreX(), kRun.centreY());

    if (mode == "screenshot") {
      std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[5])));
      xdriver::writePng(captureWindow(display, window), argv[6]);
    } else if (mode == "animation") {
      xdriver::writeGif(record(display, window, std::atof(argv[5])), argv[6]);
    } else if (mode == "smoke") {
      if (const std::string wrong = smoke(display, window, patience); !wrong.empty()) {
        std::fprintf(stderr, "x_drive: %s\n", wrong.c_str());
        return 1;
      }
    } else if (const std::string found = windowClass(display, window); found != argv[5]) {
      std::fprintf(stderr, "the window's class is \"%s\", not \"%s\"\n", found.c_str(), argv[5]);
      return 1;
    }

    // Quit is enabled once the run's fill is over.
    if (!xdriver::waitUntil([&] { return isEnabled(display, window, kQuit); }, patience)) {
      std::fprintf(stderr, "Quit never became enabled\n");
      return 1;
    }
    display.click(window, kQuit.centreX(), kQuit.centreY());
    // A picture from a run that went wrong is no picture of the program.
    const auto end = program.waitForExit(patience);
    const std::string report = sanitizerReportIn(program.standardError());
    if (!end || *end != ProcessEnd::exitedWith(0) || !report.empty()) {
      std::fprintf(stderr, "the program %s after Quit%s%s\n", end ? describe(*end).c_str() : "did not end",
                   report.empty() ? "" : "; it reported: ", report.c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "x_drive: %s\n", error.what());
    return 1;
  }
  return 0;
}
