#ifndef DILEMMA_EVOLVE_MODEL_MEMORY_H_
#define DILEMMA_EVOLVE_MODEL_MEMORY_H_

// The large tables of each model of dilemma-evolve, counted from its setup
// alone for require_memory() (research/simulation/memory_need.h) before any
// is made: the pair tables of entries and of individuals, the share grids,
// the trajectories and the per-run figures. A trajectory counts the rows it
// certainly keeps: a Moran run without mutation may fix early, but not
// before the leading entry has gained every other individual, one a step.

#include <vector>

#include "evolve/moran.h"
#include "evolve/options.h"
#include "evolve/spatial.h"
#include "research/simulation/memory_need.h"

namespace dilemma {

// What run_moran_part() keeps for shard `shard`.
std::vector<memory_table> moran_tables(const moran_setup& setup, shard_position shard);

// What run_moran() keeps for the Moran process of `options` (the moran
// model), read from the options themselves, before the entries are copied
// into a setup.
std::vector<memory_table> moran_tables(const evolve_options& options);

// The fewest steps a Moran run takes from `counts`: every step with
// mutation, else until the largest count could reach N; at most `max_steps`.
uint64_t fewest_moran_steps(const std::vector<uint32_t>& counts, double mutation,
                            uint64_t max_steps);

// What run_ecology_runs() keeps besides the runs' trajectories, `game`
// being the round robin of each run (with self-play).
std::vector<memory_table> ecology_tables(const run_setup& game, uint64_t generations,
                                         uint64_t runs);

// The runs of the ecological model that run at once.
uint64_t ecology_runs_at_once(const run_setup& game, uint64_t runs);

// What run_spatial() keeps, its pictures aside.
std::vector<memory_table> spatial_tables(const spatial_setup& setup);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_MODEL_MEMORY_H_
