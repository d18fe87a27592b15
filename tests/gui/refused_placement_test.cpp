// The window's placement under a window manager that refuses every move and
// never shows the window (refusing_window_manager.cpp), on a bare X server
// of the test's own: the program asks again for its place a few times, not
// for as long as it is refused.

#include <X11/Xatom.h>

#include <string>
#include <vector>

#include "pelmor_test_fixture.h"

namespace {

using namespace pelmor;

// The window manager's count of configure requests, or nothing before it
// has taken charge.
std::optional<long> configureRequests(::Display* display) {
  const Atom counted = XInternAtom(display, "PELMOR_TEST_CONFIGURE_REQUESTS", True);
  if (counted == 0) return std::nullopt;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::optional<long> count;
  if (XGetWindowProperty(display, DefaultRootWindow(display), counted, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                         &left, &data) == Success &&
      type == XA_CARDINAL && items == 1)
    count = *reinterpret_cast<const long*>(data);
  if (data != nullptr) XFree(data);
  return count;
}

// How the window manager answers each move it refuses.
struct Refusal {
  std::vector<std::string> arguments;
  std::string name;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedPlacementTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedPlacementTest, AWindowManagerRefusingEveryMoveIsAskedAgainAFewTimesOnly) {
  xdriver::Display display;
  Launch asAsked;
  asAsked.arguments = GetParam().arguments;
  ProgramProcess windowManager(REFUSING_WINDOW_MANAGER, asAsked);
  ASSERT_TRUE(xdriver::waitUntil([&] { return configureRequests(display.raw()).has_value(); }))
      << "the window manager never took charge";
  ProgramProcess program(PELMOR_PROGRAM);
  // The program asks again for its place once it is told where the window
  // stands; asking on every answer, it sends thousands of requests a second.
  ASSERT_TRUE(xdriver::waitUntil([&] { return configureRequests(display.raw()).value_or(0) > 0; }))
      << "the program never asked for its place again";
  // A program that goes on asking passes this count within two seconds,
  // however loaded the machine; one that stops stays below it for good (3
  // requests in all with the same place, 4 with a new place each time).
  EXPECT_FALSE(
      xdriver::waitUntil([&] { return configureRequests(display.raw()).value_or(0) > 6; }, std::chrono::seconds(2)))
      << configureRequests(display.raw()).value_or(0) << " configure requests";
  EXPECT_TRUE(program.isRunning());
  EXPECT_TRUE(windowManager.isRunning());
}

// The same refused place every time (the program stops once it hears it
// again), and a new one each time (only the count of askings stops it).
INSTANTIATE_TEST_SUITE_P(Answers, RefusedPlacementTest,
                         testing::Values(Refusal{{}, "SamePlace"}, Refusal{{"--new-place-each-time"}, "NewPlace"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
