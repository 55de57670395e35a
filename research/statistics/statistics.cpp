#include "research/statistics/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/distributions/students_t.hpp>

#include "console/require.h"

namespace dilemma {

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The smallest value of `values` after position `k` (all of them at least
// values[k] once nth_element has placed it).
double next_order_statistic(const std::vector<double>& values, size_t k) {
  return *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(k) + 1, values.end());
}

}  // namespace

double student_t_quantile(double probability, double degrees) {
  DILEMMA_REQUIRE(probability > 0 && probability < 1 && degrees > 0);
  return boost::math::quantile(boost::math::students_t_distribution<double>(degrees), probability);
}

double quantile(std::vector<double>& values, double p) {
  DILEMMA_REQUIRE(!values.empty() && p >= 0 && p <= 1);
  const double h = static_cast<double>(values.size() - 1) * p;
  const size_t k = static_cast<size_t>(std::floor(h));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  const double below = values[k];
  const double fraction = h - static_cast<double>(k);
  if (fraction == 0) return below;
  return below + fraction * (next_order_statistic(values, k) - below);
}

sample_summary summarize(std::vector<double>& values) {
  sample_summary summary;
  summary.count = values.size();
  if (values.empty()) {
    summary.mean = summary.sd = summary.median = not_a_number;
    return summary;
  }
  const double n = static_cast<double>(values.size());
  double sum = 0;
  for (double value : values) sum += value;
  // The sum's rounding, taken back by the mean of the deviations from the
  // first estimate: equal values have exactly their value as mean and a
  // deviation of 0 (three times 3.2 sum to 9.600000000000001).
  const double estimate = sum / n;
  double deviations = 0;
  for (double value : values) deviations += value - estimate;
  summary.mean = estimate + deviations / n;
  if (values.size() < 2) {
    summary.sd = not_a_number;
  } else {
    // Deviations from the mean, not the difference of two large sums,
    // which cancels badly when the spread is small.
    double squares = 0;
    for (double value : values) squares += (value - summary.mean) * (value - summary.mean);
    summary.sd = std::sqrt(squares / (n - 1));
  }
  summary.median = quantile(values, 0.5);
  return summary;
}

interval share_interval(interval range) {
  if (std::isnan(range.low) || std::isnan(range.high)) return range;
  return {std::clamp(range.low, 0.0, 1.0), std::clamp(range.high, 0.0, 1.0)};
}

interval confidence_interval_95(double mean, double sd, uint64_t count) {
  if (count < 2 || std::isnan(sd)) return {not_a_number, not_a_number};
  const double n = static_cast<double>(count);
  const double half_width = student_t_quantile(0.975, n - 1) * sd / std::sqrt(n);
  return {mean - half_width, mean + half_width};
}

box_summary box_of(std::vector<double>& values) {
  DILEMMA_REQUIRE(!values.empty());
  box_summary box;
  box.first_quartile = quantile(values, 0.25);
  box.median = quantile(values, 0.5);
  box.third_quartile = quantile(values, 0.75);
  const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
  box.minimum = *smallest;
  box.maximum = *largest;
  const double reach = 1.5 * (box.third_quartile - box.first_quartile);
  const double lowest_allowed = box.first_quartile - reach;
  const double highest_allowed = box.third_quartile + reach;
  box.lower_whisker = box.maximum;
  box.upper_whisker = box.minimum;
  for (double value : values) {
    if (value >= lowest_allowed) box.lower_whisker = std::min(box.lower_whisker, value);
    if (value <= highest_allowed) box.upper_whisker = std::max(box.upper_whisker, value);
  }
  return box;
}

interval wilson_interval(uint64_t successes, uint64_t trials, double z) {
  DILEMMA_REQUIRE(successes <= trials && trials > 0);
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = z * z;
  const double centre = p + z2 / (2 * n);
  const double spread = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  const double scale = 1 + z2 / n;
  // At 0 and n successes the bound at that end is 0 or 1 exactly, which the
  // formula reaches only up to rounding.
  return {successes == 0 ? 0.0 : std::max(0.0, (centre - spread) / scale),
          successes == trials ? 1.0 : std::min(1.0, (centre + spread) / scale)};
}

}  // namespace dilemma
