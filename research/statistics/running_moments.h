#ifndef DILEMMA_RESEARCH_STATISTICS_RUNNING_MOMENTS_H_
#define DILEMMA_RESEARCH_STATISTICS_RUNNING_MOMENTS_H_

// The mean and spread of values given one at a time, without keeping them:
// Welford's updates, stable for values that barely move. Equal values give
// exactly their value as the mean and 0 as the spread. The result depends
// on the order the values come in, so callers that want the same bytes
// however their work was split add them in a fixed order.

#include <cstdint>

#include "research/statistics/statistics.h"

namespace dilemma {

class running_moments {
 public:
  void add(double value) {
    ++count_;
    const double step = value - mean_;
    mean_ += step / static_cast<double>(count_);
    squares_ += step * (value - mean_);
  }

  uint64_t count() const { return count_; }
  double mean() const { return mean_; }  // 0 before any value
  // The sum of the squared deviations from the mean.
  double squares() const { return squares_; }

  // The sample standard deviation (n - 1); NaN below two values.
  double sample_sd() const;
  // The mean's 95% interval, confidence_interval_95(): NaN below two values.
  interval mean_interval() const;

 private:
  uint64_t count_ = 0;
  double mean_ = 0;
  double squares_ = 0;
};

}  // namespace dilemma

#endif  // DILEMMA_RESEARCH_STATISTICS_RUNNING_MOMENTS_H_
