#include "commands.h"

#include <cstdio>
#include <cstdlib>

#include "run_failure.h"

void Commands::run() {
  try {
    driver_.startRun();
  } catch (const RunFailure& failure) {
    std::fprintf(stderr, "Pelmor: %s\n", failure.what());
    std::fflush(stderr);
    window_.showFailure(failure.what());
    std::exit(1);
  }
}

void Commands::restart() {
  window_.resetToCreationState();
  window_.setButtonEnabled(Button::cmdQuit, true);
  window_.showWindow();
}

void Commands::quit() { std::exit(0); }

void Commands::windowClosed() { std::exit(0); }
