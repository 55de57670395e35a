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

#include <string>
#include <string_view>

#include "research/simulation/round_robin.h"
#include "research/cli/shard_file.h"

namespace dilemma {

struct tournament_shard {
  run_setup setup;   // jobs 1
  shard_position position;  // index from 0
  round_robin_part part;
};

// The "run" object of a tournament's shard files, as compact text
// (shard_document).
std::string tournament_run_settings(const run_setup& setup);

// The settings of a "run" object's text. Throws shard_error for settings
// that no command line gives.
run_setup run_setup_of(std::string_view run);

// The text of the shard file of `part`.
std::string format_tournament_shard(const run_setup& setup, shard_position position,
                                    const round_robin_part& part, const char* version);

// The most bytes of compact "data" that shard `position` of `setup` can
// write: every pair and tally with the longest numbers.
uint64_t tournament_largest_data(const run_setup& setup, shard_position position);

// One shard's part from its document, checked against the setup: the pair
// range is the shard's, there is one pair per pair of it, the tallies are
// entries * repetitions, every count adds up to the rounds its matches
// played, each entry's tallies add up to its pairs' counts, and each pair's
// means and wins fit its counts (tournament/pair_checks.h). Costs
// O(entries + pairs of the shard + entries * repetitions). Throws
// shard_error saying what is wrong.
round_robin_part tournament_part_of(const run_setup& setup, const shard_document& document);

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_SHARD_DOCUMENT_H_
