// The Linux program on an X server that draws slower than the program
// paints: reached through a slow link (SlowXLink), which passes the
// program's requests on at a megabyte a second and would hold up to half a
// minute of them.

#include <memory>

#include "pelmor_test_fixture.h"
#include "slow_x_link.h"

namespace {

using namespace pelmor;

// About fifty thousand painted sites a second.
constexpr std::size_t kBytesPerSecond = 1u << 20;

class SlowServerTest : public PelmorTest {
 protected:
  void SetUp() override {
    link = std::make_unique<SlowXLink>(kBytesPerSecond);
    Launch launch;
    launch.environment["DISPLAY"] = link->displayName();
    start(launch);
  }
  void TearDown() override {
    program.reset();
    link.reset();
  }

  std::unique_ptr<SlowXLink> link;
};

// A run paints far faster than the server here draws. The program keeps the
// server close behind (it waits for the server to have drawn all but its
// latest few thousand sites, a tenth of a second here), so a key's answer
// is drawn soon after the key. A program that sent all it painted would have
// its answer wait behind as much drawing as the link holds (half a minute),
// and no key of the chain would be answered within the bound.
TEST_F(SlowServerTest, KeysAreAnsweredSoonWhileTheServerFallsBehindARun) {
  startRun("", "2");
  ASSERT_NO_FATAL_FAILURE(answerKeysWithin(20, std::chrono::seconds(20)));
  click(kQuit);
  expectEndsWithStatus(0);
}

}  // namespace
