// The program as a process on this system: it writes no files, whatever its
// toolkit would do by default, it reports a failed run on the screen and by
// its status whatever its standard error is, and where no accessibility bus
// can be reached it starts nothing and says nothing.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "pelmor_test_fixture.h"

// (Beside StandardError, where GoogleTest looks for it.)
void PrintTo(StandardError error, std::ostream* out) {
  switch (error) {
    case StandardError::captured:
      *out << "Captured";
      return;
    case StandardError::closed:
      *out << "Closed";
      return;
    case StandardError::fullPipe:
      *out << "FullPipe";
      return;
    case StandardError::pipeWithoutReader:
      break;
  }
  *out << "PipeWithoutReader";
}

namespace {

using namespace pelmor;

// ------------------------------------------------------------- no files

// What a folder holds, recursively, as paths relative to it.
std::vector<std::string> contentsOf(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    found.push_back(std::filesystem::relative(entry.path(), folder).string());
  return found;
}

class NoFilesTest : public PelmorTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pelmor-home-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    // The home folder, and the folders the desktop's conventions put under
    // it (left unset, they default to it).
    Launch launch;
    launch.environment["HOME"] = home_.string();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
      launch.environment[name] = std::nullopt;
    start(launch);
  }
  void TearDown() override {
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  std::filesystem::path home_;
};

TEST_F(NoFilesTest, StartRunRestartAndQuitLeaveTheHomeFolderEmpty) {
  startRun("3.7", "2");
  click(kRestart);
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRun) && !isEnabled(kRestart); }));
  startRun("3.7", "2");
  click(kQuit);
  expectEndsWithStatus(0);
  EXPECT_EQ(contentsOf(home_), std::vector<std::string>{});
}

// ------------------------------------------- whatever standard error is

class StandardErrorTest : public PelmorTest, public testing::WithParamInterface<StandardError> {
 protected:
  void SetUp() override { start({GetParam(), {}, {}}); }
};

TEST_P(StandardErrorTest, AFailedRunIsShownAndEndsWithStatusOne) {
  typeInto(kText2, "40");  // no colour, at once
  click(kRun);
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  // The message's text beside its mark: some lines of it, drawn.
  EXPECT_TRUE(waitUntil([&] {
    const auto box = display.geometry(message);
    return darkPixels(display.capture(message, 0, 0, box.width, box.height / 2)) > 500;
  })) << "the message shows no text";
  EXPECT_TRUE(program->isRunning()) << "the program must wait for the user";
  display.pressKey(message, XK_Return);
  const auto end = program->waitForExit();
  ASSERT_TRUE(end.has_value()) << "the program is still running";
  EXPECT_EQ(*end, ProcessEnd::exitedWith(1));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandardErrorTest,
                         testing::Values(StandardError::closed, StandardError::fullPipe,
                                         StandardError::pipeWithoutReader),
                         [](const auto& info) {
                           std::ostringstream name;
                           PrintTo(info.param, &name);
                           return name.str();
                         });

// ------------------------------------------------ no accessibility bus

struct WithoutABus {
  const char* name;
  std::map<std::string, std::optional<std::string>> environment;
};

void PrintTo(const WithoutABus& start, std::ostream* out) { *out << start.name; }

class NoAccessibilityBusTest : public PelmorTest, public testing::WithParamInterface<WithoutABus> {
 protected:
  void SetUp() override { start({StandardError::captured, GetParam().environment, {}}); }

  std::string ofTheProgram(const std::string& file) const {
    const std::string pid = std::to_string(program->pid());
    std::ifstream in("/proc/" + pid + "/task/" + pid + "/" + file);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_P(NoAccessibilityBusTest, StartsNoProcessNorThreadAndWritesNothing) {
  startRun("3.7", "2");
  EXPECT_EQ(ofTheProgram("children"), "") << "processes started";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("/proc/" + std::to_string(program->pid()) + "/task"),
                          std::filesystem::directory_iterator{}),
            1)
      << "threads";
  click(kQuit);
  expectEndsWithStatus(0);
  EXPECT_EQ(program->standardError(), "");
  // The bridge's library, once loaded, looks the accessibility bus up on the
  // display, which makes the root window's property name known to the server
  // (this display's own): so it was never loaded.
  EXPECT_EQ(XInternAtom(display.raw(), "AT_SPI_BUS", True), static_cast<Atom>(None));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, NoAccessibilityBusTest,
    testing::Values(
        WithoutABus{"WithoutASessionBus", {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"NO_AT_BRIDGE", std::nullopt}}},
        // A session bus, which no one serves, and the bridge turned off.
        WithoutABus{"WithTheBridgeTurnedOff",
                    {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelmor-test-bus"}, {"NO_AT_BRIDGE", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
