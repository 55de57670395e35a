#ifndef DILEMMA_EVOLVE_SPATIAL_SUMMARY_H_
#define DILEMMA_EVOLVE_SPATIAL_SUMMARY_H_

// What the reports say of the spatial model's runs, per entry: run 1's
// shares at the start and the end and over the last half, and the mean of
// the last-half shares over the runs with its 95% interval.

#include <cstdint>
#include <vector>

#include "evolve/spatial.h"
#include "research/statistics/statistics.h"

namespace dilemma {

struct spatial_summary {
  uint64_t runs = 0;
  uint64_t last_half_from = 0;  // the generations of the last half: from this
  uint64_t last_half_to = 0;    // to this, both included
  bool pure = false;            // allc and alld only: exact one-round games
  pair_payoffs payoffs;
  // Run 1's, per entry.
  std::vector<double> initial_share, final_share, mean_share, sd_share;
  // Over the runs, per entry: the mean of the runs' last-half means, its
  // 95% interval (Student's t) and the SD of the runs' means; the interval
  // and the SD are NaN for one run.
  std::vector<double> runs_mean, runs_sd;
  std::vector<interval> runs_interval;
};

// REQUIRES: results of a setup of `generations` generations.
spatial_summary summarize_spatial(const spatial_results& results, uint64_t generations,
                                  bool pure);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_SPATIAL_SUMMARY_H_
