// Tests for evolve/ecology_runs: several runs of the ecological model,
// each with its own round robin, summarised as statistics says.

#include "evolve/ecology_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

// Student's t quantile t(0.975, 1): the half-width of a two-value
// interval is this times the SD over sqrt(2).
constexpr double t_one_degree = 12.706204736174707;

run_setup game_of(const std::vector<std::string>& names, double noise, uint64_t seed,
                  unsigned jobs = 1) {
  run_setup setup;
  for (const std::string& name : names) setup.entries.push_back(parse_strategy_spec(name));
  setup.noise = noise;
  setup.repetitions = 20;
  setup.seed = seed;
  setup.jobs = jobs;
  return setup;
}

// Run 0 plays from the seed itself, so that one run is the run the model
// made before it could run several; the others from words of their own.
TEST(EcologyRunsTest, RunSeeds) {
  EXPECT_EQ(42u, ecology_run_seed(42, 0));
  EXPECT_NE(ecology_run_seed(42, 1), ecology_run_seed(42, 2));
  EXPECT_NE(ecology_run_seed(42, 1), ecology_run_seed(43, 1));
  EXPECT_NE(42u, ecology_run_seed(42, 1));
}

// The band keeps every generation up to 1000, then a stride that leaves
// at most 1001 generations from 0: the smallest such stride.
TEST(EcologyRunsTest, BandStride) {
  const struct {
    uint64_t generations, stride;
  } cases[] = {{1, 1},       {999, 1},       {1000, 1},          {1001, 2},
               {2001, 2},    {2002, 3},      {1000000, 1000},    {1000000000, 999001}};
  for (const auto& c : cases) {
    const uint64_t s = ecology_band_stride(c.generations);
    EXPECT_EQ(c.stride, s) << c.generations;
    EXPECT_LE(c.generations / s + 1, 1001u) << c.generations;
    if (s > 1) {
      EXPECT_GT(c.generations / (s - 1) + 1, 1001u) << c.generations;
    }
  }
}

// allc and alld without noise: every round robin gives the exact matrix
// R, S, T, P = 3, 0, 5, 1, so every run is the one replicator run from
// that matrix; the runs' mean is its final shares exactly, with an SD of 0
// and an interval of no width.
TEST(EcologyRunsTest, IdenticalRunsHaveNoSpread) {
  const payoff_matrix exact = {{3, 0}, {5, 1}};  // allc, alld
  const ecology_result alone = run_ecology(exact, {9, 1}, 200);
  const ecology_runs runs = run_ecology_runs(game_of({"allc", "alld"}, 0, 7, 2), {9, 1}, 200, 4);
  EXPECT_EQ(exact, runs.matrix);
  EXPECT_EQ(alone.trajectory, runs.first.trajectory);
  EXPECT_EQ(4u, runs.final_shares.runs);
  for (size_t e = 0; e < 2; ++e) {
    EXPECT_EQ(alone.trajectory.back()[e], runs.final_shares.mean[e]);
    EXPECT_EQ(0.0, runs.final_shares.sd[e]);
    EXPECT_EQ(runs.final_shares.mean[e], runs.final_shares.ci[e].low);
    EXPECT_EQ(runs.final_shares.mean[e], runs.final_shares.ci[e].high);
  }
  // The band is that run at every generation.
  ASSERT_EQ(alone.trajectory.size(), runs.band.generations.size());
  for (size_t t = 0; t < alone.trajectory.size(); ++t) {
    EXPECT_EQ(t, runs.band.generations[t]);
    EXPECT_EQ(alone.trajectory[t], runs.band.mean[t]);
    EXPECT_EQ(alone.trajectory[t], runs.band.low[t]);
    EXPECT_EQ(alone.trajectory[t], runs.band.high[t]);
  }
}

// Two runs with noise: run 1 is the single run from the seed, run 2 the
// single run from ecology_run_seed(seed, 1). With final shares a and b the
// mean is (a + b) / 2, the SD |a - b| / sqrt 2 and the interval the mean
// -+ t(0.975, 1) |a - b| / 2.
TEST(EcologyRunsTest, TwoRunsAreTheirSingleRuns) {
  const std::vector<std::string> names = {"tft", "gtft", "random", "alld"};
  const std::vector<double> initial = {3, 2, 1, 1};
  const uint64_t seed = 20261218;
  const ecology_runs first = run_ecology_runs(game_of(names, 0.05, seed), initial, 300, 1);
  const ecology_runs second =
      run_ecology_runs(game_of(names, 0.05, ecology_run_seed(seed, 1)), initial, 300, 1);
  const ecology_runs both = run_ecology_runs(game_of(names, 0.05, seed), initial, 300, 2);
  EXPECT_EQ(first.matrix, both.matrix);
  EXPECT_EQ(first.first.trajectory, both.first.trajectory);
  EXPECT_NE(first.matrix, second.matrix);  // the noise is drawn afresh
  for (size_t e = 0; e < names.size(); ++e) {
    const double a = first.first.trajectory.back()[e];
    const double b = second.first.trajectory.back()[e];
    const double spread = std::fabs(a - b);
    EXPECT_NEAR((a + b) / 2, both.final_shares.mean[e], 1e-15) << names[e];
    EXPECT_NEAR(spread / std::sqrt(2.0), both.final_shares.sd[e], 1e-15) << names[e];
    EXPECT_NEAR((a + b) / 2 - t_one_degree * spread / 2, both.final_shares.ci[e].low, 1e-12);
    EXPECT_NEAR((a + b) / 2 + t_one_degree * spread / 2, both.final_shares.ci[e].high, 1e-12);
    // One run alone has no spread to tell.
    EXPECT_EQ(a, first.final_shares.mean[e]);
    EXPECT_TRUE(std::isnan(first.final_shares.sd[e]));
    EXPECT_TRUE(std::isnan(first.final_shares.ci[e].low));
  }
}

// With noise the runs differ, but every run starts from the same shares:
// the band's first mean is the initial shares exactly, with no width; its
// last generation is the last any run reached, where it is the final
// shares' summary; between them the grid.
TEST(EcologyRunsTest, BandStartsAtTheInitialSharesAndEndsAtTheFinalOnes) {
  const std::vector<std::string> names = {"tft", "gtft", "random", "pavlov"};
  const std::vector<double> initial = {1, 1, 2, 4};
  const ecology_runs runs = run_ecology_runs(game_of(names, 0.1, 3), initial, 2500, 5);
  const ecology_band& band = runs.band;
  ASSERT_GE(band.generations.size(), 2u);
  EXPECT_EQ(0u, band.generations.front());
  const std::vector<double> start = {0.125, 0.125, 0.25, 0.5};
  EXPECT_EQ(start, band.mean.front());
  EXPECT_EQ(start, band.low.front());
  EXPECT_EQ(start, band.high.front());
  EXPECT_EQ(runs.final_shares.mean, band.mean.back());
  for (size_t e = 0; e < names.size(); ++e) {
    EXPECT_EQ(runs.final_shares.ci[e].low, band.low.back()[e]);
    EXPECT_EQ(runs.final_shares.ci[e].high, band.high.back()[e]);
  }
  // 2500 generations: a stride of 3, every time before the last on it.
  for (size_t k = 0; k + 1 < band.generations.size(); ++k) {
    EXPECT_EQ(3 * k, band.generations[k]);
  }
  EXPECT_LE(band.generations.back(), 2500u);
  EXPECT_GE(band.generations.back(), runs.first.trajectory.size() - 1);
  for (size_t k = 0; k < band.generations.size(); ++k) {
    double total = 0;
    for (size_t e = 0; e < names.size(); ++e) {
      EXPECT_LE(band.low[k][e], band.mean[k][e]);
      EXPECT_GE(band.high[k][e], band.mean[k][e]);
      total += band.mean[k][e];
    }
    EXPECT_NEAR(1.0, total, 1e-12) << "generation " << band.generations[k];
  }
}

// The runs are played in blocks of one per thread, the last block short
// (40 runs on 3 threads), and a run of fewer blocks than threads gives its
// round robin the rest: what they give is the same whatever the threads.
TEST(EcologyRunsTest, ThreadsDoNotChangeTheRuns) {
  const std::vector<std::string> names = {"tft", "random", "alld"};
  const std::vector<double> initial = {2, 1, 1};
  const ecology_runs one = run_ecology_runs(game_of(names, 0.05, 11, 1), initial, 50, 40);
  const ecology_runs three = run_ecology_runs(game_of(names, 0.05, 11, 3), initial, 50, 40);
  const ecology_runs two_of_eight =
      run_ecology_runs(game_of(names, 0.05, 11, 8), initial, 50, 2);
  const ecology_runs two_of_one = run_ecology_runs(game_of(names, 0.05, 11, 1), initial, 50, 2);
  EXPECT_EQ(two_of_one.final_shares.mean, two_of_eight.final_shares.mean);
  EXPECT_EQ(two_of_one.band.mean, two_of_eight.band.mean);
  EXPECT_EQ(one.matrix, three.matrix);
  EXPECT_EQ(one.first.trajectory, three.first.trajectory);
  EXPECT_EQ(one.final_shares.mean, three.final_shares.mean);
  EXPECT_EQ(one.final_shares.sd, three.final_shares.sd);
  EXPECT_EQ(one.band.generations, three.band.generations);
  EXPECT_EQ(one.band.mean, three.band.mean);
  EXPECT_EQ(one.band.low, three.band.low);
  EXPECT_EQ(one.band.high, three.band.high);
}

}  // namespace
}  // namespace dilemma
