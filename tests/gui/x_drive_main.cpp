// Takes the README's screenshot: starts the program on the current display,
// types a and b, clicks Run, waits, and saves the window as a PNG.
//
//   x_drive screenshot PROGRAM A B SECONDS OUTPUT.png

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "pelmor_layout.h"
#include "program_process.h"
#include "x_driver.h"

int main(int argc, char** argv) {
  if (argc != 7 || std::string(argv[1]) != "screenshot") {
    std::fprintf(stderr, "usage: %s screenshot PROGRAM A B SECONDS OUTPUT.png\n", argv[0]);
    return 2;
  }
  using namespace pelmor;
  xdriver::Display display;
  ProgramProcess program(argv[2]);
  Window window = 0;
  if (!xdriver::waitUntil([&] {
        const auto windows = display.windowsNamed("Form1");
        if (!windows.empty()) window = windows.front();
        return window != 0;
      })) {
    std::fprintf(stderr, "the program showed no window\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  display.click(window, kText1.centreX(), kText1.centreY());
  display.type(window, argv[3]);
  display.click(window, kText2.centreX(), kText2.centreY());
  display.type(window, argv[4]);
  display.click(window, kRun.centreX(), kRun.centreY());
  std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[5])));
  xdriver::writePng(display.capture(window, 0, 0, kWindowWidth, kWindowHeight), argv[6]);
  display.click(window, kQuit.centreX(), kQuit.centreY());
  // A picture from a run that went wrong is no screenshot.
  const auto end = program.waitForExit();
  const std::string report = sanitizerReportIn(program.standardError());
  if (!end || *end != ProcessEnd::exitedWith(0) || !report.empty()) {
    std::fprintf(stderr, "the program %s after Quit%s%s\n", end ? describe(*end).c_str() : "did not end",
                 report.empty() ? "" : "; it reported: ", report.c_str());
    return 1;
  }
  return 0;
}
