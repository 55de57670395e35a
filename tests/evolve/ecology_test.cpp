// Tests for evolve/ecology: the replicator map worked by hand and its
// known limits.

#include "evolve/ecology.h"

#include <gtest/gtest.h>

#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

// A = [[1,2,0],[0,1,3],[2,0,1]], x = (1/2, 1/4, 1/4): Ax = (1, 1, 5/4),
// x_i (Ax)_i = (1/2, 1/4, 5/16), their sum 17/16, so x' = (8, 4, 5) / 17.
TEST(EcologyTest, OneGenerationByHand) {
  const payoff_matrix a = {{1, 2, 0}, {0, 1, 3}, {2, 0, 1}};
  const std::vector<double> next = ecology_generation(a, {0.5, 0.25, 0.25});
  ASSERT_EQ(3u, next.size());
  EXPECT_NEAR(8.0 / 17, next[0], 1e-15);
  EXPECT_NEAR(4.0 / 17, next[1], 1e-15);
  EXPECT_NEAR(5.0 / 17, next[2], 1e-15);
}

// Counts are proportions: 2 and 1 and 1 start as 1/2, 1/4, 1/4.
TEST(EcologyTest, CountsAreNormalisedThenMapped) {
  const payoff_matrix a = {{1, 2, 0}, {0, 1, 3}, {2, 0, 1}};
  const ecology_result result = run_ecology(a, {2, 1, 1}, 1);
  ASSERT_EQ(2u, result.trajectory.size());
  EXPECT_DOUBLE_EQ(0.5, result.trajectory[0][0]);
  EXPECT_NEAR(5.0 / 17, result.trajectory[1][2], 1e-15);
}

// allc and tft cooperate throughout: every pair scores R = 3, every
// strategy's fitness is the same, and the shares never move.
TEST(EcologyTest, EqualPayoffsDoNotMove) {
  const payoff_matrix a = {{3, 3}, {3, 3}};
  const ecology_result result = run_ecology(a, {1, 3}, 1000);
  EXPECT_TRUE(result.settled);
  ASSERT_EQ(1u, result.trajectory.size());
  EXPECT_DOUBLE_EQ(0.25, result.trajectory.back()[0]);
  EXPECT_DOUBLE_EQ(0.75, result.trajectory.back()[1]);
  EXPECT_FALSE(result.fell_below[0]);
  EXPECT_FALSE(result.fell_below[1]);
}

// alld against allc, one round each: alld earns 5x + (1 - x) against a
// share x of allc, allc earns 3x, always less; allc's share falls
// every generation and goes to 0.
TEST(EcologyTest, AllcDiesOutAgainstAlld) {
  const payoff_matrix a = {{1, 5}, {0, 3}};  // rows and columns: alld, allc
  const ecology_result result = run_ecology(a, {1, 99}, 5000);
  for (size_t t = 1; t < result.trajectory.size(); ++t) {
    EXPECT_LT(result.trajectory[t][1], result.trajectory[t - 1][1]) << "generation " << t;
  }
  EXPECT_LT(result.trajectory.back()[1], 1e-9);
  ASSERT_TRUE(result.fell_below[1]);
  EXPECT_FALSE(result.fell_below[0]);
  const uint64_t gone = *result.fell_below[1];
  EXPECT_GE(result.trajectory[gone - 1][1], extinction_share);
  EXPECT_LT(result.trajectory[gone][1], extinction_share);
}

// A strategy that starts below 0.1% fell below at generation 0.
TEST(EcologyTest, BelowFromTheStart) {
  const payoff_matrix a = {{3, 3}, {3, 3}};
  const ecology_result result = run_ecology(a, {1, 9999}, 10);
  ASSERT_TRUE(result.fell_below[0]);
  EXPECT_EQ(0u, *result.fell_below[0]);
}

// Every payoff zero: nobody grows, the shares stay as they were.
TEST(EcologyTest, ZeroPayoffsKeepTheShares) {
  const payoff_matrix a = {{0, 0}, {0, 0}};
  EXPECT_EQ((std::vector<double>{0.25, 0.75}), ecology_generation(a, {0.25, 0.75}));
}

// The matrix from a round robin of tft and alld over 10 rounds: tft loses
// the first round (0) and then both defect (9 x 1); alld gets 5 + 9.
TEST(EcologyTest, MatrixFromTheRoundRobin) {
  run_setup setup;
  setup.entries = {parse_strategy_spec("tft"), parse_strategy_spec("alld")};
  setup.repetitions = 3;
  const payoff_matrix a = mean_payoff_matrix(play_round_robin(setup));
  EXPECT_DOUBLE_EQ(3.0, a[0][0]);
  EXPECT_DOUBLE_EQ(0.9, a[0][1]);
  EXPECT_DOUBLE_EQ(1.4, a[1][0]);
  EXPECT_DOUBLE_EQ(1.0, a[1][1]);
}

}  // namespace
}  // namespace dilemma
