// Tests for research/statistics: the t quantile against printed tables and
// its closed forms, quantiles, means, deviations and box plot summaries of
// small samples worked out by hand.

#include "research/statistics/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace dilemma {
namespace {

// Student's t quantiles as printed in statistics tables (to the digits
// given there).
TEST(StatisticsTest, StudentTQuantileTable) {
  static const struct {
    double probability, degrees, quantile, tolerance;
  } cases[] = {
      {0.975, 1, 12.7062, 1e-4},   {0.975, 2, 4.3027, 1e-4},    {0.975, 3, 3.1824, 1e-4},
      {0.975, 5, 2.5706, 1e-4},    {0.975, 10, 2.2281, 1e-4},   {0.975, 30, 2.0423, 1e-4},
      {0.975, 1000, 1.9623, 1e-4}, {0.95, 1, 6.3138, 1e-4},     {0.95, 20, 1.7247, 1e-4},
      {0.995, 4, 4.6041, 1e-4},    {0.9995, 1, 636.6192, 1e-3},
      // The normal distribution's 1.959964 is the limit.
      {0.975, 1e7, 1.959964, 1e-5},
      // The median, and the lower tail by symmetry.
      {0.5, 3, 0, 1e-15},          {0.025, 5, -2.5706, 1e-4},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.quantile, student_t_quantile(c.probability, c.degrees), c.tolerance)
        << "t(" << c.probability << ", " << c.degrees << ")";
  }
  // One degree of freedom is the Cauchy distribution: tan(pi (p - 1/2));
  // two have the quantile (2p - 1) / sqrt(2p (1 - p)).
  for (double p : {0.025, 0.6, 0.9, 0.975, 0.99}) {
    EXPECT_NEAR(std::tan(std::numbers::pi * (p - 0.5)), student_t_quantile(p, 1), 1e-9) << p;
    EXPECT_NEAR((2 * p - 1) / std::sqrt(2 * p * (1 - p)), student_t_quantile(p, 2), 1e-12) << p;
  }
}

// Linear interpolation between order statistics, h = (n - 1) p: for
// 1, 3, 5, 7 (given unsorted) p = 0.25 gives h = 0.75, 1 + 0.75 * 2 = 2.5;
// p = 0.5 gives h = 1.5, 4; p = 0.75 gives h = 2.25, 5 + 0.25 * 2 = 5.5.
// Shares lie in [0, 1]: their intervals are cut there, and only there.
TEST(StatisticsTest, ShareIntervalsStayWithinZeroAndOne) {
  static const struct {
    double low, high, clipped_low, clipped_high;
  } cases[] = {
      {-0.02, 0.13, 0, 0.13}, {0.9, 1.2, 0.9, 1}, {-0.5, 1.5, 0, 1}, {0.2, 0.4, 0.2, 0.4},
  };
  for (const auto& c : cases) {
    const interval range = share_interval({c.low, c.high});
    EXPECT_EQ(c.clipped_low, range.low) << c.low;
    EXPECT_EQ(c.clipped_high, range.high) << c.high;
  }
  EXPECT_TRUE(std::isnan(share_interval({std::nan(""), std::nan("")}).low));
}

TEST(StatisticsTest, QuantilesInterpolateBetweenOrderStatistics) {
  static const struct {
    std::vector<double> values;
    double p, quantile;
  } cases[] = {
      {{7, 1, 5, 3}, 0, 1},      {{7, 1, 5, 3}, 0.25, 2.5}, {{7, 1, 5, 3}, 0.5, 4},
      {{7, 1, 5, 3}, 0.75, 5.5}, {{7, 1, 5, 3}, 1, 7},      {{4}, 0.3, 4},
      // Odd count: the median is the middle value.
      {{9, 2, 4}, 0.5, 4},
      // Repeated values.
      {{2, 2, 2, 8}, 0.75, 3.5},
  };
  for (const auto& c : cases) {
    std::vector<double> values = c.values;
    EXPECT_DOUBLE_EQ(c.quantile, quantile(values, c.p)) << "p " << c.p << ", first " << c.values[0];
  }
}

// 1, 2, 4, 5: mean 3, squared deviations 4 + 1 + 1 + 4 = 10, sd sqrt(10 / 3),
// median (2 + 4) / 2 = 3, interval 3 -+ t(0.975, 3) sd / 2 with
// t(0.975, 3) = 3.182446. 1, 2, 6: mean 3, squares 4 + 1 + 9 = 14,
// sd sqrt(7), median 2, t(0.975, 2) = 4.302653.
TEST(StatisticsTest, SummaryOfSmallSamples) {
  static const struct {
    std::vector<double> values;
    double mean, sd, median, t;
  } cases[] = {
      {{5, 1, 4, 2}, 3, std::sqrt(10.0 / 3), 3, 3.182446},
      {{6, 1, 2}, 3, std::sqrt(7.0), 2, 4.302653},
      // Equal values: no spread, an interval of no width.
      {{2.5, 2.5, 2.5}, 2.5, 0, 2.5, 4.302653},
  };
  for (const auto& c : cases) {
    std::vector<double> values = c.values;
    const sample_summary summary = summarize(values);
    EXPECT_EQ(c.values.size(), summary.count);
    EXPECT_DOUBLE_EQ(c.mean, summary.mean);
    EXPECT_NEAR(c.sd, summary.sd, 1e-12);
    EXPECT_DOUBLE_EQ(c.median, summary.median);
    const interval ci = confidence_interval_95(summary.mean, summary.sd, summary.count);
    const double half = c.t * c.sd / std::sqrt(static_cast<double>(c.values.size()));
    EXPECT_NEAR(c.mean - half, ci.low, 1e-5) << c.values[0];
    EXPECT_NEAR(c.mean + half, ci.high, 1e-5) << c.values[0];
  }
}

// Equal values whose sum rounds (3.2 + 3.2 + 3.2 is 9.600000000000001 in
// doubles, a third of which is 3.2000000000000006): the mean is still the
// value itself, exactly, with no deviation and an interval of no width.
TEST(StatisticsTest, EqualValuesAreTheirOwnMean) {
  for (const double value : {3.2, 0.1, 2.168125, 148.0 / 60}) {
    for (const size_t count : {3u, 7u, 1000u}) {
      std::vector<double> values(count, value);
      const sample_summary summary = summarize(values);
      EXPECT_EQ(value, summary.mean) << value << " x " << count;
      EXPECT_EQ(0, summary.sd) << value << " x " << count;
      EXPECT_EQ(value, summary.median) << value << " x " << count;
      const interval ci = confidence_interval_95(summary.mean, summary.sd, summary.count);
      EXPECT_EQ(value, ci.low) << value << " x " << count;
      EXPECT_EQ(value, ci.high) << value << " x " << count;
    }
  }
}

// One value has a mean and a median but no deviation and no interval.
TEST(StatisticsTest, OneValueHasNoSpread) {
  std::vector<double> values = {4.25};
  const sample_summary summary = summarize(values);
  EXPECT_EQ(4.25, summary.mean);
  EXPECT_EQ(4.25, summary.median);
  EXPECT_TRUE(std::isnan(summary.sd));
  const interval ci = confidence_interval_95(summary.mean, summary.sd, summary.count);
  EXPECT_TRUE(std::isnan(ci.low) && std::isnan(ci.high));
}

// 1 to 8 and 100: quartiles at h = 2 and h = 6, 3 and 7; IQR 4, so values
// from 3 - 6 = -3 to 7 + 6 = 13 are within the whiskers: 1 and 8; the
// maximum 100 lies beyond. 1, 3, 5, 7: quartiles 2.5 and 5.5, reach 4.5,
// everything within.
TEST(StatisticsTest, BoxSummaries) {
  static const struct {
    std::vector<double> values;
    box_summary box;
  } cases[] = {
      {{100, 8, 7, 6, 5, 4, 3, 2, 1}, {3, 5, 7, 1, 8, 1, 100}},
      {{7, 1, 5, 3}, {2.5, 4, 5.5, 1, 7, 1, 7}},
      // Below the box too: -50 is beyond 10 - 1.5 * 0 = 10.
      {{10, 10, 10, 10, -50}, {10, 10, 10, 10, 10, -50, 10}},
  };
  for (const auto& c : cases) {
    std::vector<double> values = c.values;
    const box_summary box = box_of(values);
    EXPECT_DOUBLE_EQ(c.box.first_quartile, box.first_quartile) << c.values[0];
    EXPECT_DOUBLE_EQ(c.box.median, box.median) << c.values[0];
    EXPECT_DOUBLE_EQ(c.box.third_quartile, box.third_quartile) << c.values[0];
    EXPECT_DOUBLE_EQ(c.box.lower_whisker, box.lower_whisker) << c.values[0];
    EXPECT_DOUBLE_EQ(c.box.upper_whisker, box.upper_whisker) << c.values[0];
    EXPECT_DOUBLE_EQ(c.box.minimum, box.minimum) << c.values[0];
    EXPECT_DOUBLE_EQ(c.box.maximum, box.maximum) << c.values[0];
  }
}

}  // namespace
}  // namespace dilemma
