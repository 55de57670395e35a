#ifndef DILEMMA_TOURNAMENT_SHARD_DOCUMENT_H_
#define DILEMMA_TOURNAMENT_SHARD_DOCUMENT_H_

// dilemma-tournament's shard files (research/cli/shard_file.h): the run's
// settings, from which every shard's pair range follows, and one shard's
// results.
//
//   "run":  {"entries": [names], "rounds": 10 or null, "continuation": null
//            or W, "noise": E, "payoffs": [R, S, T, P], "self_play": true,
//            "repetitions": K, "seed": S}
//   "data": {"first_pair": F, "end_pair": E,
//            "pairs": [[cc, cd, dc, dd, row_wins, column_wins, draws,
//                       row_mean, column_mean], ...],   one per pair F..E-1
//            "tallies": [cc, cd, dc, dd, ...]}          entry by entry, each
//                                                       repetition in order

#include "research/cli/shard_layout.h"
#include "research/simulation/round_robin.h"

namespace dilemma {

// How dilemma-tournament keeps a run in shard files. settings_of() gives
// jobs 1. part_of() checks the pair range is the shard's, there is one
// pair per pair of it, the tallies are entries * repetitions, every count
// adds up to the rounds its matches played, each entry's tallies add up to
// its pairs' counts, and each pair's means and wins fit its counts
// (tournament/pair_checks.h), in O(entries + pairs of the shard + entries
// * repetitions).
const shard_layout<run_setup, round_robin_part>& tournament_shards();

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_SHARD_DOCUMENT_H_
