// The order of each command's steps, shared by every front end, through a
// recording window.

#include "commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "recording_window_ops.h"

namespace {

class RecordingCommandWindow : public CommandWindow {
 public:
  std::vector<std::string> steps;
  std::array<bool, 3> enabled{true, false, false};  // by Button: as created

  std::string parameterText(ParameterField field) const override { return field == ParameterField::Text1 ? "a" : "b"; }
  void setButtonEnabled(Button button, bool enabled) override {
    steps.push_back(std::string(enabled ? "enable " : "disable ") + std::to_string(static_cast<int>(button)));
  }
  bool buttonEnabled(Button button) const override { return enabled[static_cast<std::size_t>(button)]; }
  void showWindow() override { steps.push_back("show"); }
  void showFailure(const std::string& message) override {
    // Seen by the death tests, which read standard error.
    std::fprintf(stderr, "message box: %s\n", message.c_str());
    steps.push_back("failure");
  }

 protected:
  void clearField(ParameterField field) override {
    steps.push_back("clear " + std::to_string(static_cast<int>(field)));
  }
  void blankPicture() override { steps.push_back("blank"); }
  void focusControl(design::Control control) override {
    steps.push_back("focus " + std::to_string(static_cast<int>(control)));
  }
  void centreOnScreen() override { steps.push_back("centre"); }
};

std::string enable(Button button) { return "enable " + std::to_string(static_cast<int>(button)); }
std::string disable(Button button) { return "disable " + std::to_string(static_cast<int>(button)); }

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
  EXPECT_EQ(window.steps, (std::vector<std::string>{
                              "clear 0", "clear 1",  // the fields
                              enable(Button::cmdDraw), disable(Button::cmdQuit), disable(Button::cmdRestart),  //
                              "blank", "focus " + std::to_string(static_cast<int>(design::Control::cmdDraw)), "centre",
                              enable(Button::cmdQuit), "show"}));
}

// A click, by control and by whether its button is enabled: only an enabled
// button runs its command.
struct Press {
  design::Control control;
  bool enabled;
  const char* command;  // "run", "restart", "quit" or "" for none
};

void PrintTo(const Press& press, std::ostream* out) {
  *out << design::designOf(press.control).caption << "#" << static_cast<int>(press.control)
       << (press.enabled ? " enabled" : " disabled");
}

class PressTest : public CommandsTest, public testing::WithParamInterface<Press> {};

TEST_P(PressTest, RunsTheCommandOfAnEnabledButtonOnly) {
  const Press& press = GetParam();
  window.enabled.fill(press.enabled);
  const std::string command = press.command;
  if (command == "quit") {
    EXPECT_EXIT(commands.press(press.control), testing::ExitedWithCode(0), "^$");
    return;
  }
  ops.onPump = [](int) { throw StopLoop{}; };
  if (command == "run") {
    EXPECT_THROW(commands.press(press.control), StopLoop);
    EXPECT_NE(driver.currentRun(), nullptr);
  } else {
    commands.press(press.control);
    EXPECT_EQ(driver.currentRun(), nullptr);
  }
  EXPECT_EQ(!window.steps.empty(), command == "restart") << testing::PrintToString(window.steps);
  if (command == "restart") {
    EXPECT_EQ(window.steps.back(), "show");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PressTest,
    testing::Values(Press{design::Control::cmdDraw, true, "run"}, Press{design::Control::cmdRestart, true, "restart"},
                    Press{design::Control::cmdQuit, true, "quit"}, Press{design::Control::cmdDraw, false, ""},
                    Press{design::Control::cmdRestart, false, ""}, Press{design::Control::cmdQuit, false, ""},
                    Press{design::Control::PictureFrame, true, ""}, Press{design::Control::Text1, true, ""},
                    Press{design::Control::Label2, true, ""}));

TEST_F(CommandsTest, ThePictureIsDescribedBlankThenAsTheRunThenAsFillingInAfterRestart) {
  EXPECT_THAT(commands.describePicture(), testing::StartsWith("Blank"));
  ops.text1 = "3.7";
  ops.text2 = "2";
  std::vector<std::string> described;
  ops.onPump = [&](int pump) {
    if (pump == 1) {
      described.push_back(commands.describePicture());
      commands.restart();
      described.push_back(commands.describePicture());
    }
    if (pump == 2) {
      commands.run();  // a new run, taken over when this pass is over
    }
    if (pump == 3) {
      described.push_back(commands.describePicture());
      throw StopLoop{};
    }
  };
  EXPECT_THROW(commands.run(), StopLoop);
  ASSERT_EQ(described.size(), 3U);
  EXPECT_THAT(described[0], testing::StartsWith("Lower half, a = 3.7: "));
  EXPECT_THAT(described[0], testing::HasSubstr(". Upper half, b = 2: "));
  EXPECT_THAT(described[1], testing::StartsWith("Restarted: "));
  EXPECT_THAT(described[1], testing::EndsWith(" " + described[0]));
  EXPECT_THAT(described[2], testing::StartsWith("Lower half, a = 3.7: "));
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
