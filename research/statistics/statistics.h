#ifndef DILEMMA_RESEARCH_STATISTICS_STATISTICS_H_
#define DILEMMA_RESEARCH_STATISTICS_STATISTICS_H_

// The statistics of a sample that the reports show: mean, sample standard
// deviation, Student's t interval of the mean, and quantiles. A value that a
// sample too small cannot give (the deviation of one value) is NaN.

#include <cstdint>
#include <vector>

namespace dilemma {

// The value below which Student's t distribution with `degrees` degrees of
// freedom falls with the given probability, by Boost.Math. REQUIRES:
// 0 < probability < 1, degrees > 0.
double student_t_quantile(double probability, double degrees);

// Quantile `p` of `values` by linear interpolation between order
// statistics: with the values sorted as x[0] <= ... <= x[n-1] and
// h = (n - 1) p, it is x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]).
// p = 0.5 gives the median, for an even count the mean of the middle two.
// Reorders `values` (linear time, no full sort). REQUIRES: values not empty,
// 0 <= p <= 1.
double quantile(std::vector<double>& values, double p);

struct sample_summary {
  uint64_t count = 0;
  double mean = 0;    // NaN without values
  double sd = 0;      // sample standard deviation (n - 1); NaN below two values
  double median = 0;  // NaN without values
};

// Count, mean, deviation and median of `values`, which it reorders. The
// mean is corrected for the rounding of the sum, so that equal values give
// exactly their value and a deviation of 0.
sample_summary summarize(std::vector<double>& values);

// The 95% confidence interval of a mean: mean -+ t(0.975, n - 1) sd / sqrt(n).
struct interval {
  double low = 0, high = 0;  // NaN below two values
};
interval confidence_interval_95(double mean, double sd, uint64_t count);

// `range` within [0, 1], where a share lies: a t interval of shares near 0
// or 1 reaches past them. NaN stays NaN.
interval share_interval(interval range);

// The Wilson score interval of a proportion, `successes` of `trials`, at
// the two-sided level that `z` (the normal quantile) gives, 1.96 for 95%:
// (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n), p = successes/n.
// It stays within [0, 1] and is not empty at 0 or n successes.
// REQUIRES: successes <= trials, trials > 0.
constexpr double normal_quantile_975 = 1.959963984540054;
interval wilson_interval(uint64_t successes, uint64_t trials, double z = normal_quantile_975);

// What a box plot draws of a sample: the quartiles (by quantile() above),
// the whiskers at the most extreme values within 1.5 interquartile ranges
// of the box, and the extremes.
struct box_summary {
  double first_quartile = 0, median = 0, third_quartile = 0;
  double lower_whisker = 0, upper_whisker = 0;
  double minimum = 0, maximum = 0;
};

// REQUIRES: values not empty. Reorders `values`.
box_summary box_of(std::vector<double>& values);

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_STATISTICS_STATISTICS_H_
