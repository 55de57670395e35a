// Tests for evolve/moran_summary, the Wilson interval of
// research/statistics and the fixation table's CSV (evolve/report), on
// results built by hand.

#include "evolve/moran_summary.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "evolve/report.h"
#include "research/setup/strategy_spec.h"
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
      {1, 1, 1 / (1 + z2), 1, 1e-12},
      {0, 1, 0, z2 / (1 + z2), 1e-12},
      {5, 10, 0.2366, 0.7634, 5e-5},
      {1, 20, 0.0089, 0.2361, 5e-5},
  };
  for (const auto& c : cases) {
    const interval range = wilson_interval(c.successes, c.trials);
    EXPECT_NEAR(c.low, range.low, c.tolerance) << c.successes << " of " << c.trials;
    EXPECT_NEAR(c.high, range.high, c.tolerance) << c.successes << " of " << c.trials;
    // The closed ends exactly, as the full-precision outputs show them.
    if (c.successes == 0) {
      EXPECT_EQ(0.0, range.low) << c.successes << " of " << c.trials;
    }
    if (c.successes == c.trials) {
      EXPECT_EQ(1.0, range.high) << c.successes << " of " << c.trials;
    }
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

// The fields of one CSV line without quotes.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

double number_of(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// Ten runs of tft*3 against alld*2, tft fixing in all of them after 1 to
// 10 steps (mean and median 5.5). Wilson intervals of 10 of 10 and 0 of 10
// have closed forms: [10 / (10 + z^2), 1] and [0, z^2 / (10 + z^2)].
TEST(FixationCsvTest, OneRowPerEntryWithTheRunsAndSettings) {
  evolution run;
  run.options.model = evolve_model::moran;
  run_setup& setup = run.options.common.setup;
  setup.entries = {parse_strategy_spec("tft"), parse_strategy_spec("alld")};
  setup.seed = 5;
  run.options.counts = {3, 2};
  run.options.runs = 10;
  run.options.generations = 100;
  moran_results results;
  for (uint64_t steps = 1; steps <= 10; ++steps) results.runs.push_back({0, steps});
  results.mean_shares = {0.75, 0.25};
  run.moran = summarize_moran(results, 2);

  const std::string csv = format_fixation_csv(run);
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = csv.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(csv.substr(start, end - start));
  }
  ASSERT_EQ(3u, lines.size()) << csv;
  EXPECT_EQ(
      "name,initial_count,fixations,fixation_probability,ci_low,ci_high,mean_share,"
      "unfixed_runs,mean_steps,median_steps,"
      "runs,max_steps,mutation,population,rounds,continuation,noise,R,S,T,P,seed",
      lines[0]);
  const std::string runs_and_settings = "0,5.5,5.5,10,100,0,5,10,,0,3,0,5,1,5";
  const double z2 = normal_quantile_975 * normal_quantile_975;
  std::vector<std::string> tft = fields_of(lines[1]);
  std::vector<std::string> alld = fields_of(lines[2]);
  ASSERT_EQ(22u, tft.size());
  ASSERT_EQ(22u, alld.size());
  EXPECT_NEAR(10 / (10 + z2), number_of(tft[4]), 1e-12);
  EXPECT_NEAR(z2 / (10 + z2), number_of(alld[5]), 1e-12);
  // Full precision: the text reads back as the very bound the report rounds.
  EXPECT_EQ(run.moran->wilson[0].low, number_of(tft[4]));
  EXPECT_EQ(run.moran->wilson[1].high, number_of(alld[5]));
  tft[4] = alld[5] = "x";
  std::string tft_line, alld_line;
  for (size_t k = 0; k < 22; ++k) {
    tft_line += (k == 0 ? "" : ",") + tft[k];
    alld_line += (k == 0 ? "" : ",") + alld[k];
  }
  EXPECT_EQ("tft,3,10,1,x,1,0.75," + runs_and_settings, tft_line);
  EXPECT_EQ("alld,2,0,0,0,x,0.25," + runs_and_settings, alld_line);

  // No run fixed: no steps to average, left empty; random lengths and
  // mutation in the settings.
  moran_results stuck;
  stuck.runs = {{-1, 100}};
  stuck.mean_shares = {0.5, 0.5};
  run.moran = summarize_moran(stuck, 2);
  run.options.runs = 1;
  run.options.mutation = 0.01;
  setup.random_length = true;
  setup.continuation = 0.9;
  const std::string one = format_fixation_csv(run);
  EXPECT_NE(std::string::npos, one.find(",0.5,1,,,1,100,0.01,5,,0.9,0,3,0,5,1,5\n")) << one;
}

}  // namespace
}  // namespace dilemma
