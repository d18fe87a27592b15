// The program without its X display: none named, none there, or one that
// goes away while a run loops: each test points the program at a display of
// its own choosing.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

struct DisplayName {
  const char* value;  // nullptr: unset
  std::string said;
  std::string name;
};

void PrintTo(const DisplayName& name, std::ostream* out) { *out << name.name; }

class MissingDisplayTest : public testing::TestWithParam<DisplayName> {};

TEST_P(MissingDisplayTest, SaysSoInOneLineAndEndsWithStatusOne) {
  const std::string saved = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
  if (GetParam().value == nullptr) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", GetParam().value, 1);
  }
  ProgramProcess program(PELMOR_PROGRAM);
  setenv("DISPLAY", saved.c_str(), 1);
  const auto end = program.waitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, ProcessEnd::exitedWith(1));
  EXPECT_EQ(program.standardError(), GetParam().said + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, MissingDisplayTest,
    testing::Values(DisplayName{nullptr, "Pelmor needs an X display, and DISPLAY is not set.", "Unset"},
                    DisplayName{"", "Pelmor needs an X display, and DISPLAY is not set.", "Empty"},
                    DisplayName{":4711", "Pelmor cannot open the X display \":4711\".", "NoServer"},
                    DisplayName{"no such display", "Pelmor cannot open the X display \"no such display\".", "Bogus"}),
    [](const auto& info) { return info.param.name; });

// An Xvfb of the test's own, which it can take away.
class OwnXvfb {
 public:
  OwnXvfb() {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(numberPipe[1], 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(numberPipe[1]);
    char text[16] = {};
    const ssize_t length = read(numberPipe[0], text, sizeof text - 1);
    close(numberPipe[0]);
    if (length > 0) name_ = ":" + std::to_string(std::atoi(text));
  }
  ~OwnXvfb() { stop(); }
  const std::string& name() const { return name_; }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

TEST(LostDisplayTest, ALostConnectionIsNamedAndEndsWithStatusOne) {
  OwnXvfb server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  const std::string saved = std::getenv("DISPLAY");
  setenv("DISPLAY", server.name().c_str(), 1);
  std::unique_ptr<ProgramProcess> program;
  {
    xdriver::Display display;
    program = std::make_unique<ProgramProcess>(PELMOR_PROGRAM);
    setenv("DISPLAY", saved.c_str(), 1);
    Window window = 0;
    ASSERT_TRUE(waitUntil([&] {
      const auto windows = display.windowsNamed("Form1");
      if (!windows.empty()) window = windows.front();
      return window != 0;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    display.click(window, kRun.centreX(), kRun.centreY());
    // The run loops once the fill is over; then the server goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  server.stop();
  const auto end = program->waitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, ProcessEnd::exitedWith(1));
  EXPECT_EQ(program->standardError(), "Pelmor: lost the connection to the X display " + server.name() + "\n");
}

}  // namespace
