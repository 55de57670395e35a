#ifndef DILEMMA_EVOLVE_SPATIAL_H_
#define DILEMMA_EVOLVE_SPATIAL_H_

// The spatial model: runs of a lattice of players (evolve/lattice.h) from a
// start, generation by generation, and what the reports read of them: run
// 1's trajectory and pictures, and each run's shares over the last half.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "evolve/lattice.h"
#include "evolve/spatial_options.h"
#include "research/setup/run_setup.h"
#include "research/simulation/work_progress.h"

namespace dilemma {

struct spatial_setup {
  run_setup game;                // entries, rules of the matches, seed, jobs
  std::vector<uint32_t> counts;  // weights of --start random, one per entry
  spatial_settings lattice;
  uint64_t generations = 0;
  uint64_t runs = 1;
};

// Whether every entry plays allc or alld: their games need no matches,
// since a player that ignores the past scores the same every round.
bool plays_pure_strategies(const std::vector<strategy_spec>& entries);

// The mean payoff per round of every pair of entries: for allc and alld
// exactly (with noise, from the chance of each move), else from the round
// robin with self-play that ecology plays. `done` counts its matches.
pair_payoffs spatial_payoffs(const run_setup& game, work_progress* done);

// The units of work of run_spatial(): the matches, then a generation of
// one run each.
uint64_t spatial_work(const spatial_setup& setup);

// The first generation of the last half: the mean and SD of the shares
// are taken over generations last_half_start(G) to G.
constexpr uint64_t last_half_start(uint64_t generations) { return generations / 2 + 1; }

// What one run gives, each figure per entry.
struct spatial_run {
  std::vector<double> mean_share;  // over the last half
  std::vector<double> sd_share;    // over the last half (the population SD)
};

struct spatial_results {
  pair_payoffs payoffs;
  // Run 1's cells of each entry at the generations of the trajectory
  // (evolve/trajectory_sampling.h: every generation up to 4096, then at a
  // stride, with the last).
  std::vector<std::vector<uint32_t>> trajectory;
  std::vector<spatial_run> runs;
};

// Called for run 1 at generation 0, every `every` generations and at the
// last: the cells before that generation's update (empty at generation 0)
// and after it, row by row.
using lattice_observer =
    std::function<void(uint64_t generation, std::span<const uint16_t> before,
                        std::span<const uint16_t> after)>;

// Plays the runs, spread over game.jobs threads; run r's draws come from
// the seed and r alone, so the results do not depend on the threads.
// Throws work_stopped when `done` is asked to stop, out_of_memory before
// any run when its tables (evolve/model_memory.h) cannot fit.
spatial_results run_spatial(const spatial_setup& setup, uint64_t every,
                            const lattice_observer& observe, work_progress* done);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_SPATIAL_H_
