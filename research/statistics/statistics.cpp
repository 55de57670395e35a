#include "research/statistics/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/require.h"

namespace dilemma {

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The continued fraction of I_x(a, b) by the modified Lentz method; it
// converges fast for x < (a + 1) / (a + b + 2), and the caller uses the
// symmetry I_x(a, b) = 1 - I_(1-x)(b, a) for the other side.
double beta_continued_fraction(double x, double a, double b) {
  constexpr double tiny = 1e-300;
  constexpr double epsilon = 1e-15;
  double c = 1;
  double d = 1 - (a + b) * x / (a + 1);
  if (std::fabs(d) < tiny) d = tiny;
  d = 1 / d;
  double fraction = d;
  for (int m = 1; m <= 10000; ++m) {
    const double even = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m));
    d = 1 + even * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1 + even / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    fraction *= d * c;
    const double odd = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
    d = 1 + odd * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1 + odd / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double step = d * c;
    fraction *= step;
    if (std::fabs(step - 1) < epsilon) break;
  }
  return fraction;
}

// P(T <= t) for Student's t with `degrees` degrees of freedom, t >= 0.
double student_t_lower_tail(double t, double degrees) {
  const double x = degrees / (degrees + t * t);
  return 1 - 0.5 * regularized_incomplete_beta(x, degrees / 2, 0.5);
}

// The smallest value of `values` after position `k` (all of them at least
// values[k] once nth_element has placed it).
double next_order_statistic(const std::vector<double>& values, size_t k) {
  return *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(k) + 1, values.end());
}

}  // namespace

double regularized_incomplete_beta(double x, double a, double b) {
  DILEMMA_REQUIRE(x >= 0 && x <= 1 && a > 0 && b > 0);
  if (x == 0 || x == 1) return x;
  const double log_front = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                           a * std::log(x) + b * std::log1p(-x);
  const double front = std::exp(log_front);
  if (x < (a + 1) / (a + b + 2)) return front * beta_continued_fraction(x, a, b) / a;
  return 1 - front * beta_continued_fraction(1 - x, b, a) / b;
}

double student_t_quantile(double probability, double degrees) {
  DILEMMA_REQUIRE(probability > 0 && probability < 1 && degrees > 0);
  if (probability == 0.5) return 0;
  if (probability < 0.5) return -student_t_quantile(1 - probability, degrees);
  // The tail probability only grows with t: widen a bracket, then halve it
  // until the ends meet in the last bits.
  double low = 0;
  double high = 1;
  while (student_t_lower_tail(high, degrees) < probability) {
    low = high;
    high *= 2;
  }
  for (int step = 0; step < 200 && high - low > 1e-15 * high; ++step) {
    const double middle = (low + high) / 2;
    if (student_t_lower_tail(middle, degrees) < probability) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return (low + high) / 2;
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
  double sum = 0;
  for (double value : values) sum += value;
  summary.mean = sum / static_cast<double>(values.size());
  if (values.size() < 2) {
    summary.sd = not_a_number;
  } else {
    // Deviations from the mean, not the difference of two large sums,
    // which cancels badly when the spread is small.
    double squares = 0;
    for (double value : values) squares += (value - summary.mean) * (value - summary.mean);
    summary.sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
  }
  summary.median = quantile(values, 0.5);
  return summary;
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
  return {std::max(0.0, (centre - spread) / scale), std::min(1.0, (centre + spread) / scale)};
}

}  // namespace dilemma
