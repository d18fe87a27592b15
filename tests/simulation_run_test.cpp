#include "simulation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "heap_in_use.h"
#include "number_reading.h"
#include "recording_window_ops.h"
#include "run_failure.h"

namespace {

using Call = RecordingWindowOps::Call;
using Record = RecordingWindowOps::Record;
constexpr int kSites = 401 * 401;
constexpr std::uint64_t kSeed = 20261213;

// The draws a run with kSeed makes, for predicting what it does.
RandomSource twinOfTheRunsSource() {
  auto twin = RandomSource::withFixedSeed(kSeed);
  twin.reseedForRun();
  return twin;
}

class SimulationRunTest : public testing::Test {
 protected:
  RecordingWindowOps ops;
  RandomSource random = RandomSource::withFixedSeed(kSeed);
  RunDriver driver{ops, random};

  // Starts a run and lets it loop until `pumps` events passes are done.
  void runFor(int pumps) {
    auto previous = ops.onPump;
    ops.onPump = [&, previous](int number) {
      if (previous) previous(number);
      if (number >= pumps) throw StopLoop{};
    };
    EXPECT_THROW(driver.startRun(), StopLoop);
  }

  // The failure that ends a run started now (it must end by one). The runs
  // here fail within their first steps; one that has not failed after a
  // million events passes is stopped, not left to record its steps until
  // memory runs out.
  std::optional<RunFailure> failureOfRun() {
    ops.onPump = [](int number) {
      if (number >= 1'000'000) throw StopLoop{};
    };
    try {
      driver.startRun();
    } catch (const RunFailure& failure) {
      return failure;
    } catch (const StopLoop&) {
      return std::nullopt;  // the run went on without failing
    }
    return std::nullopt;
  }

  std::vector<Record> loopRecords(std::size_t preparationEnd) const {
    return {ops.records.begin() + static_cast<long>(preparationEnd), ops.records.end()};
  }
};

constexpr std::size_t kPreparationLength = 3 + kSites + 2;

TEST_F(SimulationRunTest, PreparesInTheOrderOfTheSteps) {
  runFor(1);
  const auto& r = ops.records;
  ASSERT_GE(r.size(), kPreparationLength);
  EXPECT_EQ(r[0].call, Call::enable);
  EXPECT_EQ(r[0].x, static_cast<int>(Button::cmdDraw));
  EXPECT_EQ(r[0].y, 0);
  EXPECT_EQ(r[1].call, Call::read);
  EXPECT_EQ(r[1].x, static_cast<int>(ParameterField::Text1));
  EXPECT_EQ(r[2].call, Call::read);
  EXPECT_EQ(r[2].x, static_cast<int>(ParameterField::Text2));

  // The fill: column by column, each from the top, one draw and one plot per
  // site, no events handled.
  auto twin = twinOfTheRunsSource();
  std::size_t i = 3;
  for (int x = 0; x <= 400; ++x) {
    for (int y = 0; y <= 400; ++y, ++i) {
      ASSERT_EQ(r[i].call, Call::plot) << i;
      ASSERT_EQ(r[i].x, x);
      ASSERT_EQ(r[i].y, y);
      ASSERT_EQ(r[i].colour, fillValue(twin.next()));
    }
  }
  EXPECT_EQ(r[i].call, Call::enable);
  EXPECT_EQ(r[i].x, static_cast<int>(Button::cmdQuit));
  EXPECT_EQ(r[i].y, 1);
  EXPECT_EQ(r[i + 1].call, Call::enable);
  EXPECT_EQ(r[i + 1].x, static_cast<int>(Button::cmdRestart));
  EXPECT_EQ(r[i + 1].y, 1);
}

TEST_F(SimulationRunTest, PaintsEachPickedSiteThenPumpsAndSkipsDiscardedPicks) {
  ops.text1 = "3.8";
  ops.text2 = "1";
  constexpr int kPumps = 20000;
  runFor(kPumps);

  auto twin = twinOfTheRunsSource();
  for (int i = 0; i < kSites; ++i) twin.next();
  const auto loop = loopRecords(kPreparationLength);
  std::size_t i = 0;
  int discarded = 0;
  for (int pump = 0; pump < kPumps; ++pump) {
    int y = static_cast<int>(twin.next() * 400);
    int x = static_cast<int>(twin.next() * 400);
    while (x == 0 || y == 0) {
      ++discarded;
      y = static_cast<int>(twin.next() * 400);
      x = static_cast<int>(twin.next() * 400);
    }
    ASSERT_LT(i + 1, loop.size());
    ASSERT_EQ(loop[i].call, Call::plot) << "step " << pump;
    ASSERT_EQ(loop[i].x, x) << "step " << pump;
    ASSERT_EQ(loop[i].y, y) << "step " << pump;
    ASSERT_EQ(loop[i + 1].call, Call::pump) << "step " << pump;
    i += 2;
  }
  EXPECT_EQ(i, loop.size());
  // About one pick in two hundred has a zero coordinate.
  EXPECT_GT(discarded, kPumps / 400);
  EXPECT_LT(discarded, kPumps / 100);
}

TEST_F(SimulationRunTest, PaintsThePickedSiteInTheMagnitudeOfItsNewValue) {
  ops.text1 = "3.8";
  ops.text2 = "-0.5";  // negative values upstairs, painted by magnitude
  ops.onPump = [&](int) {
    const Record& plot = ops.records[ops.records.size() - 2];
    const int value = driver.currentRun()->lattice()[plot.x][plot.y];
    ASSERT_EQ(plot.colour, std::abs(value));
  };
  runFor(3000);
}

TEST_F(SimulationRunTest, BothFieldsEmptyTurnEveryPickedSiteToColourZero) {
  runFor(5000);
  for (const auto& record : loopRecords(kPreparationLength)) {
    if (record.call == Call::plot) {
      ASSERT_EQ(record.colour, 0);
    }
  }
}

struct ParameterCase {
  std::string text1;
  std::string text2;
  double a;
  float b;
};

void PrintTo(const ParameterCase& texts, std::ostream* out) {
  *out << '"' << texts.text1 << "\", \"" << texts.text2 << '"';
}

class RunParametersTest : public testing::TestWithParam<ParameterCase> {};

TEST_P(RunParametersTest, AreReadLimitedAndRounded) {
  RecordingWindowOps ops;
  ops.text1 = GetParam().text1;
  ops.text2 = GetParam().text2;
  auto random = RandomSource::withFixedSeed(kSeed);
  const SimulationRun run(ops, random);
  EXPECT_EQ(run.parameters().a, GetParam().a);
  EXPECT_EQ(run.parameters().b, GetParam().b);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RunParametersTest,
    testing::Values(ParameterCase{"5", "1", 3.8, 1.0F}, ParameterCase{"3.8", "0.1", 3.8, 0.1F},
                    ParameterCase{"3.80000001", "", 3.8, 0.0F}, ParameterCase{"-1", "-16", -1.0, -16.0F},
                    ParameterCase{"2,5", "3.5abc", 2.0, 3.5F},
                    ParameterCase{"", "1e39", 0.0, std::numeric_limits<float>::infinity()},
                    ParameterCase{"1e400", "-1e39", 3.8, -std::numeric_limits<float>::infinity()}));

TEST_F(SimulationRunTest, AFailureNamesBothParameters) {
  ops.text1 = "3.7";
  ops.text2 = "40";
  const auto failure = failureOfRun();
  ASSERT_TRUE(failure.has_value()) << "the run did not fail";
  EXPECT_EQ(failure->kind(), RunFailure::Kind::colourOutOfRange);
  ASSERT_TRUE(failure->parameters().has_value());
  EXPECT_EQ(failure->parameters()->a, 3.7);
  EXPECT_EQ(failure->parameters()->b, 40.0F);
}

TEST_F(SimulationRunTest, InfiniteBFailsAtTheFirstUpperUpdateWithAnOverflow) {
  ops.text2 = "1e39";
  const auto failure = failureOfRun();
  ASSERT_TRUE(failure.has_value()) << "the run did not fail";
  EXPECT_EQ(failure->kind(), RunFailure::Kind::overflow);
  EXPECT_LT(failure->site().y, 200);
  // Every site painted by the loop before it was in the lower half.
  for (const auto& record : loopRecords(kPreparationLength)) {
    if (record.call == Call::plot) {
      EXPECT_GE(record.y, 200);
    }
  }
}

// A run started inside another's pumpEvents does what a run started alone
// with the same seed does: its picks come from its own seed, after its own
// fill, whatever the older run had drawn before handling events.
TEST_F(SimulationRunTest, RunInsidePumpEventsPicksAsARunStartedAlone) {
  ops.text1 = "3.8";
  ops.text2 = "1";
  constexpr int kSwitchAt = 5;
  constexpr int kPumpsAfter = 3000;
  std::size_t newRunStart = 0;
  ops.onPump = [&](int number) {
    if (number != kSwitchAt) return;
    newRunStart = ops.records.size();
    driver.startRun();
  };
  runFor(kSwitchAt + kPumpsAfter);

  RecordingWindowOps aloneOps;
  aloneOps.text1 = ops.text1;
  aloneOps.text2 = ops.text2;
  aloneOps.onPump = [](int number) {
    if (number >= kPumpsAfter) throw StopLoop{};
  };
  auto aloneRandom = RandomSource::withFixedSeed(kSeed);
  RunDriver alone(aloneOps, aloneRandom);
  EXPECT_THROW(alone.startRun(), StopLoop);

  const auto& expected = aloneOps.records;
  ASSERT_EQ(ops.records.size() - newRunStart, expected.size());
  const auto fields = [](const Record& r) { return std::tuple(static_cast<int>(r.call), r.x, r.y, r.colour); };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(fields(ops.records[newRunStart + i]), fields(expected[i])) << "record " << i;
  }
}

TEST_F(SimulationRunTest, RunInsidePumpEventsHandsTheLoopToTheNewRunAndFreesTheOldOne) {
  ops.text1 = "3.8";
  ops.text2 = "1";
  constexpr int kCycles = 30;
  constexpr int kPumpsPerCycle = 50;
  const SimulationRun* previousRun = nullptr;
  std::vector<long long> bytesAfterCycle;
  std::vector<const void*> framesAtPump;
  int pumpsUnderWay = 0;
  int mostPumpsUnderWay = 0;
  std::size_t newRunPreparedAt = 0;

  ops.onPump = [&](int number) {
    // A run that nested inside the Run command would pump again from in here.
    struct UnderWay {
      int& count;
      explicit UnderWay(int& c, int& most) : count(c) { most = std::max(most, ++count); }
      ~UnderWay() { --count; }
    } underWay(pumpsUnderWay, mostPumpsUnderWay);
    // Where this call's frame is on the machine's stack. Not a local's
    // address: with stack-use-after-return detection the sanitizer keeps
    // locals in frames of a heap of its own, a different one each call.
    framesAtPump.push_back(__builtin_frame_address(0));
    if (number % kPumpsPerCycle != 0) return;
    // The records grow without bound; count the heap net of them.
    bytesAfterCycle.push_back(heapBytesInUse() - static_cast<long long>(ops.records.capacity() * sizeof(Record)));
    if (number / kPumpsPerCycle > kCycles) throw StopLoop{};
    // The user types new parameters into the reset window and clicks Run.
    previousRun = driver.currentRun();
    ops.text1 = "0";
    ops.text2 = "0";
    const std::size_t before = ops.records.size();
    driver.startRun();  // returns: the new run is prepared, the old one steps no more
    newRunPreparedAt = before;
    // The whole preparation happened inside this pump.
    ASSERT_EQ(ops.records.size() - before, kPreparationLength);
    EXPECT_EQ(driver.currentRun(), previousRun) << "the loop switches only after pumpEvents";
  };
  EXPECT_THROW(driver.startRun(), StopLoop);
  EXPECT_EQ(mostPumpsUnderWay, 1) << "a run nested inside another's pumpEvents";

  // The loop went on with the newest run: a = b = 0 paints colour 0 only.
  ASSERT_NE(driver.currentRun(), nullptr);
  EXPECT_EQ(driver.currentRun()->parameters().a, 0.0);
  int plotsAfterLastSwitch = 0;
  for (std::size_t i = newRunPreparedAt + kPreparationLength; i < ops.records.size(); ++i) {
    if (ops.records[i].call != Call::plot) continue;
    ++plotsAfterLastSwitch;
    ASSERT_EQ(ops.records[i].colour, 0);
  }
  EXPECT_GT(plotsAfterLastSwitch, kPumpsPerCycle / 2);

  // Memory and stack stay flat, cycle after cycle: a held lattice would add
  // 402 * 402 * 2 bytes each time, a loop that called itself for the new run
  // a frame or more.
  ASSERT_GE(bytesAfterCycle.size(), 10U);
  EXPECT_LT(bytesAfterCycle.back() - bytesAfterCycle[1], 402 * 402 * 2) << "superseded lattices are still held";
  for (const void* frame : framesAtPump) ASSERT_EQ(frame, framesAtPump.front());
}

// Window operations that wait only outside the loop's steps, as the page's
// do: every kWaitEvery-th site the loop is sent out of its steps to
// pumpEvents, which is then the only place the test's onPump runs.
class WaitingOutsideStepsOps : public RecordingWindowOps {
 public:
  static constexpr int kWaitEvery = 7;
  int asked = 0;
  int waits = 0;
  bool waitOwed = false;
  int waitsUnowed = 0;

  bool waitsOutsideSteps() const override { return true; }
  bool pumpEventsUnlessWaiting() override {
    if (waitOwed) ++waitsUnowed;  // asked again before the wait was done
    if (++asked % kWaitEvery == 0) {
      waitOwed = true;
      return false;
    }
    records.push_back({Call::pump});
    return true;
  }
  void pumpEvents() override {
    if (!waitOwed) ++waitsUnowed;
    waitOwed = false;
    ++waits;
    RecordingWindowOps::pumpEvents();
  }
};

TEST(RunDriverWaitingOutsideSteps, StepsAsTheLoopDoesAndWaitsOnlyWhenSentOut) {
  RecordingWindowOps plain;
  WaitingOutsideStepsOps waiting;
  constexpr int kWaits = 3000;
  for (RecordingWindowOps* ops : {&plain, static_cast<RecordingWindowOps*>(&waiting)}) {
    ops->text1 = "3.8";
    ops->text2 = "1";
    auto random = RandomSource::withFixedSeed(kSeed);
    RunDriver driver(*ops, random);
    // The plain loop pumps after every site; stop both after the same sites.
    const int pumps = ops == &plain ? kWaits * WaitingOutsideStepsOps::kWaitEvery : kWaits;
    ops->onPump = [pumps](int number) {
      if (number >= pumps) throw StopLoop{};
    };
    EXPECT_THROW(driver.startRun(), StopLoop);
  }
  EXPECT_EQ(waiting.waitsUnowed, 0) << "pumpEvents called without being due, or a due wait skipped";
  EXPECT_EQ(waiting.waits, kWaits);
  ASSERT_EQ(waiting.records.size(), plain.records.size());
  for (std::size_t i = 0; i < plain.records.size(); ++i) {
    ASSERT_EQ(waiting.records[i].call, plain.records[i].call) << "record " << i;
    ASSERT_EQ(waiting.records[i].x, plain.records[i].x) << "record " << i;
    ASSERT_EQ(waiting.records[i].y, plain.records[i].y) << "record " << i;
    ASSERT_EQ(waiting.records[i].colour, plain.records[i].colour) << "record " << i;
  }
}

TEST(RunDriverWaitingOutsideSteps, RunDuringAWaitHandsTheLoopToTheNewRunAfterIt) {
  WaitingOutsideStepsOps ops;
  ops.text1 = "3.8";
  ops.text2 = "1";
  auto random = RandomSource::withFixedSeed(kSeed);
  RunDriver driver(ops, random);
  const SimulationRun* first = nullptr;
  std::size_t secondPrepared = 0;
  ops.onPump = [&](int number) {
    if (number == 10) {
      first = driver.currentRun();
      ops.text1 = "0";
      ops.text2 = "0";
      driver.startRun();  // returns: the loop switches once this wait is done
      secondPrepared = ops.records.size();
      EXPECT_EQ(driver.currentRun(), first);
    }
    if (number == 400) throw StopLoop{};
  };
  EXPECT_THROW(driver.startRun(), StopLoop);
  ASSERT_NE(driver.currentRun(), first);
  EXPECT_EQ(driver.currentRun()->parameters().a, 0.0);
  int plots = 0;
  for (std::size_t i = secondPrepared; i < ops.records.size(); ++i) {
    if (ops.records[i].call != Call::plot) continue;
    ++plots;
    ASSERT_EQ(ops.records[i].colour, 0) << "the old run stepped after the new one was taken over";
  }
  EXPECT_GT(plots, 300 * WaitingOutsideStepsOps::kWaitEvery);
  EXPECT_EQ(ops.waitsUnowed, 0);
}

TEST(RunDriverWaitingOutsideSteps, AFailureNamesBothParameters) {
  WaitingOutsideStepsOps ops;
  ops.text1 = "3.7";
  ops.text2 = "40";
  // Stopped, as in failureOfRun, if it goes on without failing.
  ops.onPump = [](int number) {
    if (number >= 100'000) throw StopLoop{};
  };
  auto random = RandomSource::withFixedSeed(kSeed);
  RunDriver driver(ops, random);
  try {
    driver.startRun();
    FAIL() << "the run ended without failing";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind(), RunFailure::Kind::colourOutOfRange);
    ASSERT_TRUE(failure.parameters().has_value());
    EXPECT_EQ(failure.parameters()->a, 3.7);
    EXPECT_EQ(failure.parameters()->b, 40.0F);
  } catch (const StopLoop&) {
    FAIL() << "the run did not fail";
  }
}

}  // namespace
