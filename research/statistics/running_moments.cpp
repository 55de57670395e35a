/*
 * Derives the spread and the mean's interval from the running totals on demand.
 */
#include "research/statistics/running_moments.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dilemma {

double running_moments::sample_sd() const {
  // Must precede the division: count_ is unsigned, so 0 - 1 would wrap.
  if (count_ < 2) return std::numeric_limits<double>::quiet_NaN();
  return std::sqrt(std::max(0.0, squares_ / static_cast<double>(count_ - 1)));
}

interval running_moments::mean_interval() const {
  return confidence_interval_95(mean_, sample_sd(), count_);
}

}  // namespace dilemma
