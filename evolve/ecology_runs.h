#ifndef DILEMMA_EVOLVE_ECOLOGY_RUNS_H_
#define DILEMMA_EVOLVE_ECOLOGY_RUNS_H_

// The ecological model run several times: each run plays its own round
// robin, so that the payoff matrix, an estimate when there is noise, a
// random strategy or a random length, is drawn afresh, then runs the
// replicator map from the same start. What the runs share is summarised
// in run order, so the results do not depend on how many threads ran.

#include <cstdint>
#include <vector>

#include "evolve/ecology.h"
#include "research/setup/run_setup.h"
#include "research/simulation/mean_payoffs.h"
#include "research/simulation/work_progress.h"
#include "research/statistics/statistics.h"

namespace dilemma {

// The seed of run r's round robin (r from 0): the seed itself for run 0,
// so that run 1 of several is the run that one run alone would be; for
// the others a word mixed from the seed and r alone.
uint64_t ecology_run_seed(uint64_t seed, uint64_t run);

// The band's generations for a run of at most `generations`: every one
// up to 1000, else 0, s, 2s, ... up to `generations`, with s the smallest
// stride that leaves at most 1001 of them.
uint64_t ecology_band_stride(uint64_t generations);

// Each entry's mean share over the runs at some generations, with its 95%
// interval (Student's t); NaN intervals for one run.
struct ecology_band {
  std::vector<uint64_t> generations;
  std::vector<std::vector<double>> mean, low, high;  // [k][entry]
};

// Over the runs, per entry: the mean of the final shares (a run that
// settled keeps its last shares), their sample SD and the mean's 95%
// interval; the SD and interval NaN for one run.
struct final_share_spread {
  uint64_t runs = 0;
  std::vector<double> mean, sd;
  std::vector<interval> ci;
};

struct ecology_runs {
  // Run 1's matrix and run.
  payoff_matrix matrix;
  ecology_result first;
  final_share_spread final_shares;
  // The band at ecology_band_stride()'s generations before the last
  // generation any run reached, then at that generation (where it is the
  // final shares' mean and interval); for one run, that generation alone.
  ecology_band band;
};

// Runs the model `runs` times from `initial` for at most `generations`
// generations each; `game` is the round robin's (with self-play), its seed
// and jobs read as the runs' seeds and threads. `done`, when not null,
// counts the matches played. Throws out_of_memory before any run when its
// tables (evolve/model_memory.h) cannot fit, and as run_ecology() when the
// trajectories outgrow what is left. REQUIRES: runs >= 1; as run_ecology().
ecology_runs run_ecology_runs(const run_setup& game, const std::vector<double>& initial,
                              uint64_t generations, uint64_t runs,
                              work_progress* done = nullptr);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_ECOLOGY_RUNS_H_
