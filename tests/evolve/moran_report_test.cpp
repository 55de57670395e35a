// Tests for evolve/moran_summary and the Wilson interval of
// research/statistics, on results built by hand.

#include "evolve/moran_summary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "research/statistics/statistics.h"

namespace dilemma {
namespace {

// Wilson 95% intervals: 0 of n has the closed form [0, z^2 / (n + z^2)]
// and n of n [n / (n + z^2), 1]; the others, to four decimals, by hand from
// (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n), z = 1.95996.
TEST(WilsonIntervalTest, HandWorkedValues) {
  const double z2 = normal_quantile_975 * normal_quantile_975;
  static const struct {
    uint64_t successes, trials;
    double low, high, tolerance;
  } cases[] = {
      {0, 10, 0, z2 / (10 + z2), 1e-12},
      {10, 10, 10 / (10 + z2), 1, 1e-12},
      {5, 10, 0.2366, 0.7634, 5e-5},
      {1, 20, 0.0089, 0.2361, 5e-5},
  };
  for (const auto& c : cases) {
    const interval range = wilson_interval(c.successes, c.trials);
    EXPECT_NEAR(c.low, range.low, c.tolerance) << c.successes << " of " << c.trials;
    EXPECT_NEAR(c.high, range.high, c.tolerance) << c.successes << " of " << c.trials;
  }
}

// Four runs: entry 0 fixed twice (after 4 and 6 steps), entry 1 once
// (after 10), one run reached the step limit.
TEST(MoranSummaryTest, CountsProbabilitiesAndSteps) {
  moran_results results;
  results.runs = {{0, 4}, {1, 10}, {-1, 100}, {0, 6}};
  results.mean_shares = {0.7, 0.3};
  const moran_summary summary = summarize_moran(results, 2);
  EXPECT_EQ(4u, summary.runs);
  EXPECT_EQ(1u, summary.unfixed);
  EXPECT_EQ((std::vector<uint64_t>{2, 1}), summary.fixations);
  EXPECT_DOUBLE_EQ(0.5, summary.probability[0]);
  EXPECT_DOUBLE_EQ(0.25, summary.probability[1]);
  EXPECT_DOUBLE_EQ(20.0 / 3, summary.mean_steps);
  EXPECT_DOUBLE_EQ(6, summary.median_steps);
  EXPECT_LT(summary.wilson[1].low, 0.25);
  EXPECT_GT(summary.wilson[1].high, 0.25);
  EXPECT_EQ((std::vector<double>{0.7, 0.3}), summary.mean_shares);
}

// No run fixed: no steps to fixation to average.
TEST(MoranSummaryTest, NoFixation) {
  moran_results results;
  results.runs = {{-1, 50}};
  results.mean_shares = {0.5, 0.5};
  const moran_summary summary = summarize_moran(results, 2);
  EXPECT_TRUE(std::isnan(summary.mean_steps));
  EXPECT_TRUE(std::isnan(summary.median_steps));
  EXPECT_EQ(1u, summary.unfixed);
}

TEST(MoranSummaryTest, CountsBecomeShares) {
  const auto shares = shares_of_counts({{9, 1}, {10, 0}});
  EXPECT_EQ((std::vector<double>{0.9, 0.1}), shares[0]);
  EXPECT_EQ((std::vector<double>{1.0, 0.0}), shares[1]);
}

}  // namespace
}  // namespace dilemma
