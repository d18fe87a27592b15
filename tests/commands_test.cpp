// The order of each command's steps, shared by every front end, through a
// recording window.

#include "commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "recording_window_ops.h"

namespace {

class RecordingCommandWindow : public CommandWindow {
 public:
  std::vector<std::string> steps;

  void resetToCreationState() override { steps.push_back("reset"); }
  void setButtonEnabled(Button button, bool enabled) override {
    steps.push_back(std::string(enabled ? "enable " : "disable ") + std::to_string(static_cast<int>(button)));
  }
  void showWindow() override { steps.push_back("show"); }
  void showFailure(const std::string& message) override {
    // Seen by the death tests, which read standard error.
    std::fprintf(stderr, "message box: %s\n", message.c_str());
    steps.push_back("failure");
  }
};

class CommandsTest : public testing::Test {
 protected:
  RecordingCommandWindow window;
  RecordingWindowOps ops;
  RandomSource random = RandomSource::withFixedSeed(7);
  RunDriver driver{ops, random};
  Commands commands{window, driver};
};

TEST_F(CommandsTest, RestartResetsThenEnablesQuitThenShows) {
  commands.restart();
  EXPECT_EQ(window.steps,
            (std::vector<std::string>{"reset", "enable " + std::to_string(static_cast<int>(Button::cmdQuit)), "show"}));
}

TEST_F(CommandsTest, AFailedRunIsWrittenToStandardErrorThenShownThenEndsWithStatusOne) {
  ops.text2 = "40";  // a site of the upper half soon takes the value 16, which has no colour
  // Matchers rather than a regular expression: on Windows a death test's
  // expressions are GoogleTest's simple ones, where '.' never matches '\n'.
  EXPECT_EXIT(commands.run(), testing::ExitedWithCode(1),
              testing::AllOf(testing::StartsWith("Pelmor: The run stopped. "), testing::HasSubstr("has no colour"),
                             testing::HasSubstr("\nmessage box: The run stopped. ")));
}

TEST_F(CommandsTest, QuitAndTheCloseControlEndWithStatusZero) {
  EXPECT_EXIT(Commands::quit(), testing::ExitedWithCode(0), "^$");
  EXPECT_EXIT(Commands::windowClosed(), testing::ExitedWithCode(0), "^$");
}

TEST_F(CommandsTest, RunPressedInsideALoopingRunReturnsAndTheNewRunTakesOver) {
  ops.text1 = "3.7";
  int runsStarted = 0;
  ops.onPump = [&](int pump) {
    if (pump == 1) {
      commands.run();  // returns: the loop takes the new run over
      ++runsStarted;
    }
    if (pump == 2) throw StopLoop{};
  };
  const SimulationRun* first = nullptr;
  ops.onPump = [&, inner = ops.onPump](int pump) {
    if (pump == 1) first = driver.currentRun();
    inner(pump);
  };
  EXPECT_THROW(commands.run(), StopLoop);
  EXPECT_EQ(runsStarted, 1);
  EXPECT_NE(driver.currentRun(), first);
  EXPECT_TRUE(window.steps.empty()) << "no failure was shown";
}

}  // namespace
