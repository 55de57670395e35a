#ifndef DILEMMA_EVOLVE_MORAN_SUMMARY_H_
#define DILEMMA_EVOLVE_MORAN_SUMMARY_H_

// What the reports say of Moran runs: how often each entry fixed, its
// fixation probability with a 95% Wilson interval, the steps to fixation.

#include <cstdint>
#include <vector>

#include "evolve/moran.h"
#include "research/statistics/statistics.h"

namespace dilemma {

struct moran_summary {
  uint64_t runs = 0;
  uint64_t unfixed = 0;               // runs that reached the step limit first
  std::vector<uint64_t> fixations;    // per entry
  std::vector<double> probability;    // fixations / runs
  std::vector<interval> wilson;       // 95% Wilson interval of each
  double mean_steps = 0;              // over the runs that fixed; NaN without any
  double median_steps = 0;
  std::vector<double> mean_shares;    // time-averaged shares over every run
  // With mutation, where no run fixes and each lasts every step, the
  // measure is each run's time-averaged share (over its whole course, the
  // start included): mean_shares is their mean over the runs, and
  // mean_share_interval its 95% Student t interval over the runs (NaN for
  // one run, clamped to [0, 1]).
  bool mutating = false;
  std::vector<interval> mean_share_interval;
};

// REQUIRES: results.runs not empty; every fixed entry < entries; with
// `mutating`, every run of equal steps and `population` the N of the runs.
moran_summary summarize_moran(const moran_results& results, size_t entries,
                              bool mutating = false, uint64_t population = 0);

// Counts of individuals as shares of the population, row by row.
std::vector<std::vector<double>> shares_of_counts(
    const std::vector<std::vector<uint32_t>>& counts);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_MORAN_SUMMARY_H_
