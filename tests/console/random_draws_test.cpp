// Tests for console/random_draws. The expected words were worked out apart
// from this program, step by step from the generator's formulas.

#include "console/random_draws.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace dilemma {
namespace {

using words = std::array<uint32_t, 4>;

TEST(RandomGeneratorTest, RebuildFromSeedWord) {
  static const struct {
    uint32_t seed;
    words state;
    uint32_t next_seed;
  } cases[] = {
      {0x00000000u, {0x00000000u, 0x00000000u, 0x00000000u, 0x00000000u}, 0x00000000u},
      {0x00000001u, {0x12d178b7u, 0x6834a453u, 0x6f3b2aa8u, 0x22593f4au}, 0x1dd82259u},
      {0x12345678u, {0x93ea21fcu, 0xc0137c4cu, 0x85997031u, 0x2c096d46u}, 0x33872c09u},
      // The first step ignores the top bit of the seed word for its carry.
      {0x80000000u, {0x00000000u, 0x00000000u, 0x00000000u, 0x00000000u}, 0x00000000u},
      {0xffffffffu, {0x6d2f0748u, 0x21341808u, 0xc4df2781u, 0x15445609u}, 0x28921544u},
      {0x5deece66u, {0xc3bbb8d8u, 0xd445e9d6u, 0xc4528396u, 0x621904aau}, 0x02336219u},
  };
  for (const auto& c : cases) {
    random_generator generator;
    generator.set_seed_word(c.seed);
    generator.rebuild_state();
    EXPECT_EQ(c.state, generator.state()) << std::hex << "seed " << c.seed;
    EXPECT_EQ(c.next_seed, generator.seed_word()) << std::hex << "seed " << c.seed;
  }
}

TEST(RandomGeneratorTest, BuiltOnceFromTheStartWord) {
  random_generator built;
  random_generator rebuilt;
  rebuilt.set_seed_word(random_generator::initial_seed_word);
  rebuilt.rebuild_state();
  EXPECT_EQ(rebuilt.state(), built.state());
  EXPECT_EQ(rebuilt.seed_word(), built.seed_word());
  EXPECT_NE(random_generator::initial_seed_word, built.seed_word());
}

TEST(RandomGeneratorTest, DrawUniformSteps) {
  random_generator generator;
  generator.set_seed_word(0x12345678u);
  generator.rebuild_state();
  // The top 24 bits of each step's output, then the words after three steps.
  for (uint32_t k : {8643763u, 8551423u, 279038u}) {
    float x = generator.draw_uniform();
    EXPECT_EQ(static_cast<float>(k) / 16777216.0f, x) << "k = " << k;
  }
  EXPECT_EQ((words{0x9d01bd68u, 0xd25e45abu, 0x5950ac13u, 0x5d11520bu}), generator.state());
  // Drawing leaves the seed word alone.
  EXPECT_EQ(0x33872c09u, generator.seed_word());
}

TEST(RandomGeneratorTest, ZeroStateDrawsZero) {
  random_generator generator;
  generator.set_seed_word(0);
  generator.rebuild_state();
  EXPECT_EQ(0.0f, generator.draw_uniform());
  EXPECT_EQ(words{}, generator.state());
}

uint32_t clock_value = 0;
int clock_reads = 0;
uint32_t scripted_clock() {
  ++clock_reads;
  return clock_value;
}

TEST(RandomGeneratorTest, ReseedMixesClockAndRebuildsTenTimes) {
  clock_reads = 0;
  random_generator generator(scripted_clock);
  generator.set_seed_word(0x5deece66u);
  clock_value = 0xdeadbeefu;
  generator.reseed_from_clock();
  EXPECT_EQ(1, clock_reads);
  EXPECT_EQ((words{0xdd44985fu, 0xe8f95375u, 0x747a6959u, 0x7d31a4e3u}), generator.state());
  EXPECT_EQ(0x4dc07d31u, generator.seed_word());

  clock_value = 0x00000001u;
  generator.reseed_from_clock();
  EXPECT_EQ((words{0x6f5b0791u, 0x0874459eu, 0xea3c8bc0u, 0x5422d2c9u}), generator.state());
  EXPECT_EQ(0x63655422u, generator.seed_word());
}

TEST(RandomGeneratorTest, DecisionIsReseedThenDraw) {
  clock_reads = 0;
  random_generator generator(scripted_clock);
  generator.set_seed_word(0x5deece66u);
  clock_value = 0xdeadbeefu;
  EXPECT_EQ(1283780.0f / 16777216.0f, generator.draw());
  EXPECT_EQ(1, clock_reads);
  // The same clock value again still gives a new decision: the seed word
  // moved on with the last rebuild.
  EXPECT_EQ(11840313.0f / 16777216.0f, generator.draw());
  EXPECT_EQ(2, clock_reads);
  EXPECT_EQ(0x24e9725bu, generator.seed_word());
}

// Every draw is k / 2^24 with 0 <= k < 2^24.
TEST(RandomGeneratorTest, DrawsAreMultiplesOfTwoToTheMinus24BelowOne) {
  random_generator generator;
  for (int n = 0; n < 100000; ++n) {
    float x = n % 2 == 0 ? generator.draw() : generator.draw_uniform();
    ASSERT_GE(x, 0.0f) << "draw " << n;
    ASSERT_LT(x, 1.0f) << "draw " << n;
    float k = x * 16777216.0f;
    ASSERT_EQ(std::floor(k), k) << "draw " << n;
    ASSERT_LE(k, 16777215.0f) << "draw " << n;
  }
}

// Half of all draws fall at or above one half. The bounds are more than ten
// standard deviations wide.
TEST(RandomGeneratorTest, DecisionsSplitEvenly) {
  random_generator generator;
  int defects = 0;
  for (int n = 0; n < 10000; ++n) {
    if (generator.draw() >= 0.5f) ++defects;
  }
  EXPECT_GT(defects, 4500);
  EXPECT_LT(defects, 5500);
}

}  // namespace
}  // namespace dilemma
