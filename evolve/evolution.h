#ifndef DILEMMA_EVOLVE_EVOLUTION_H_
#define DILEMMA_EVOLVE_EVOLUTION_H_

// One run of dilemma-evolve: the settings and what either model found, in
// the form every report reads.

#include <cstdint>
#include <optional>
#include <vector>

#include "evolve/ecology.h"
#include "evolve/ecology_runs.h"
#include "evolve/moran.h"
#include "evolve/moran_summary.h"
#include "evolve/options.h"
#include "evolve/spatial.h"
#include "evolve/spatial_summary.h"
#include "research/simulation/work_progress.h"

namespace dilemma {

// Each entry's mean share over the runs at fixed times, with its 95%
// interval: what the figures draw as a line and a band when a model runs
// several times. The times need not be the trajectory's.
struct share_band {
  std::vector<uint64_t> times;
  // mean[k][e], low[k][e], high[k][e]: entry e at times[k]
  std::vector<std::vector<double>> mean, low, high;
  uint64_t runs = 0;
};

struct evolution {
  evolve_options options;  // with the seed drawn, when it was
  // trajectory[t]: each entry's share after time_of_row(t) generations
  // (ecology: t) or steps of the first run (moran and spatial: t in a
  // short run; in a long one, rows at a stride of trajectory_stride and the
  // last step or generation).
  std::vector<std::vector<double>> trajectory;
  uint64_t trajectory_stride = 1;
  uint64_t trajectory_end = 0;  // the time of the last row
  uint64_t time_of_row(size_t t) const {
    return t + 1 == trajectory.size() ? trajectory_end : t * trajectory_stride;
  }
  // Ecology: the payoff matrix, the generation each entry fell below 0.1%
  // and whether the shares settled before the last generation.
  payoff_matrix matrix;
  std::vector<std::optional<uint64_t>> fell_below;
  bool settled = false;
  // Ecology with --runs above 1: each entry's final share over the runs;
  // the matrix, trajectory and the rest above are run 1's.
  std::optional<final_share_spread> final_shares_over_runs;
  std::optional<moran_summary> moran;
  std::optional<spatial_summary> spatial;
  // Over every run, when there are several (moran, ecology --runs).
  std::optional<share_band> band;
};

// The units of work that run_evolution() counts: matches for ecology,
// steps for moran (an upper bound: runs may fix early), matches and then
// generations for spatial.
uint64_t evolution_work(const evolve_options& options);

// Runs the model. `done`, when not null, counts the units of work done
// and can stop it (research/simulation/work_progress.h). The spatial
// model shows `observe` run 1's lattice every frame_every() generations.
// Throws out_of_memory before anything is played when the model's tables
// (evolve/model_memory.h) cannot fit, std::bad_alloc when memory runs out
// later.
evolution run_evolution(const evolve_options& options, work_progress* done = nullptr,
                        const lattice_observer& observe = {});

// The spatial model's setup and the generations between its pictures:
// --every, or the fewest that make at most about 100 frames.
// REQUIRES: the spatial model.
spatial_setup spatial_setup_of(const evolve_options& options);
uint64_t frame_every(const evolve_options& options);

// The Moran process the options describe. REQUIRES: the moran model.
moran_setup moran_setup_of(const evolve_options& options);

// The options of the moran model that describe `setup`, its seed given
// (a merge's, from the settings in its shard files).
evolve_options moran_options_of(const moran_setup& setup);

// What the reports read of a Moran process's results, run here or merged
// from shards. REQUIRES: results of moran_setup_of(options).
evolution moran_evolution(const evolve_options& options, const moran_results& results);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_EVOLUTION_H_
