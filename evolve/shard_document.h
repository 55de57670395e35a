#ifndef DILEMMA_EVOLVE_SHARD_DOCUMENT_H_
#define DILEMMA_EVOLVE_SHARD_DOCUMENT_H_

// dilemma-evolve's shard files (research/cli/shard_file.h): the settings of a
// Moran process, from which every shard's runs follow, and one shard's
// results.
//
//   "run":  {"model": "moran", "entries": [names], "counts": [counts],
//            "rounds": 10 or null, "continuation": null or W, "noise": E,
//            "payoffs": [R, S, T, P], "mutation": U, "max_steps": G,
//            "runs": R, "seed": S}
//   "data": {"first_run": F, "end_run": E,
//            "fixed": [entry, ...],             per run F..E-1: the entry
//                                               that fixed, or -1
//            "steps": [steps, ...],             per run F..E-1
//            "share_sums": [[sum, ...], ...],   per piece of the runs, one
//                                               per entry: its count summed
//                                               over the states (moran_part)
//            "matches": M,                      played by the runs
//            "grid_sums": [[sum, ...], ...],    per point of the grid, one
//            "grid_square_sums": [[...], ...],  per entry: its count and its
//                                               square summed over the runs
//            "time_sum_squares": ["digits", ...], per entry: each run's
//                                               count summed over its states,
//                                               squared, summed over the runs
//                                               (evolve/share_grid.h)
//            "trajectory": [[count, ...], ...]  run 0's, in the shard that
//                          or null}             holds it (at a stride when
//                                               long: moran_results)

#include "evolve/moran.h"
#include "research/cli/shard_layout.h"

namespace dilemma {

// How dilemma-evolve keeps a Moran process in shard files. settings_of()
// gives jobs 1. largest_data() counts every run, count sum and count of
// run 1's trajectory (its rows at most trajectory_grid_states + 1).
// part_of() checks the runs are the shard's, each run's steps and fixation
// fit the settings, there is one count sum per piece and entry and each is
// within what the runs' states allow, the matches are those the runs can
// have played, the grid sums add up to the runs' population at every
// point, start from the counts and have squares possible for their sums,
// and run 0's trajectory, in the shard that holds it, starts
// from the counts, keeps the population, changes at most one individual a
// step and ends as run 0 ended.
const shard_layout<moran_setup, moran_part>& moran_shards();

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_SHARD_DOCUMENT_H_
