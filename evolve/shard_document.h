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
//                                               per entry (moran_part)
//            "matches": M,                      played by the runs
//            "trajectory": [[count, ...], ...]  run 0's, in the shard that
//                          or null}             holds it (at a stride when
//                                               long: moran_results)

#include <string>
#include <string_view>

#include "evolve/moran.h"
#include "evolve/options.h"
#include "research/cli/shard_file.h"

namespace dilemma {

// The "run" object of dilemma-evolve's shard files, as compact text
// (shard_document). REQUIRES: the moran model.
std::string moran_run_settings(const evolve_options& options);

// The options of a "run" object's text: the moran model with its
// settings, the seed given, jobs 1 and no result file. Throws shard_error
// for settings that no command line gives.
evolve_options moran_options_of(std::string_view run);

// The text of the shard file of `part`.
std::string format_moran_shard(const evolve_options& options, shard_position position,
                               const moran_part& part, const char* version);

// The most bytes of compact "data" that shard `position` of `setup` can
// write: every run, sum and count of run 1's trajectory (its rows at most
// trajectory_grid_states + 1) at their longest.
uint64_t moran_largest_data(const moran_setup& setup, shard_position position);

// One shard's part from its document, checked against the setup: the runs
// are the shard's, each run's steps and fixation fit the settings, there
// is one sum per piece and entry and each is within what the runs' states
// allow, the matches are those the runs can have played, and run 0's
// trajectory, in the shard that holds it, starts from the counts, keeps
// the population, changes at most one individual a step and ends as run 0
// ended. Throws shard_error saying what is wrong.
moran_part moran_part_of(const moran_setup& setup, const shard_document& document);

}  // namespace dilemma

#endif  // DILEMMA_EVOLVE_SHARD_DOCUMENT_H_
