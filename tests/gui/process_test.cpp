// The program as a process on this system: it writes no files, whatever its
// toolkit would do by default, it reports a failed run on the screen and by
// its status whatever its standard error is, and where no accessibility bus
// can be reached it starts nothing and says nothing.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "pelmor_test_fixture.h"

#include <X11/Xatom.h>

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

// A session bus of the test's own, with no services: nothing is started for
// a program that asks it for the accessibility bus. It listens in a
// temporary folder and is ended with this object.
class TestBus {
 public:
  TestBus() {
    char pattern[] = "/tmp/pelmor-bus-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    address_ = "unix:path=" + (folder_ / "bus").string();
    const std::filesystem::path config = folder_ / "bus.conf";
    std::ofstream(config) << "<busconfig><type>session</type><listen>" << address_
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    const std::string configArgument = "--config-file=" + config.string();
    char* const arguments[] = {const_cast<char*>(PELMOR_DBUS_DAEMON), const_cast<char*>(configArgument.c_str()),
                               const_cast<char*>("--nofork"), nullptr};
    // Its complaint that it may not raise its limit of descriptors, unheard.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, PELMOR_DBUS_DAEMON, &actions, nullptr, arguments, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~TestBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  TestBus(const TestBus&) = delete;
  TestBus& operator=(const TestBus&) = delete;

  // Whether the bus listens, once it does.
  bool listens() const {
    return pid_ > 0 && waitUntil([&] { return std::filesystem::exists(folder_ / "bus"); });
  }
  const std::string& address() const { return address_; }

 private:
  std::filesystem::path folder_;
  std::string address_;
  pid_t pid_ = -1;
};

// How a start finds no accessibility bus to be read on.
struct WithoutABus {
  const char* name;
  std::map<std::string, std::optional<std::string>> environment;
  bool testBus = false;                // DBUS_SESSION_BUS_ADDRESS names the test's bus, which answers
  const char* rootProperty = nullptr;  // the accessibility bus the root window names
};

void PrintTo(const WithoutABus& start, std::ostream* out) { *out << start.name; }

class NoAccessibilityBusTest : public PelmorTest, public testing::WithParamInterface<WithoutABus> {
 protected:
  void SetUp() override {
    Launch launch{StandardError::captured, GetParam().environment, {}};
    if (GetParam().testBus) {
      ASSERT_TRUE(bus_.listens()) << "the test's bus";
      launch.environment["DBUS_SESSION_BUS_ADDRESS"] = bus_.address();
    }
    if (GetParam().rootProperty != nullptr) {
      const std::string address = GetParam().rootProperty;
      XChangeProperty(display.raw(), DefaultRootWindow(display.raw()), XInternAtom(display.raw(), "AT_SPI_BUS", False),
                      XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(address.data()),
                      static_cast<int>(address.size()));
      XSync(display.raw(), False);
    }
    start(launch);
  }

  std::string ofTheProgram(const std::string& file) const {
    const std::string pid = std::to_string(program->pid());
    std::ifstream in("/proc/" + pid + "/task/" + pid + "/" + file);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  TestBus bus_;
};

// Silent, no process started, no wait, and the program works. No wait:
// the bridge's library, once loaded, looks the accessibility bus up on the
// display, which makes the root window's property name known to the server
// (this display's own), so where that name stays unknown the bridge was
// never even tried; where the test names a bus there, it is one that is not
// there, which refuses a connection at once. (That the program is read on a
// bus that is there, the AT-SPI tests show, root_window_bus_test.py for the
// one named on the root window.)
TEST_P(NoAccessibilityBusTest, StartsNoProcessNorThreadWritesNothingAndRuns) {
  startRun("3.7", "2");
  EXPECT_FALSE(pictureIsBlank()) << "the fill";
  EXPECT_EQ(ofTheProgram("children"), "") << "processes started";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("/proc/" + std::to_string(program->pid()) + "/task"),
                          std::filesystem::directory_iterator{}),
            1)
      << "threads";
  click(kQuit);
  expectEndsWithStatus(0);
  EXPECT_EQ(program->standardError(), "");
  if (GetParam().rootProperty == nullptr) {
    EXPECT_EQ(XInternAtom(display.raw(), "AT_SPI_BUS", True), static_cast<Atom>(None)) << "the bridge was tried";
  }
}

constexpr const char* kNoSuchBus = "unix:path=/nonexistent/pelmor-test-bus";

INSTANTIATE_TEST_SUITE_P(
    Starts, NoAccessibilityBusTest,
    testing::Values(
        WithoutABus{"WithoutASessionBus", {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"NO_AT_BRIDGE", std::nullopt}}},
        WithoutABus{"WithAnEmptySessionBusAddress", {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"NO_AT_BRIDGE", std::nullopt}}},
        WithoutABus{"WithASessionBusThatIsNotThere",
                    {{"DBUS_SESSION_BUS_ADDRESS", kNoSuchBus}, {"NO_AT_BRIDGE", std::nullopt}}},
        WithoutABus{"WithTheBridgeTurnedOffBesideABus", {{"NO_AT_BRIDGE", "1"}}, true},
        WithoutABus{"WithAnAccessibilityBusOnTheRootWindowThatIsNotThere",
                    {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"NO_AT_BRIDGE", std::nullopt}},
                    false,
                    "unix:path=/nonexistent/pelmor-test-accessibility-bus"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
