#include "xoshiro256_star_star.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// The generator's first outputs from the state {1, 2, 3, 4}, as its authors'
// reference code gives them (the values other implementations check against).
TEST(Xoshiro256StarStar, GivesThePublishedOutputsFromAGivenState) {
  auto generator = Xoshiro256StarStar::withState({1, 2, 3, 4});
  const std::array<std::uint64_t, 10> published{11520ULL,
                                                0ULL,
                                                1509978240ULL,
                                                1215971899390074240ULL,
                                                1216172134540287360ULL,
                                                607988272756665600ULL,
                                                16172922978634559625ULL,
                                                8476171486693032832ULL,
                                                10595114339597558777ULL,
                                                2904607092377533576ULL};
  for (const std::uint64_t expected : published) EXPECT_EQ(generator(), expected);
}

// splitmix64's published first outputs for the seed 1234567.
TEST(Xoshiro256StarStar, SplitmixGivesThePublishedOutputs) {
  std::uint64_t state = 1234567;
  const std::array<std::uint64_t, 5> published{6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL,
                                               4593380528125082431ULL, 16408922859458223821ULL};
  for (const std::uint64_t expected : published) EXPECT_EQ(Xoshiro256StarStar::splitmix64(state), expected);
}

// A seed becomes the state of splitmix64's first four outputs from it.
TEST(Xoshiro256StarStar, ASeedStartsFromFourSplitmixOutputs) {
  auto seeded = Xoshiro256StarStar(1234567);
  auto expected = Xoshiro256StarStar::withState(
      {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL, 4593380528125082431ULL});
  for (int i = 0; i < 8; ++i) EXPECT_EQ(seeded(), expected()) << i;

  // Reseeding starts over, whatever was drawn.
  seeded.seed(1234567);
  expected = Xoshiro256StarStar::withState(
      {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL, 4593380528125082431ULL});
  EXPECT_EQ(seeded(), expected());
}

}  // namespace
