// Tests for evolve/share_grid and what the reports make of its sums: the
// grid of steps, the exact sums of hand-worked runs, the band of mean
// shares over the runs and, with mutation, the time-averaged shares with
// their intervals, worked out by hand.

#include "evolve/share_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "evolve/evolution.h"
#include "evolve/moran_summary.h"
#include "evolve/options.h"
#include "evolve/report.h"
#include "research/setup/strategy_spec.h"

namespace dilemma {
namespace {

// Every step up to 31, then strides of 2, 4, ... for 32 points each:
// 32 + 2o for o < 32 up to 94, 96 + 4o up to 220, 224 + 8o up to 472,
// 480 + 16o up to 976, 992 + 32o; the last point is the limit itself. Below
// 1000: five doublings of 32 points and 992, so 162 with the limit.
TEST(ShareGridTest, PointsDoubleTheirStrideEveryThirtyTwo) {
  static const struct {
    uint64_t max_steps, points, point, step;
  } cases[] = {
      {1, 2, 1, 1},         {3, 4, 2, 2},          {32, 33, 31, 31},
      {32, 33, 32, 32},     {33, 34, 32, 32},      {33, 34, 33, 33},
      {100, 66, 63, 94},    {100, 66, 64, 96},     {100, 66, 65, 100},
      {221, 97, 95, 220},   {221, 97, 96, 221},    {1000, 162, 96, 224},
      // 2^s (32 + o) - 32 < 10^9 holds up to s = 24, o = 27 (59 * 2^24 - 32 = 989855712):
      // 24 * 32 + 28 points below the limit, and the limit.
      {1000000000, 797, 795, 989855712}, {1000000000, 797, 796, 1000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.points, share_grid_points(c.max_steps)) << c.max_steps;
    EXPECT_EQ(c.step, share_grid_step(c.max_steps, c.point)) << c.max_steps << ", " << c.point;
    EXPECT_EQ(0u, share_grid_step(c.max_steps, 0)) << c.max_steps;
  }
}

// Two runs of a population of 4 of two entries, at most 3 steps, so the
// grid is every step. Run A: entry 0 has 2, 3, 4 (fixed after 2 steps,
// then held at the last point); run B: 2, 1, 1, 0 (entry 1 fixed after 3).
moran_sums two_hand_runs() {
  moran_sums sums;
  sums.resize(4, 2);
  share_grid_recorder recorder(sums, 3);
  recorder.start();
  const std::vector<std::vector<uint32_t>> run_a = {{2, 2}, {3, 1}, {4, 0}};
  for (size_t step = 0; step < run_a.size(); ++step) recorder.note(step, run_a[step]);
  recorder.finish(run_a.back(), {2 + 3 + 4, 2 + 1 + 0});
  recorder.start();
  const std::vector<std::vector<uint32_t>> run_b = {{2, 2}, {1, 3}, {1, 3}, {0, 4}};
  for (size_t step = 0; step < run_b.size(); ++step) recorder.note(step, run_b[step]);
  recorder.finish(run_b.back(), {2 + 1 + 1 + 0, 2 + 3 + 3 + 4});
  return sums;
}

TEST(ShareGridTest, HandWorkedRunsSumExactly) {
  const moran_sums sums = two_hand_runs();
  // Point by point (entry 0, entry 1): counts 2+2, 3+1, 4+1, 4+0 and
  // 2+2, 1+3, 0+3, 0+4; squares 4+4, 9+1, 16+1, 16+0 and 4+4, 1+9, 0+9, 0+16.
  EXPECT_EQ((std::vector<uint64_t>{4, 4, 4, 4, 5, 3, 4, 4}), sums.counts);
  EXPECT_EQ((std::vector<uint64_t>{8, 8, 10, 10, 17, 9, 16, 16}), sums.squares);
  // Time sums 9 and 4 for entry 0, 3 and 12 for entry 1.
  ASSERT_EQ(2u, sums.run_squares.size());
  EXPECT_TRUE(sums.run_squares[0] == 81 + 16);
  EXPECT_TRUE(sums.run_squares[1] == 9 + 144);

  // Added in either order, the same.
  moran_sums a = two_hand_runs(), b;
  b.resize(4, 2);
  b.add(a);
  a.add(two_hand_runs());
  b.add(two_hand_runs());
  EXPECT_EQ(a.counts, b.counts);
  EXPECT_EQ(a.squares, b.squares);
  EXPECT_TRUE(a.run_squares == b.run_squares);
}

// Recorders on several threads adding into one shared moran_sums give the
// sums of the same runs recorded one after another.
TEST(ShareGridTest, SharedSumsAddUpAsOneThreadsDo) {
  constexpr int threads = 4, rounds = 500;
  moran_sums shared;
  shared.resize(4, 2);
  std::mutex lock;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      share_grid_recorder recorder(shared, 3, &lock);
      for (int r = 0; r < rounds; ++r) {
        recorder.start();
        const std::vector<std::vector<uint32_t>> run = {{2, 2}, {1, 3}, {1, 3}, {0, 4}};
        for (size_t step = 0; step < run.size(); ++step) recorder.note(step, run[step]);
        recorder.finish(run.back(), {4, 12});
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  // Run B of two_hand_runs() threads x rounds times.
  constexpr uint64_t times = threads * rounds;
  EXPECT_EQ((std::vector<uint64_t>{2 * times, 2 * times, times, 3 * times, times, 3 * times, 0,
                                   4 * times}),
            shared.counts);
  EXPECT_EQ((std::vector<uint64_t>{4 * times, 4 * times, times, 9 * times, times, 9 * times, 0,
                                   16 * times}),
            shared.squares);
  EXPECT_TRUE(shared.run_squares[0] == 16 * times);
  EXPECT_TRUE(shared.run_squares[1] == 144 * times);
}

// A real run of at most 300 steps keeps every state in its trajectory
// and on the grid: one run's grid sums are its trajectory's counts (held
// after a fixation), their squares the counts squared, and its time sum
// squared the square of the trajectory's column sums.
TEST(ShareGridTest, OneRunsSumsAreItsTrajectory) {
  for (const char* mutation : {"0", "0.05"}) {
    const evolve_options options =
        parse_evolve_options({"moran", "--seed", "3", "--runs", "1", "--generations", "300",
                              "--mutation", mutation, "tft*3", "alld*2", "random"},
                             2);
    const moran_results results = run_moran(moran_setup_of(options));
    const auto& states = results.trajectory;
    ASSERT_EQ(results.runs[0].steps + 1, states.size());
    // 300 steps: 0 to 31, 32 to 94, 96 to 220, 224 to 296 in strides of 8
    // (10 points), and 300.
    const uint64_t points = 32 + 32 + 32 + 10 + 1;
    ASSERT_EQ(points * 3, results.sums.counts.size());
    std::vector<wide_count> time_sums(3, 0);
    for (const auto& state : states) {
      for (size_t e = 0; e < 3; ++e) time_sums[e] += state[e];
    }
    for (size_t k = 0; k < points; ++k) {
      const auto step = static_cast<size_t>(share_grid_step(300, k));
      const std::vector<uint32_t>& state = states[std::min(step, states.size() - 1)];
      for (size_t e = 0; e < 3; ++e) {
        EXPECT_EQ(state[e], results.sums.counts[k * 3 + e]) << mutation << ", step " << k;
        EXPECT_EQ(uint64_t{state[e]} * state[e], results.sums.squares[k * 3 + e])
            << mutation << ", step " << k;
      }
    }
    for (size_t e = 0; e < 3; ++e) {
      EXPECT_TRUE(time_sums[e] * time_sums[e] == results.sums.run_squares[e]) << mutation;
    }
  }
}

evolve_options moran_options(std::vector<uint32_t> counts, uint64_t max_steps, uint64_t runs) {
  evolve_options options;
  options.model = evolve_model::moran;
  options.common.setup.entries = {parse_strategy_spec("tft"), parse_strategy_spec("alld")};
  options.counts = std::move(counts);
  options.generations = max_steps;
  options.runs = runs;
  return options;
}

// The band's mean is each point's count sum over runs times N: 4/8, 4/8,
// 5/8, 4/8 for entry 0; where both runs agree (the start) the interval
// has no width; two runs apart (t = 12.7) span all of [0, 1].
TEST(ShareBandTest, MeanOfTheHandWorkedRuns) {
  moran_results results;
  results.runs = {{0, 2}, {1, 3}};
  results.trajectory = {{2, 2}, {3, 1}, {4, 0}};
  results.mean_shares = {13.0 / 28, 15.0 / 28};
  results.sums = two_hand_runs();
  const evolution run = moran_evolution(moran_options({2, 2}, 3, 2), results);
  ASSERT_TRUE(run.band.has_value());
  const share_band& band = *run.band;
  EXPECT_EQ(2u, band.runs);
  EXPECT_EQ((std::vector<uint64_t>{0, 1, 2, 3}), band.times);
  const double entry_0[] = {0.5, 0.5, 0.625, 0.5};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(entry_0[k], band.mean[k][0]) << k;
    EXPECT_EQ(1 - entry_0[k], band.mean[k][1]) << k;
  }
  EXPECT_EQ(0.5, band.low[0][0]);
  EXPECT_EQ(0.5, band.high[0][0]);
  EXPECT_EQ(0.0, band.low[2][0]);
  EXPECT_EQ(1.0, band.high[2][0]);
}

// Ten runs, five with 2 of 4 and five with 3 of 4 at the last point:
// shares 0.5 and 0.75, mean 0.625, sample variance 10 (0.125)^2 / 9,
// t(0.975, 9) = 2.2621572 by the table: half width 2.2621572 *
// sqrt(0.015625 / 9) = 0.0942566.
TEST(ShareBandTest, StudentIntervalOverTheRuns) {
  moran_results results;
  results.runs.assign(10, {-1, 1});
  results.mean_shares = {0.5, 0.5};
  results.sums.resize(2, 2);
  results.sums.counts = {20, 20, 25, 15};
  results.sums.squares = {40, 40, 5 * 4 + 5 * 9, 5 * 1 + 5 * 4};
  const evolution run = moran_evolution(moran_options({2, 2}, 1, 10), results);
  ASSERT_TRUE(run.band.has_value());
  EXPECT_EQ((std::vector<uint64_t>{0, 1}), run.band->times);
  EXPECT_DOUBLE_EQ(0.625, run.band->mean[1][0]);
  EXPECT_NEAR(0.625 - 0.0942566, run.band->low[1][0], 2e-7);
  EXPECT_NEAR(0.625 + 0.0942566, run.band->high[1][0], 2e-7);
  EXPECT_NEAR(0.375 - 0.0942566, run.band->low[1][1], 2e-7);
  // One run: nothing to band.
  results.runs.resize(1);
  EXPECT_FALSE(moran_evolution(moran_options({2, 2}, 1, 1), results).band.has_value());
}

// With mutation: four runs of 3 steps of a population of 4, entry 0's
// time sums 8, 8, 10 and 6 of 16 (shares 0.5, 0.5, 0.625, 0.375): mean
// 0.5, sample variance 2 (0.125)^2 / 3, t(0.975, 3) = 3.1824463: half
// width 3.1824463 * sqrt(0.03125 / 3) / 2 = 0.1624035.
evolution mutating_run(uint64_t runs) {
  moran_results results;
  results.runs.assign(runs, {-1, 3});
  results.trajectory = {{2, 2}, {2, 2}, {3, 1}, {2, 2}};
  results.mean_shares = {0.5, 0.5};
  results.sums.resize(4, 2);
  const wide_count squares = runs == 4 ? 64 + 64 + 100 + 36 : 64 * runs;
  results.sums.run_squares = {squares, squares};
  evolve_options options = moran_options({2, 2}, 3, runs);
  options.mutation = 0.1;
  return moran_evolution(options, results);
}

TEST(TimeAveragedSharesTest, IntervalOverTheRuns) {
  const evolution run = mutating_run(4);
  ASSERT_TRUE(run.moran->mutating);
  ASSERT_EQ(2u, run.moran->mean_share_interval.size());
  EXPECT_NEAR(0.5 - 0.1624035, run.moran->mean_share_interval[0].low, 2e-7);
  EXPECT_NEAR(0.5 + 0.1624035, run.moran->mean_share_interval[0].high, 2e-7);
  // One run: no interval.
  EXPECT_TRUE(std::isnan(mutating_run(1).moran->mean_share_interval[0].low));
}

// The report with mutation tells the time-averaged shares, with the
// digits their interval needs, and nothing of fixation.
TEST(TimeAveragedSharesTest, ReportWording) {
  const std::string four = format_text_report(mutating_run(4));
  EXPECT_NE(std::string::npos, four.find("Time-averaged shares over 4 runs")) << four;
  // Width 0.3248: two significant digits of it, two decimals.
  const size_t row = four.find("\ntft ");
  ASSERT_NE(std::string::npos, row) << four;
  const std::string tft = four.substr(row + 1, four.find('\n', row + 1) - row - 1);
  EXPECT_NE(std::string::npos, tft.find(" 0.50 ")) << tft;
  EXPECT_NE(std::string::npos, tft.find(" [0.34, 0.66]")) << tft;
  const std::string one = format_text_report(mutating_run(1));
  EXPECT_NE(std::string::npos, one.find("Time-averaged shares over 1 run ")) << one;
  EXPECT_NE(std::string::npos, one.find("An interval over runs needs --runs 2 or more.")) << one;
  for (const std::string& report : {four, one}) {
    EXPECT_EQ(std::string::npos, report.find("Fixation")) << report;
    EXPECT_EQ(std::string::npos, report.find("Steps to fixation")) << report;
    EXPECT_EQ(std::string::npos, report.find("[0.000")) << report;
  }
}

}  // namespace
}  // namespace dilemma
