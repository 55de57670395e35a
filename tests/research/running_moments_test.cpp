// Tests for research/statistics/running_moments: the moments of values
// given one at a time against samples worked out by hand.

#include "research/statistics/running_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dilemma {
namespace {

constexpr double t_one_degree = 12.706204736174707;  // t(0.975, 1)

// Hand-worked samples: the mean, the sample SD and the t interval.
// {0.2, 0.6}: mean 0.4, squared deviations 0.04 + 0.04, SD sqrt(0.08),
// half-width 12.706 x sqrt(0.08) / sqrt 2 = 12.706 x 0.2.
// {1, 2, 3, 4}: mean 2.5, squares 5, SD sqrt(5/3), half-width
// t(0.975, 3) = 3.182446305284263 times sqrt(5/3) / 2.
TEST(RunningMomentsTest, SmallSamplesByHand) {
  const struct {
    std::vector<double> values;
    double mean, squares, sd, half_width;
  } cases[] = {
      {{0.2, 0.6}, 0.4, 0.08, std::sqrt(0.08), t_one_degree * 0.2},
      {{1, 2, 3, 4}, 2.5, 5, std::sqrt(5.0 / 3), 3.182446305284263 * std::sqrt(5.0 / 3) / 2},
  };
  for (const auto& c : cases) {
    running_moments moments;
    for (const double value : c.values) moments.add(value);
    EXPECT_EQ(c.values.size(), moments.count());
    EXPECT_NEAR(c.mean, moments.mean(), 1e-15);
    EXPECT_NEAR(c.squares, moments.squares(), 1e-14);
    EXPECT_NEAR(c.sd, moments.sample_sd(), 1e-14);
    const interval range = moments.mean_interval();
    EXPECT_NEAR(c.mean - c.half_width, range.low, 1e-12);
    EXPECT_NEAR(c.mean + c.half_width, range.high, 1e-12);
  }
}

// Equal values are their own mean exactly, with no spread and an interval
// of no width, even where their sum would round (3 x 3.2).
TEST(RunningMomentsTest, EqualValuesHaveNoSpread) {
  for (const double value : {3.2, 0.1, 148.0 / 60}) {
    running_moments moments;
    for (int k = 0; k < 1000; ++k) moments.add(value);
    EXPECT_EQ(value, moments.mean());
    EXPECT_EQ(0.0, moments.sample_sd());
    EXPECT_EQ(value, moments.mean_interval().low);
    EXPECT_EQ(value, moments.mean_interval().high);
  }
}

// One value has a mean but no spread and no interval.
TEST(RunningMomentsTest, OneValueHasNoSpread) {
  running_moments moments;
  moments.add(0.75);
  EXPECT_EQ(0.75, moments.mean());
  EXPECT_TRUE(std::isnan(moments.sample_sd()));
  EXPECT_TRUE(std::isnan(moments.mean_interval().low));
  EXPECT_TRUE(std::isnan(moments.mean_interval().high));
}

}  // namespace
}  // namespace dilemma
