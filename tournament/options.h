#ifndef DILEMMA_TOURNAMENT_OPTIONS_H_
#define DILEMMA_TOURNAMENT_OPTIONS_H_

// The command line of dilemma-tournament.

#include <cstdint>
#include <string>
#include <vector>

#include "research/cli/common_options.h"  // is_prisoners_dilemma
#include "research/simulation/round_robin.h"

namespace dilemma {

struct tournament_options {
  run_setup setup;
  bool seed_given = false;
  std::string csv_path;      // empty: no such file
  std::string svg_path;
  std::string boxplot_path;
  std::string json_path;     // "-": the JSON document on standard output instead of the report
  std::vector<std::string> entries_files;  // read for entries; no result may replace one
  bool show_help = false;
  bool show_version = false;
  // --shard K/N: only shard K of N (index K - 1) is played, its results
  // going to json_path.
  bool sharded = false;
  shard_position shard;
  // --merge FILE...: the shard files whose results make the output.
  bool merge = false;
  std::vector<std::string> shard_files;
};

// Parses the arguments after the program name. Throws usage_error naming
// the first problem. Without strategies, the menu's nine enter with their
// defaults; without --seed, the seed is left for the caller to draw.
// --shard needs --seed and --json and takes no other result file; --merge
// takes the result files, --jobs and the shard files, nothing that would
// change the tournament.
tournament_options parse_options(const std::vector<std::string>& arguments,
                                 unsigned default_jobs);

// The text of --help.
std::string help_text();

}  // namespace dilemma

#endif  // DILEMMA_TOURNAMENT_OPTIONS_H_
