#include "commands.h"

#include <cstdio>
#include <cstdlib>

#include "run_failure.h"

void CommandWindow::resetToCreationState() {
  for (const ParameterField field : design::kParameterFields) clearField(field);
  for (const Button which : design::kButtons)
    setButtonEnabled(which, design::designOf(design::controlOf(which)).enabledAtCreation);
  blankPicture();
  // So that typing after a Restart never lands in a field by accident.
  focusControl(design::kFocusedAtCreation);
  centreOnScreen();
}

void Commands::press(design::Control control) {
  const std::optional<Button> button = design::buttonOf(control);
  if (!button || !window_.buttonEnabled(*button)) return;
  switch (*button) {
    case Button::cmdDraw:
      run();
      break;
    case Button::cmdRestart:
      restart();
      break;
    case Button::cmdQuit:
      quit();
  }
}

void Commands::run() {
  // Before the run starts: the first run never returns here.
  shows_ = PictureShows::wholeRun;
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
  if (shows_ == PictureShows::wholeRun) shows_ = PictureShows::sitesPickedSinceRestart;
}

void Commands::quit() { std::exit(0); }

void Commands::windowClosed() { std::exit(0); }

std::string Commands::describePicture() const {
  const SimulationRun* run = driver_.currentRun();
  if (run == nullptr) return ::describePicture(PictureShows::nothing, nullptr, nullptr);
  return ::describePicture(shows_, &run->lattice(), &run->parameters());
}
